#pragma once
// Looks of the controls: the windows are laid out in pixels for 96 dpi with
// small fonts, so the base style keeps GTK's paddings out of the way.
#include <gtkmm/widget.h>

#include <string>

namespace fw {

// Colours of the system's palette, as CSS colours.
namespace Color {
inline constexpr const char* BtnFace = "#f0f0f0";
inline constexpr const char* Navy = "#000080";
inline constexpr const char* Maroon = "#800000";
inline constexpr const char* WindowText = "#000000";
}  // namespace Color

struct Font {
  std::string name = "MS Sans Serif";
  int points = 8;
  bool bold = false;
  std::string color = Color::WindowText;
};

// Screen-wide style for every control of the framework. Runs once at start.
void InstallBaseStyle();

// CSS for one widget alone (its own node, not its children).
void ApplyCss(Gtk::Widget& widget, const std::string& css);
void SetFont(Gtk::Widget& widget, const Font& font);
void SetBackground(Gtk::Widget& widget, const std::string& color);

// Tooltip and what assistive technology reads: a name (a caption, or a short
// name for a control without one) and the hint as description.
void Describe(Gtk::Widget& widget, const Glib::ustring& name, const Glib::ustring& hint = {});

}  // namespace fw
