/* Does what a window manager's close button does: sends WM_DELETE_WINDOW to
 * every mapped top-level window of the process PID (argument 1). Exits 0 when
 * it reached at least one. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>

// Other programs on the same display open and close windows all the time: one
// gone between the listing and the look at it is skipped, not fatal.
static int IgnoreError(Display*, XErrorEvent*) { return 0; }

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const unsigned long pid = strtoul(argv[1], NULL, 10);
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  XSetErrorHandler(IgnoreError);
  const Atom wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Window root, parent, *children = NULL;
  unsigned count = 0, reached = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; i++) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char* value = NULL;
    if (XGetWindowProperty(display, children[i], wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                           &value) != Success || !value)
      continue;
    const unsigned long owner = items == 1 ? *(unsigned long*)value : 0;
    XFree(value);
    if (owner != pid) continue;
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = children[i];
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)delete_window;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, children[i], False, NoEventMask, &event);
    reached++;
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return reached ? 0 : 1;
}
