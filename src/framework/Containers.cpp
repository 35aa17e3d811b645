#include "framework/Containers.h"

#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <string>

#include "framework/Dispatch.h"
#include "framework/Style.h"

namespace fw {

// ---------------------------------------------------------------- Panel, pages

Gtk::ShadowType BevelShadow(Panel::Bevel bevel) {
  switch (bevel) {
    case Panel::Bevel::Raised:
      return Gtk::SHADOW_OUT;
    case Panel::Bevel::Lowered:
      return Gtk::SHADOW_IN;
    case Panel::Bevel::None:
      break;
  }
  return Gtk::SHADOW_NONE;
}

void Placement::Place(Gtk::Widget& child, int left, int top, int width, int height) {
  child.set_size_request(width, height);
  put(child, left, top);
}

Gdk::Rectangle Placement::Rectangle(const Gtk::Widget& child) const {
  if (!child.get_visible()) return {};
  int left = 0, top = 0, width = -1, height = -1;
  gtk_container_child_get(const_cast<GtkContainer*>(GTK_CONTAINER(gobj())), const_cast<GtkWidget*>(child.gobj()),
                          "x", &left, "y", &top, nullptr);
  child.get_size_request(width, height);
  if (width < 0 || height < 0) {
    // Put in without a size: the child's own.
    Gtk::Requisition minimum, natural;
    child.get_preferred_size(minimum, natural);
    if (width < 0) width = natural.width;
    if (height < 0) height = natural.height;
  }
  return {left, top, width, height};
}

void Placement::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  for (const Gtk::Widget* child : get_children()) {
    const Gdk::Rectangle place = Rectangle(*child);
    minimum = std::max(minimum, place.get_x() + place.get_width());
  }
  natural = minimum;
}

void Placement::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  for (const Gtk::Widget* child : get_children()) {
    const Gdk::Rectangle place = Rectangle(*child);
    minimum = std::max(minimum, place.get_y() + place.get_height());
  }
  natural = minimum;
}

void Placement::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  for (Gtk::Widget* child : get_children()) {
    if (!child->get_visible()) continue;
    // GTK expects a child's size to have been asked before it is given one.
    Gtk::Requisition minimum, natural;
    child->get_preferred_size(minimum, natural);
    const Gdk::Rectangle place = Rectangle(*child);
    Gtk::Allocation given(allocation.get_x() + place.get_x(), allocation.get_y() + place.get_y(), place.get_width(),
                          place.get_height());
    child->size_allocate(given);
  }
}

bool Placement::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  for (Gtk::Widget* child : get_children()) {
    if (!child->get_visible()) continue;
    const Gdk::Rectangle place = Rectangle(*child);
    cr->save();
    cr->rectangle(place.get_x(), place.get_y(), place.get_width(), place.get_height());
    cr->clip();
    propagate_draw(*child, cr);
    cr->restore();
  }
  return false;
}

Panel::Panel(Bevel bevel) {
  set_shadow_type(BevelShadow(bevel));
  add(fixed_);
  fixed_.show();
}

void Panel::Place(Gtk::Widget& child, int left, int top, int width, int height) {
  fixed_.Place(child, left, top, width, height);
}

void Panel::Fill(Gtk::Widget& child) {
  remove();
  add(child);
}

void Panel::SetTabOrder(const std::vector<Gtk::Widget*>& order) {
  std::vector<Gtk::Widget*> chain(order);
  fixed_.set_focus_chain(chain);
}

Layers::Layers() {
  // The overlay would give a child its natural size, which is its text's.
  signal_get_child_position().connect([this](Gtk::Widget* child, Gdk::Rectangle& place) {
    for (const auto& [widget, rectangle] : placed_)
      if (widget == child) {
        place = rectangle;
        return true;
      }
    return false;
  }, /*after=*/false);
}

void Layers::Place(Gtk::Widget& child, int left, int top, int width, int height) {
  child.set_size_request(width, height);
  placed_.emplace_back(&child, Gdk::Rectangle(left, top, width, height));
  add_overlay(child);
}

namespace {
int pages_leaving = 0;
}  // namespace

TabSheet::TabSheet(const Glib::ustring& caption)
    : caption_(caption), label_(caption) {
  OwnLooks(label_);
  label_.show();
  signal_map().connect([this] {
    if (!shown_with_form_) RunShowEvent();
    shown_with_form_ = false;
  });
}

void TabSheet::RunShowEvent() {
  if (OnShow && pages_leaving == 0) Dispatch(OnShow);
}

void TabSheet::ShowWithForm() {
  shown_with_form_ = true;
  RunShowEvent();
}

TabSheet::~TabSheet() {
  // Leave the page control while the tab label still stands: GTK warns when
  // a page's label goes before the page. A notebook on the screen that loses
  // its current page shows another, whose show event must not run on a form
  // that is half destroyed.
  ++pages_leaving;
  if (auto* pages = dynamic_cast<Gtk::Notebook*>(get_parent())) {
    // An assistive technology that listens asks a leaving page for its name,
    // which GTK reads from the tab the page has just lost, with an assertion
    // for every page; without tabs it does not look. Pages leave only when
    // their form goes, so nobody sees the tabs go first.
    pages->set_show_tabs(false);
    pages->remove_page(*this);
  }
  --pages_leaving;
}

void TabSheet::SetCaption(const Glib::ustring& caption) {
  if (caption.raw() == caption_.raw()) return;
  caption_ = caption;
  label_.set_text(caption);
  NameTab();
}

void TabSheet::NameTab() {
  auto* pages = dynamic_cast<Gtk::Notebook*>(get_parent());
  if (!pages) return;
  // The tab reads its label unless it has a name of its own; an empty label
  // would leave a screen reader with nothing to say.
  AtkObject* list = gtk_widget_get_accessible(GTK_WIDGET(pages->gobj()));
  AtkObject* tab = atk_object_ref_accessible_child(list, pages->page_num(*this));
  if (!tab) return;
  const Glib::ustring place = ", sekme " + std::to_string(pages->page_num(*this) + 1) + " / " +
                              std::to_string(pages->get_n_pages());
  atk_object_set_name(tab, ((caption_.empty() ? untitled_name_ : caption_) + place).c_str());
  g_object_unref(tab);
}

PageControl::PageControl() {
  get_style_context()->add_class("fw-pages");
  set_scrollable(false);
  set_show_border(false);
}

void PageControl::AddPage(TabSheet& page) {
  append_page(page, page.TabLabel());
  page.show();
  // Every tab's place among the tabs has a new total.
  for (Gtk::Widget* child : get_children())
    if (auto* sheet = dynamic_cast<TabSheet*>(child)) sheet->NameTab();
}

void PageControl::SelectNextPage(int step) {
  const int count = get_n_pages();
  if (count == 0) return;
  SetActivePageIndex(((get_current_page() + step) % count + count) % count);
}

bool PageControl::on_key_press_event(GdkEventKey* event) {
  const bool control = (event->state & gtk_accelerator_get_default_mod_mask()) & GDK_CONTROL_MASK;
  switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_Page_Up:
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Up:
    case GDK_KEY_KP_Page_Down:
      if (control) return false;
      break;
    default:
      break;
  }
  return Gtk::Notebook::on_key_press_event(event);
}

}  // namespace fw
