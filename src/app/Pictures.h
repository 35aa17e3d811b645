// The program's own pictures: country flags for the proxy menu and the window icon.
#pragma once

#include <vector>

#include <gdkmm/pixbuf.h>

namespace pictures {

// 16x16 with alpha, in the order US, NL, UK, DE, JP, CA (the proxy order).
std::vector<Glib::RefPtr<Gdk::Pixbuf>> FlagPictures();

// The window icon at 16, 24, 32, 40, 48, 64, 96 and 128 px, RGBA; suited to Gtk::Window::set_icon_list.
std::vector<Glib::RefPtr<Gdk::Pixbuf>> WindowIcons();

}  // namespace pictures
