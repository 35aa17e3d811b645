#include "browser/PageAccess.h"

#include <gdk/gdkkeysyms.h>
#include <webkit2/webkit2.h>

namespace browser {
namespace {

// The key event on its way to the view, and whether the view passed it over.
const GdkEvent* sending = nullptr;
bool passed_over = false;

// The key that moves the focus in that direction, given to the page as if typed.
bool SendTab(GtkWidget* view, bool forward, GdkEventType type) {
  GdkWindow* window = gtk_widget_get_window(view);
  if (!window) return false;
  GdkDisplay* display = gtk_widget_get_display(view);
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(window));
  event->key.send_event = TRUE;
  event->key.time = gtk_get_current_event_time();
  event->key.keyval = forward ? GDK_KEY_Tab : GDK_KEY_ISO_Left_Tab;
  event->key.state = forward ? 0 : GDK_SHIFT_MASK;
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Tab, &keys, &n) && n > 0)
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  if (GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display)))
    gdk_event_set_device(event, keyboard);
  sending = event;
  passed_over = false;
  gtk_widget_event(view, event);
  sending = nullptr;
  gdk_event_free(event);
  return !passed_over;
}

// The engine hands a key the page left unhandled back to GTK and lets the
// view's next key pass by its page. When that key was the Tab that took the
// focus out of the page, GTK has given it to another control, and the next
// key the view gets, the Tab that comes back in, passes the page by.
gboolean AfterKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  if (reinterpret_cast<const GdkEvent*>(event) == sending) passed_over = true;
  return FALSE;
}

void EnterPage(GtkWidget* view, bool forward) {
  if (!SendTab(view, forward, GDK_KEY_PRESS)) SendTab(view, forward, GDK_KEY_PRESS);
  SendTab(view, forward, GDK_KEY_RELEASE);
}

bool IsTab(const GdkEventKey& event) {
  return event.keyval == GDK_KEY_Tab || event.keyval == GDK_KEY_ISO_Left_Tab || event.keyval == GDK_KEY_KP_Tab;
}

// The time of the last Tab the page was given, and of the one with which it
// gave the focus away. The engine moves the focus on when the page lets it
// go, and then hands that same Tab back to the window, which would move it
// once more, past the control after the page.
guint32 last_tab = 0;
guint32 let_go_with = 0;
bool letting_go = false;

gboolean BeforeKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  if (IsTab(*event) && reinterpret_cast<const GdkEvent*>(event) != sending) last_tab = event->time;
  return FALSE;
}

gboolean WindowKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  if (!letting_go || !IsTab(*event)) return FALSE;
  letting_go = false;
  return event->time == let_go_with;
}

void WatchWindow(GtkWidget* view, GtkWidget*, gpointer) {
  GtkWidget* window = gtk_widget_get_toplevel(view);
  if (!GTK_IS_WINDOW(window) || g_object_get_data(G_OBJECT(window), "ombrivo-page-tab")) return;
  g_object_set_data(G_OBJECT(window), "ombrivo-page-tab", GINT_TO_POINTER(1));
  g_signal_connect(window, "key-press-event", G_CALLBACK(WindowKeyPress), nullptr);
}

// What moves the focus now: nothing (the engine), Tab or Shift+Tab, a key
// with Control (a switch of tabs), or anything else (a window that comes up
// and gives its first control the focus, a click).
enum class Mover { None, Tab, ControlKey, Other };
Mover CurrentMover() {
  GdkEvent* event = gtk_get_current_event();
  if (!event) return Mover::None;
  Mover mover = Mover::Other;
  if (event->type == GDK_KEY_PRESS && (event->key.state & GDK_CONTROL_MASK))
    mover = Mover::ControlKey;
  else if (event->type == GDK_KEY_PRESS && IsTab(event->key))
    mover = Mover::Tab;
  gdk_event_free(event);
  return mover;
}

gboolean OnFocus(GtkWidget* view, GtkDirectionType direction, gpointer) {
  if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD) return FALSE;
  const Mover mover = CurrentMover();
  if (mover == Mover::ControlKey) {
    // Ctrl+Tab and the like show another tab. GTK's own Ctrl+Tab would move
    // the focus out of the page to the bar first; the focus goes to the tab
    // shown, which is what a screen reader tells, not into its page.
    if (gtk_widget_has_focus(view)) return TRUE;
    g_signal_stop_emission_by_name(view, "focus");
    return FALSE;
  }
  if (gtk_widget_has_focus(view) && mover == Mover::None) {
    // The page lets the focus go: its last Tab comes back to the window.
    letting_go = true;
    let_go_with = last_tab;
    return FALSE;
  }
  if (mover != Mover::Tab || gtk_widget_has_focus(view) || !gtk_widget_get_can_focus(view) ||
      !gtk_widget_is_drawable(view))
    return FALSE;
  gtk_widget_grab_focus(view);
  struct Pending {
    GtkWidget* view;
    bool forward;
  };
  // After the view's own focus has been told to assistive technology, which
  // GTK does when idle, so that the page's element is the last word.
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer data) -> gboolean {
        auto* pending = static_cast<Pending*>(data);
        if (gtk_widget_has_focus(pending->view)) EnterPage(pending->view, pending->forward);
        return G_SOURCE_REMOVE;
      },
      new Pending{GTK_WIDGET(g_object_ref(view)), direction == GTK_DIR_TAB_FORWARD},
      [](gpointer data) {
        auto* pending = static_cast<Pending*>(data);
        g_object_unref(pending->view);
        delete pending;
      });
  return TRUE;
}

void NameArea(WebKitWebView* view, GParamSpec*, gpointer) {
  const char* title = webkit_web_view_get_title(view);
  const char* uri = webkit_web_view_get_uri(view);
  const char* name = title && *title ? title : uri ? uri : "";
  AtkObject* area = gtk_widget_get_accessible(GTK_WIDGET(view));
  const char* now = atk_object_get_name(area);
  if (g_strcmp0(now ? now : "", name) != 0) atk_object_set_name(area, name);
}

}  // namespace

void MakePageReachable(WebKitWebView* view) {
  // The view only holds the page's own document: assistive technology
  // passes it over, so that its focus is not told before the page's element.
  atk_object_set_role(gtk_widget_get_accessible(GTK_WIDGET(view)), ATK_ROLE_REDUNDANT_OBJECT);
  g_signal_connect(view, "notify::title", G_CALLBACK(NameArea), nullptr);
  g_signal_connect(view, "notify::uri", G_CALLBACK(NameArea), nullptr);
  g_signal_connect(view, "focus", G_CALLBACK(OnFocus), nullptr);
  g_signal_connect(view, "key-press-event", G_CALLBACK(BeforeKeyPress), nullptr);
  g_signal_connect(view, "hierarchy-changed", G_CALLBACK(WatchWindow), nullptr);
  g_signal_connect_after(view, "key-press-event", G_CALLBACK(AfterKeyPress), nullptr);
}

}  // namespace browser
