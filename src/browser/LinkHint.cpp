#include "browser/LinkHint.h"

#include <gtkmm/stylecontext.h>

namespace browser {

LinkHint::LinkHint() : style_(Gtk::CssProvider::create()) {
  area_.set_hexpand(true);
  area_.set_vexpand(true);
  label_.set_halign(Gtk::ALIGN_START);
  label_.set_valign(Gtk::ALIGN_END);
  // A long address keeps its start and its end.
  label_.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  label_.set_max_width_chars(90);
  label_.set_single_line_mode(true);
  // Both colours are given: a theme's light or dark text on a forced background could vanish.
  style_->load_from_data(
      "label { background-color: #f2f2f2; color: #1a1a1a; border: 1px solid #9a9a9a;"
      " border-left-width: 0; border-bottom-width: 0; border-radius: 0 3px 0 0; padding: 2px 6px; }");
  label_.get_style_context()->add_provider(style_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  label_.set_no_show_all(true);
  area_.add_overlay(label_);
  area_.set_overlay_pass_through(label_, true);
  area_.show();
}

void LinkHint::Show(const Glib::ustring& address) {
  if (address.empty()) {
    label_.hide();
    return;
  }
  label_.set_text(address);
  label_.show();
}

Glib::ustring LinkHint::Shown() const { return label_.get_visible() ? label_.get_text() : Glib::ustring(); }

}  // namespace browser
