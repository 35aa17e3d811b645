/*
 * Registers two ATK accessible types at run time: one for buttons, and one derived from it for a
 * ComboBox, which appears as a combo box holding its list of items. Queries about the combo box
 * look up the control again through the accessible's widget, so they give an empty answer once the
 * widget is gone. The chosen index is published twice, as a value and as a selection. Both type
 * functions register on their first call and return the stored id afterwards.
 */
#include "framework/Accessible.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include "framework/Controls.h"

namespace fw {
namespace {

struct ButtonAccessible {
  GtkButtonAccessible parent;
};
struct ButtonAccessibleClass {
  GtkButtonAccessibleClass parent_class;
};

// TRUE means that the click is queued, not that it has run: a handler that takes long would
// otherwise keep the assistive tool waiting for its answer.
gboolean DoAction(AtkAction* action, gint i) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  if (!widget || i != 0 || !gtk_widget_is_sensitive(widget) || !gtk_widget_get_visible(widget)) return FALSE;
  // The idle source holds its own reference to the button, dropped when the source is removed, so
  // the pointer stays valid until then.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer button) -> gboolean {
        // Checked again because the button may have been disabled since the click was queued.
        if (gtk_widget_is_sensitive(GTK_WIDGET(button))) gtk_button_clicked(GTK_BUTTON(button));
        return G_SOURCE_REMOVE;
      },
      g_object_ref(widget), g_object_unref);
  return TRUE;
}

// The interface starts as a copy of the parent type's table, so the other action slots keep GTK's
// behaviour.
void ActionInit(gpointer g_iface, gpointer) { static_cast<AtkActionIface*>(g_iface)->do_action = DoAction; }

using ListChooserAccessible = ButtonAccessible;
using ListChooserAccessibleClass = ButtonAccessibleClass;

GType type_id = 0;
gpointer parent_class = nullptr;

ComboBox* Chooser(gpointer accessible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  return widget ? dynamic_cast<ComboBox*>(Glib::wrap(widget)) : nullptr;
}

// The list of items, whether it is open or not.
AtkObject* ItemList(ComboBox& chooser, AtkObject* owner) {
  AtkObject* list = gtk_widget_get_accessible(GTK_WIDGET(chooser.List().gobj()));
  // Walking up from an item must lead to the chooser, not to the list's own container.
  if (atk_object_get_parent(list) != owner) atk_object_set_parent(list, owner);
  return list;
}

void Initialize(AtkObject* accessible, gpointer data) {
  // The parent sets a button's role here, so ours has to be assigned afterwards.
  ATK_OBJECT_CLASS(parent_class)->initialize(accessible, data);
  accessible->role = ATK_ROLE_COMBO_BOX;
}

gint NChildren(AtkObject* accessible) { return Chooser(accessible) ? 1 : 0; }

AtkObject* RefChild(AtkObject* accessible, gint index) {
  ComboBox* chooser = Chooser(accessible);
  if (!chooser || index != 0) return nullptr;
  // ItemList returns a borrowed object, while ref_child must hand its caller a reference.
  return ATK_OBJECT(g_object_ref(ItemList(*chooser, accessible)));
}

void ValueAndText(AtkValue* value, gdouble* current, gchar** text) {
  ComboBox* chooser = Chooser(value);
  const int index = chooser ? chooser->ItemIndex() : -1;
  if (current) *current = index;
  if (text) *text = g_strdup(index >= 0 ? chooser->Text().c_str() : "");
}

AtkRange* Range(AtkValue* value) {
  ComboBox* chooser = Chooser(value);
  // Five items give -1 to 4, where -1 means nothing chosen; an empty list gives -1 to -1.
  return atk_range_new(-1, chooser ? chooser->Count() - 1 : -1, nullptr);
}

void ValueInit(gpointer g_iface, gpointer) {
  auto* iface = static_cast<AtkValueIface*>(g_iface);
  iface->get_value_and_text = ValueAndText;
  iface->get_range = Range;
}

// The chosen item is the selection: the row of that item in the list.
AtkObject* RefSelection(AtkSelection* selection, gint i) {
  ComboBox* chooser = Chooser(selection);
  // `i` counts selected items, not rows, so only 0 can be valid.
  if (!chooser || i != 0 || chooser->ItemIndex() < 0) return nullptr;
  AtkObject* list = ItemList(*chooser, ATK_OBJECT(selection));
  return ATK_IS_TABLE(list) ? atk_table_ref_at(ATK_TABLE(list), chooser->ItemIndex(), 0) : nullptr;
}

gint SelectionCount(AtkSelection* selection) {
  ComboBox* chooser = Chooser(selection);
  return chooser && chooser->ItemIndex() >= 0 ? 1 : 0;
}

void SelectionInit(gpointer g_iface, gpointer) {
  auto* iface = static_cast<AtkSelectionIface*>(g_iface);
  iface->ref_selection = RefSelection;
  iface->get_selection_count = SelectionCount;
}

void ClassInit(gpointer klass, gpointer) {
  parent_class = g_type_class_peek_parent(klass);
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = Initialize;
  atk->get_n_children = NChildren;
  atk->ref_child = RefChild;
}

}  // namespace

GType ButtonAccessibleType() {
  static GType button_type = 0;
  if (button_type) return button_type;
  GTypeInfo info{};
  info.class_size = sizeof(ButtonAccessibleClass);
  info.instance_size = sizeof(ButtonAccessible);
  button_type = g_type_register_static(GTK_TYPE_BUTTON_ACCESSIBLE, "FwButtonAccessible", &info, GTypeFlags(0));
  const GInterfaceInfo action{ActionInit, nullptr, nullptr};
  g_type_add_interface_static(button_type, ATK_TYPE_ACTION, &action);
  return button_type;
}

GType ListChooserAccessibleType() {
  if (type_id) return type_id;
  GTypeInfo info{};
  info.class_size = sizeof(ListChooserAccessibleClass);
  info.class_init = ClassInit;
  info.instance_size = sizeof(ListChooserAccessible);
  // Deriving from the button type brings the queued click along.
  type_id = g_type_register_static(ButtonAccessibleType(), "FwListChooserAccessible", &info, GTypeFlags(0));
  const GInterfaceInfo value{ValueInit, nullptr, nullptr};
  g_type_add_interface_static(type_id, ATK_TYPE_VALUE, &value);
  const GInterfaceInfo selection{SelectionInit, nullptr, nullptr};
  g_type_add_interface_static(type_id, ATK_TYPE_SELECTION, &selection);
  return type_id;
}

}  // namespace fw
