#pragma once
// Shared by the framework's tests: a fixture with the recorders installed, and
// input synthesised through gtk_main_do_event, so that grabs, gestures and key
// bindings treat it as they treat a user's. Real pointer input (XTest) is not
// used because the test processes share one X server and its one pointer.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <string>

#include "Support.h"
#include "framework/Application.h"

namespace fwtest {

class FrameworkTest : public ::testing::Test {
 protected:
  fw::Application& app = fw::Application::Current();
  testing_support::Recorders recorders;
};

// Press and release of a mouse button (the first unless told) in the middle
// of the widget's own input window.
void Click(Gtk::Widget& widget, guint button = 1);
// What the display server delivers for a double click: two presses with a
// double-press event after the second, and two releases.
void DoubleClick(Gtk::Widget& widget);
// A key pressed and released in the window, which hands it to its focus widget.
void Key(Gtk::Window& window, guint keyval, guint state = 0);
// Each character of `text` as one key.
void Type(Gtk::Window& window, const Glib::ustring& text);
// What the window is told when it becomes the active window: other tests'
// windows on the same display take the input focus at will.
void FocusIn(Gtk::Window& window);
// The window manager's close button.
void SendDelete(Gtk::Window& window);
// Shows the window and waits until it is mapped and its children have their sizes.
void ShowAndWait(Gtk::Window& window);

}  // namespace fwtest
