/*
 * Drives widgets in tests by building GDK events by hand and passing them straight to
 * gtk_main_do_event, so handlers run before the helper returns. Pointer events aim at the middle
 * of a widget, while key, focus and delete events go to a toplevel's own window. Widgets must be
 * realized first, which ShowAndWait brings about by showing the window and spinning until it is
 * mapped, sized and drawn.
 */
#include <gtk/gtk.h>

#include "FrameworkTest.h"

namespace fwtest {
namespace {

// Event times are 32-bit milliseconds, so the microsecond clock is divided by 1000 and wraps after
// about 49 days.
guint32 Now() { return static_cast<guint32>(g_get_monotonic_time() / 1000); }

GdkDevice* Pointer() {
  return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}

GdkDevice* Keyboard() {
  return gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default()));
}

// Buttons and entries take the pointer through an input window of their own
// inside their parent's window; other widgets through their window.
GdkWindow* InputWindow(Gtk::Widget& widget) {
  GdkWindow* window = gtk_widget_get_window(widget.gobj());
  if (!window) throw std::runtime_error("widget is not realized");
  // The peeked list belongs to GDK and must not be freed. A child counts only if its user data is
  // this widget and it is visible; otherwise the widget's window is used.
  for (GList* l = gdk_window_peek_children(window); l; l = l->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(l->data), &owner);
    if (owner == widget.gobj() && gdk_window_is_visible(GDK_WINDOW(l->data))) return GDK_WINDOW(l->data);
  }
  return window;
}

void Button(Gtk::Widget& widget, GdkEventType type, guint button = 1) {
  GdkWindow* window = InputWindow(widget);
  GdkEvent* event = gdk_event_new(type);
  // gdk_event_free drops a reference on the window, so the event needs one of its own.
  event->button.window = GDK_WINDOW(g_object_ref(window));
  event->button.send_event = FALSE;
  event->button.time = Now();
  double x = 0, y = 0;
  // A widget without its own window shares its parent's, so its allocation offset counts: x 10 and
  // width 80 give 50. In the other case the origin is the window's corner, and half the size is
  // enough.
  if (window == gtk_widget_get_window(widget.gobj()) && !gtk_widget_get_has_window(widget.gobj())) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget.gobj(), &a);
    x = a.x + a.width / 2.0;
    y = a.y + a.height / 2.0;
  } else {
    x = gdk_window_get_width(window) / 2.0;
    y = gdk_window_get_height(window) / 2.0;
  }
  event->button.x = x;
  event->button.y = y;
  int rx = 0, ry = 0;
  gdk_window_get_root_coords(window, static_cast<int>(x), static_cast<int>(y), &rx, &ry);
  event->button.x_root = rx;
  event->button.y_root = ry;
  event->button.button = button;
  // State describes the buttons held just before the event, so button 1 appears in its release but
  // not in its press.
  event->button.state = type == GDK_BUTTON_RELEASE && button == 1 ? GDK_BUTTON1_MASK : 0;
  gdk_event_set_device(event, Pointer());
  gdk_event_set_source_device(event, Pointer());
  gtk_main_do_event(event);
  gdk_event_free(event);
}

void KeyEvent(Gtk::Window& window, GdkEventType type, guint keyval, guint state) {
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window.gobj()))));
  event->key.send_event = FALSE;
  event->key.time = Now();
  event->key.state = state;
  event->key.keyval = keyval;
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval,
                                        &keys, &n) &&
      n > 0) {
    // The first keymap entry wins; with no entry, keycode and group stay zero.
    event->key.hardware_keycode = keys[0].keycode;
    event->key.group = keys[0].group;
  }
  g_free(keys);
  gdk_event_set_device(event, Keyboard());
  gtk_main_do_event(event);
  gdk_event_free(event);
}

}  // namespace

void Click(Gtk::Widget& widget, guint button) {
  Button(widget, GDK_BUTTON_PRESS, button);
  Button(widget, GDK_BUTTON_RELEASE, button);
}

void DoubleClick(Gtk::Widget& widget) {
  Button(widget, GDK_BUTTON_PRESS);
  Button(widget, GDK_BUTTON_RELEASE);
  Button(widget, GDK_BUTTON_PRESS);
  // GDK reports a double click as an extra event after the second ordinary press, before the last
  // release.
  Button(widget, GDK_2BUTTON_PRESS);
  Button(widget, GDK_BUTTON_RELEASE);
}

void Key(Gtk::Window& window, guint keyval, guint state) {
  KeyEvent(window, GDK_KEY_PRESS, keyval, state);
  KeyEvent(window, GDK_KEY_RELEASE, keyval, state);
}

void Type(Gtk::Window& window, const Glib::ustring& text) {
  for (gunichar c : text) Key(window, gdk_unicode_to_keyval(c));
}

void FocusIn(Gtk::Window& window) {
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window.gobj()))));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gdk_event_set_device(event, Keyboard());
  gtk_main_do_event(event);
  gdk_event_free(event);
}

void SendDelete(Gtk::Window& window) {
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window.gobj()))));
  event->any.send_event = FALSE;
  // GTK destroys the window unless a delete-event handler returns TRUE.
  gtk_main_do_event(event);
  gdk_event_free(event);
}

void ShowAndWait(Gtk::Window& window) {
  window.show();
  // A width above 1 shows that the child has had a real allocation, as GTK starts widgets at 1 by
  // 1. A failed ASSERT_TRUE leaves only this function, so the caller carries on.
  ASSERT_TRUE(testing_support::SpinUntil([&] {
    Gtk::Widget* child = window.get_child();
    return window.get_mapped() && (!child || child->get_allocated_width() > 1);
  })) << "the window did not come up";
  ASSERT_TRUE(testing_support::SpinUntilLaidOut(window)) << "the window drew no frame";
}

}  // namespace fwtest
