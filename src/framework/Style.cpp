#include "framework/Style.h"

#include <atkmm/object.h>
#include <gdkmm/screen.h>
#include <gtkmm/combobox.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>
#include <cairomm/context.h>

#include "framework/Controls.h"

namespace fw {
namespace {

// The system's fonts are not on these machines; the desktop's sans face stands in.
std::string Family(const std::string& name) {
  if (name == "MS Sans Serif") return "Sans";
  return name;
}

}  // namespace

void InstallBaseStyle() {
  auto screen = Gdk::Screen::get_default();
  if (!screen) return;
  auto css = Gtk::CssProvider::create();
  css->load_from_data(R"css(
    .fw-control, .fw-control * { font-family: Sans; font-size: 8pt; }
    button.fw-control, .fw-control button { min-height: 0; min-width: 0; padding: 0; }
    entry.fw-control, .fw-control entry { min-height: 0; padding: 0 4px; }
    combobox.fw-control button, combobox.fw-control entry { min-height: 0; padding-top: 0; padding-bottom: 0; }
    combobox.fw-control entry image.left { margin-left: -2px; margin-right: 2px; }
    radiobutton.fw-control { min-height: 0; padding: 0; }
    notebook.fw-pages > header > tabs > tab { min-height: 0; padding: 2px 8px; }
    .fw-statusbar frame label { padding: 1px 3px; }
  )css");
  Gtk::StyleContext::add_provider_for_screen(screen, css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  // The default theme draws a chosen radio button from an SVG first and the
  // same picture as PNG second. Loading the SVG renderer when a window first
  // appears costs more than drawing the rest of it, so the PNG is taken.
  Glib::ustring theme;
  Gtk::Settings::get_for_screen(screen)->get_property("gtk-theme-name", theme);
  if (theme != "Adwaita") return;
  auto indicators = Gtk::CssProvider::create();
  indicators->load_from_data(R"css(
    radio:checked { -gtk-icon-source: -gtk-recolor(url("resource:///org/gtk/libgtk/theme/Adwaita/assets/bullet-symbolic.symbolic.png")); }
  )css");
  Gtk::StyleContext::add_provider_for_screen(screen, indicators, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void OwnLooks(Gtk::Widget& widget) { widget.get_style_context()->add_class("fw-control"); }

void ApplyCss(Gtk::Widget& widget, const std::string& css) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data("* {" + css + "}");
  // USER priority: above the screen-wide base style.
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_USER);
}

void SetFont(Gtk::Widget& widget, const Font& font) {
  ApplyCss(widget, "font-family: \"" + Family(font.name) + "\"; font-size: " +
                       std::to_string(font.points) + "pt; font-weight: " +
                       (font.bold ? "bold" : "normal") + "; color: " + font.color + ";");
}

void SetColors(Gtk::Widget& widget, const std::string& background, const std::string& text) {
  ApplyCss(widget, "background-color: " + background + "; background-image: none; color: " + text + ";");
}

void DrawBorderLine(Gtk::Widget& widget) {
  widget.signal_draw().connect(
      [&widget](const Cairo::RefPtr<Cairo::Context>& cr) {
        Gdk::RGBA colour;
        // A theme without the named colour gets its text colour, faded.
        if (!widget.get_style_context()->lookup_color("borders", colour)) {
          colour = widget.get_style_context()->get_color(widget.get_state_flags());
          colour.set_alpha(0.35);
        }
        cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha());
        cr->set_line_width(1);
        cr->rectangle(0.5, 0.5, widget.get_allocated_width() - 1, widget.get_allocated_height() - 1);
        cr->stroke();
        return false;
      },
      /*after=*/true);
}

namespace {

void Name(Gtk::Widget& widget, const Glib::ustring& name, const Glib::ustring& hint) {
  auto accessible = widget.get_accessible();
  if (!accessible) return;
  if (!name.empty()) accessible->set_name(name);
  if (!hint.empty()) accessible->set_description(hint);
}

}  // namespace

void Describe(Gtk::Widget& widget, const Glib::ustring& name, const Glib::ustring& hint) {
  if (!hint.empty()) widget.set_tooltip_text(hint);
  Name(widget, name, hint);
  // A screen reader lands on the parts of a composite control, not on the
  // control itself: the typing field of a chooser, the open list of a drop-down.
  if (auto* chooser = dynamic_cast<Gtk::ComboBox*>(&widget); chooser && chooser->get_has_entry())
    Name(*chooser->get_entry(), name, hint);
  if (auto* list = dynamic_cast<ComboBox*>(&widget)) Name(list->List(), name, hint);
}

}  // namespace fw
