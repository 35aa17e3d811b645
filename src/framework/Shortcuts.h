#pragma once
// The keys and mouse buttons a window answers with its commands. A form hands
// every key press here twice: before its focused control sees the key, for the
// few keys the window keeps for itself, and after, for the rest, which run only
// when the control (a page above all) left the key alone.
#include <gdk/gdk.h>
#include <gtkmm/button.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/window.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace fw {

class Shortcuts {
 public:
  enum class Order { AfterFocus, BeforeFocus };

  explicit Shortcuts(Gtk::Window& window) : window_(window) {}
  Shortcuts(const Shortcuts&) = delete;
  Shortcuts& operator=(const Shortcuts&) = delete;

  // Keys written as GTK writes accelerators: "F5", "<Control>r", "<Alt>Left".
  // Shift is part of a key only where it makes no character of its own
  // ("<Control><Shift>Tab"); "<Control>plus" is the key that types "+".
  void Add(std::initializer_list<std::string> keys, std::function<void()> command,
           Order order = Order::AfterFocus);
  // The key clicks the button, which runs its handler as a click of the mouse does.
  void Add(std::initializer_list<std::string> keys, Gtk::Button& button, Order order = Order::AfterFocus);
  // A mouse button (8 is the side button for back, 9 for forward) clicks the
  // button wherever in the window it is pressed, over a page too.
  void AddMouseButton(guint mouse_button, Gtk::Button& button);

  // True when a shortcut of that order took the key.
  bool Run(const GdkEventKey& event, Order order);

 private:
  struct Entry {
    guint key;
    guint modifiers;
    Order order;
    std::function<void()> command;
  };
  Gtk::Window& window_;
  std::vector<Entry> entries_;
  std::vector<Glib::RefPtr<Gtk::GestureMultiPress>> mouse_buttons_;
};

}  // namespace fw
