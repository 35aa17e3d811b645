#pragma once
// The keys of a browser's bar, the same in the main window and in the popup
// windows: each runs the command of the button it stands for, as a click does.
#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include <functional>

#include "app/FindBar.h"
#include "browser/WebBrowser.h"
#include "framework/Controls.h"
#include "framework/Shortcuts.h"

namespace app {

struct BrowserBar {
  Gtk::Window& window;
  Gtk::Button& back;
  Gtk::Button& forward;
  Gtk::Button& refresh;
  fw::Edit& address;
  // What a click into the address box runs: the keys into it are that click
  // made with the keyboard, so that what the user types there stays.
  std::function<void()> address_click;
  // The control the bar acts on at the moment of the key.
  std::function<browser::WebBrowser&()> page;
  FindBar& find;
  // What Escape does: stop in the main window, close in a popup. Escape in a
  // page's own field is the field's, even where the page does nothing with it.
  std::function<void()> escape;
  // Opens a popup window of the window's own and gives its control.
  std::function<browser::WebBrowser*()> new_window;
};

// Back, forward, refresh, the address box (Ctrl+L, F6, Alt+D: the box's
// click, then the focus with its text selected), zoom, find, Escape, full
// screen (F11, which Escape also leaves), printing and the page's source.
void AddBrowserKeys(fw::Shortcuts& keys, const BrowserBar& bar);

}  // namespace app
