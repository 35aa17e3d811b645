#pragma once
// The part of a window manager that full screen needs, for this process's
// windows: the display has no window manager, and a window asks it for full
// screen with a message to the root window that nobody would answer.
#include <gtk/gtk.h>

namespace testing_support {

class FullScreenAnswerer {
 public:
  FullScreenAnswerer();
  ~FullScreenAnswerer();
  FullScreenAnswerer(const FullScreenAnswerer&) = delete;
  FullScreenAnswerer& operator=(const FullScreenAnswerer&) = delete;

  // How many requests it has answered.
  int answered = 0;

 private:
  static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent* event, gpointer self);
};

// The window manager has put the window in full screen, as GDK reads its state.
bool IsFullScreen(GtkWidget* window);

}  // namespace testing_support
