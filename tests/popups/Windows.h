#pragma once
// What the tests of the popup and search windows share: a bound on modal
// loops, where a window stands on the screen, and the popups a window owns.
#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtkmm/widget.h>

#include <chrono>
#include <functional>
#include <vector>

#include "Support.h"
#include "app/Unit3.h"
#include "framework/Form.h"

namespace popup_tests {

// Runs `inside` from within the modal loop of `form` and then closes the form,
// so that ShowModal returns. If the loop is still running after `bound`, the
// form is hidden and `expired` is set: a fault fails the test instead of hanging it.
class WhileModal {
 public:
  WhileModal(fw::Form& form, std::function<void()> inside,
             std::chrono::seconds bound = std::chrono::seconds(60))
      : inside_(std::move(inside)) {
    start_ = Glib::signal_timeout().connect(
        [this, &form] {
          ran_modal = form.Modal() && form.get_visible();
          if (inside_) inside_();
          form.Close();
          return false;
        },
        10);
    bound_ = Glib::signal_timeout().connect_seconds(
        [this, &form] {
          expired = true;
          form.hide();
          return false;
        },
        static_cast<unsigned>(bound.count()));
  }
  ~WhileModal() {
    start_.disconnect();
    bound_.disconnect();
  }
  WhileModal(const WhileModal&) = delete;
  WhileModal& operator=(const WhileModal&) = delete;

  bool ran_modal = false;
  bool expired = false;

 private:
  std::function<void()> inside_;
  sigc::connection start_, bound_;
};

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << ", " << b.y << ") " << b.width << " x " << b.height;
}

// The widget's place and size relative to `origin`.
inline Box PlaceIn(Gtk::Widget& widget, Gtk::Widget& origin) {
  Box box;
  widget.translate_coordinates(origin, 0, 0, box.x, box.y);
  box.width = widget.get_allocated_width();
  box.height = widget.get_allocated_height();
  return box;
}

inline bool KeptAbove(Gtk::Window& window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  return gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_ABOVE);
}

// The popup windows `owner` owns, in the order they were made.
inline std::vector<app::TForm3*> Popups(const fw::Form& owner) {
  std::vector<app::TForm3*> popups;
  for (const auto& form : owner.Owned())
    if (auto* popup = dynamic_cast<app::TForm3*>(form.get())) popups.push_back(popup);
  return popups;
}

// Waits until the window is on the screen and laid out at its size.
inline bool WaitUntilLaidOut(Gtk::Window& window) {
  const bool mapped = testing_support::SpinUntil([&] {
    Gtk::Widget* child = window.get_child();
    return window.get_mapped() && child && child->get_allocated_width() > 1;
  });
  return mapped && testing_support::SpinUntilLaidOut(window);
}

}  // namespace popup_tests
