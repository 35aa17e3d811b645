// The program's own pictures: country flags for the proxy menu and the window icon.
#pragma once

#include <vector>

#include <gdkmm/pixbuf.h>

namespace pictures {

// 16x16 with alpha, in the order US, NL, UK, DE, JP, CA (the proxy order).
std::vector<Glib::RefPtr<Gdk::Pixbuf>> FlagPictures();

// 48x48 with alpha: the pictures of the Back, Forward and Refresh buttons,
// coloured as the theme's Go and Stop pictures are.
Glib::RefPtr<Gdk::Pixbuf> BackPicture();
Glib::RefPtr<Gdk::Pixbuf> ForwardPicture();
Glib::RefPtr<Gdk::Pixbuf> RefreshPicture();

// The window icon at 16, 24, 32, 40, 48, 64, 96 and 128 px, RGBA; suited to Gtk::Window::set_icon_list.
std::vector<Glib::RefPtr<Gdk::Pixbuf>> WindowIcons();

}  // namespace pictures
