#include "framework/Wait.h"

#include <gdkmm/cursor.h>
#include <gdkmm/display.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace fw {

namespace {

// While it lives, input goes to a widget that shows nothing and does nothing,
// and every window of the program shows the busy pointer.
class InputHeld {
 public:
  InputHeld() {
    gtk_widget_show(grab_.get());
    gtk_grab_add(grab_.get());
    const auto busy = Gdk::Cursor::create(Gdk::Display::get_default(), "wait");
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      auto gdk_window = window->get_window();
      if (!gdk_window) continue;
      gdk_window->set_cursor(busy);
      windows_.push_back(gdk_window);
    }
  }
  ~InputHeld() {
    gtk_grab_remove(grab_.get());
    for (auto& window : windows_) window->set_cursor();
  }
  InputHeld(const InputHeld&) = delete;
  InputHeld& operator=(const InputHeld&) = delete;

 private:
  // A GtkInvisible holds a reference to itself until it is destroyed; the
  // gtkmm wrapper does not know it and released it a second time.
  std::unique_ptr<GtkWidget, decltype(&gtk_widget_destroy)> grab_{gtk_invisible_new(), &gtk_widget_destroy};
  std::vector<Glib::RefPtr<Gdk::Window>> windows_;
};

}  // namespace

bool WaitUntil(const std::function<bool()>& done, gint64 deadline) {
  if (done()) return true;
  if (g_get_monotonic_time() >= deadline) return false;
  InputHeld held;
  bool passed = false;
  const gint64 left_ms = std::max<gint64>((deadline - g_get_monotonic_time() + 999) / 1000, 1);
  // Wakes the loop at the deadline, when nothing else would.
  sigc::connection bound = Glib::signal_timeout().connect(
      [&passed] {
        passed = true;
        return false;
      },
      static_cast<unsigned>(left_ms));
  while (!done() && !passed) g_main_context_iteration(nullptr, TRUE);
  bound.disconnect();
  return done();
}

}  // namespace fw
