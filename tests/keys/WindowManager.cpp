/*
 * Answers full screen requests by rewriting the asking window's _NET_WM_STATE property. The
 * constructor listens on the root window and installs a filter, which picks out the client
 * messages, works out the new state and counts each answer. GDK notices the property change later,
 * so the event loop must run between a request and a check with IsFullScreen.
 */
#include "WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace testing_support {

FullScreenAnswerer::FullScreenAnswerer() {
  // Only the notification half of the root's substructure events: other
  // programs on the same display keep mapping their windows as before.
  GdkWindow* root = gdk_get_default_root_window();
  // Setting events replaces the whole mask, so the bits already there are ORed in.
  gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_SUBSTRUCTURE_MASK));
  // A null window means events for any window pass through; the raw pointer must stay valid until
  // the filter is removed.
  gdk_window_add_filter(nullptr, &Filter, this);
}

FullScreenAnswerer::~FullScreenAnswerer() { gdk_window_remove_filter(nullptr, &Filter, this); }

GdkFilterReturn FullScreenAnswerer::Filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* e = static_cast<XEvent*>(xevent);
  if (e->type != ClientMessage) return GDK_FILTER_CONTINUE;
  Display* display = e->xclient.display;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  if (e->xclient.message_type != state) return GDK_FILTER_CONTINUE;
  // One message can change two states at once, so full screen may be in either slot.
  if (static_cast<Atom>(e->xclient.data.l[1]) != full && static_cast<Atom>(e->xclient.data.l[2]) != full)
    return GDK_FILTER_CONTINUE;
  const Window window = e->xclient.window;
  // Another test program's window on the same display is not ours to answer.
  if (!gdk_x11_window_lookup_for_display(gdk_display_get_default(), window)) return GDK_FILTER_CONTINUE;
  Atom* atoms = nullptr;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  XGetWindowProperty(display, window, state, 0, 32, False, XA_ATOM, &type, &format, &count, &after,
                     reinterpret_cast<unsigned char**>(&atoms));
  const bool was_on = count > 0 && atoms && atoms[0] == full;
  if (atoms) XFree(atoms);
  const long action = e->xclient.data.l[0];  // 0 remove, 1 add, 2 toggle
  // A toggle flips what was read: action 2 with was_on true gives false, and the property is
  // deleted.
  const bool on = action == 1 || (action == 2 && !was_on);
  if (on)
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&full), 1);
  else
    XDeleteProperty(display, window, state);
  ++static_cast<FullScreenAnswerer*>(self)->answered;
  return GDK_FILTER_REMOVE;
}

bool IsFullScreen(GtkWidget* window) {
  GdkWindow* w = gtk_widget_get_window(window);
  // Before the widget is realized there is no GDK window, and the answer is false.
  return w && (gdk_window_get_state(w) & GDK_WINDOW_STATE_FULLSCREEN);
}

}  // namespace testing_support
