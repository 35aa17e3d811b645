#pragma once
// Looks of the controls: the windows are laid out in pixels for 96 dpi with
// small fonts, so the base style keeps GTK's paddings out of the way.
#include <gtkmm/widget.h>

#include <string>

namespace fw {

// Colours as CSS colours. The system's own, the button face and the window
// text, are the theme's, light or dark; the design's fixed ones stay as they are.
namespace Color {
inline constexpr const char* BtnFace = "@theme_bg_color";
inline constexpr const char* WindowText = "@theme_fg_color";
// The face of the classic light palette, for text whose colour is forced dark.
inline constexpr const char* LightFace = "#f0f0f0";
inline constexpr const char* Navy = "#000080";
inline constexpr const char* Maroon = "#800000";
inline constexpr const char* White = "#ffffff";
}  // namespace Color

struct Font {
  std::string name = "MS Sans Serif";
  int points = 8;
  bool bold = false;
  std::string color = Color::WindowText;
};

// Screen-wide style for every control of the framework. Runs once at start.
void InstallBaseStyle();
// Makes a widget one of the framework's controls: the base style's fonts and
// sizes apply to it and to its parts. Containers are not marked, so nothing a
// page shows inside them (the engine's own dialogs) takes the small sizes.
void OwnLooks(Gtk::Widget& widget);

// CSS for one widget alone (its own node, not its children).
void ApplyCss(Gtk::Widget& widget, const std::string& css);
void SetFont(Gtk::Widget& widget, const Font& font);
// A background never comes without the colour of the text on it: a forced
// light face under a dark theme's light text would leave the text unseen.
void SetColors(Gtk::Widget& widget, const std::string& background, const std::string& text);

// A line one pixel wide of the theme's border colour along the widget's
// edges, drawn over them: its size and its children's places stay as they are.
void DrawBorderLine(Gtk::Widget& widget);

// Tooltip and what assistive technology reads: a name (a caption, or a short
// name for a control without one) and the hint as description.
void Describe(Gtk::Widget& widget, const Glib::ustring& name, const Glib::ustring& hint = {});

}  // namespace fw
