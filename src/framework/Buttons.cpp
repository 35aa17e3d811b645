/*
 * Connects GTK's button signals to plain OnClick functions and draws the pictures that buttons
 * carry. A click that GTK reports goes through Dispatch, while one made from code runs the handler
 * directly, so that its exception reaches the caller. Theme pictures are first only named; the
 * glyph reads them when it is drawn or asked whether it has one.
 */
#include "framework/Buttons.h"

#include <gtk/gtk.h>
#include <gdkmm/general.h>
#include <gtkmm/icontheme.h>

#include <utility>

#include "framework/Accessible.h"
#include "framework/Dispatch.h"
#include "framework/Labels.h"
#include "framework/Style.h"

namespace fw {

// ---------------------------------------------------------------- RadioButton

namespace {
// A control keeps its size when placed: a caption wider than the control is
// drawn smaller rather than asking for more room or being cut.
void FitCaption(Gtk::Bin& control) {
  if (auto* label = dynamic_cast<Gtk::Label*>(control.get_child())) FitText(*label);
}
}  // namespace

RadioButton::RadioButton(Gtk::RadioButton::Group& group, const Glib::ustring& caption)
    : Gtk::RadioButton(group, caption) {
  OwnLooks(*this);
  FitCaption(*this);
  signal_toggled().connect(sigc::mem_fun(*this, &RadioButton::Toggled));
}

RadioButton::RadioButton(const Glib::ustring& caption) : Gtk::RadioButton(caption) {
  OwnLooks(*this);
  FitCaption(*this);
  signal_toggled().connect(sigc::mem_fun(*this, &RadioButton::Toggled));
}

// GTK emits toggled both for the button that loses the mark and for the one that gains it; the
// first returns at once. Under Check an exception is kept in code_error_, since one leaving this
// slot would go to gtkmm's exception handlers and not to Check's caller.
void RadioButton::Toggled() {
  if (!get_active() || !OnClick) return;
  if (!from_code_) {
    Dispatch(OnClick);
    return;
  }
  try {
    OnClick();
  } catch (...) {
    code_error_ = std::current_exception();
  }
}

void RadioButton::Check() {
  if (get_active()) return;
  from_code_ = true;
  code_error_ = nullptr;
  set_active(true);
  from_code_ = false;
  // set_active emits toggled before it returns, so the handler has finished here. The exchange
  // empties the field before the throw.
  if (code_error_) std::rethrow_exception(std::exchange(code_error_, nullptr));
}

// ---------------------------------------------------------------- ImageList

void ImageList::Add(const Glib::RefPtr<Gdk::Pixbuf>& picture) { pictures_.push_back(picture); }

Glib::RefPtr<Gdk::Pixbuf> ImageList::Get(int index) const {
  if (index < 0 || index >= Count()) return {};
  return pictures_[index];
}

// ---------------------------------------------------------------- Glyph and buttons

void Glyph::SetPicture(const Glib::RefPtr<Gdk::Pixbuf>& picture) {
  picture_ = picture;
  // A theme name still waiting would replace this picture at the next draw.
  theme_name_.clear();
  queue_draw();
}

void Glyph::SetThemePicture(const Glib::ustring& icon_name, int size) {
  picture_.reset();
  theme_name_ = icon_name;
  theme_size_ = size;
  queue_draw();
}

void Glyph::LoadThemePicture() const {
  if (theme_name_.empty()) return;
  picture_ = ThemePicture(theme_name_, theme_size_);
  // Cleared even when the theme had no such icon, so a failed lookup is not repeated at every
  // draw.
  theme_name_.clear();
}

bool Glyph::HasPicture() const {
  LoadThemePicture();
  return static_cast<bool>(picture_);
}

bool Glyph::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  LoadThemePicture();
  if (!picture_) return false;
  const double width = get_allocated_width(), height = get_allocated_height();
  const double pw = picture_->get_width(), ph = picture_->get_height();
  // Shrinks but never enlarges: a 32 x 16 picture in a 16 x 16 space gets scale 0.5 and is drawn
  // 16 x 8, moved down by 4.
  const double scale = std::min({1.0, width / pw, height / ph});
  cr->translate((width - pw * scale) / 2, (height - ph * scale) / 2);
  cr->scale(scale, scale);
  if (is_sensitive()) {
    Gdk::Cairo::set_source_pixbuf(cr, picture_, 0, 0);
    cr->paint();
    return true;
  }
  // A disabled button's picture is grey and faded, and only then.
  auto grey = picture_->copy();
  // Works on a copy, so that the colours are still there when the button is enabled again.
  picture_->saturate_and_pixelate(grey, 0.0f, false);
  Gdk::Cairo::set_source_pixbuf(cr, grey, 0, 0);
  cr->paint_with_alpha(0.45);
  return true;
}

Glib::RefPtr<Gdk::Pixbuf> ThemePicture(const Glib::ustring& icon_name, int size) {
  auto theme = Gtk::IconTheme::get_default();
  auto info = theme->lookup_icon(icon_name, size, Gtk::ICON_LOOKUP_FORCE_SIZE);
  if (!info) return {};
  try {
    return info.load_icon();
  } catch (const Glib::Error&) {
    return {};  // A broken theme file leaves the button without its picture.
  }
}

BitBtn::BitBtn(const Glib::ustring& caption) : Glib::ObjectBase("fwBitBtn"), caption_(caption) {
  // This changes a whole widget class. The type name given to ObjectBase makes that a class of its
  // own, so plain GTK buttons keep their accessible type.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), ButtonAccessibleType());
  OwnLooks(*this);
  FitText(caption_);
  add(box_);
  if (caption.empty()) {
    box_.pack_start(glyph_, true, true);
  } else {
    glyph_.set_size_request(16, -1);
    box_.pack_start(glyph_, false, false);
    box_.pack_start(caption_, true, true);
  }
  box_.show_all();
}

void BitBtn::SetPicture(const Glib::RefPtr<Gdk::Pixbuf>& picture) { glyph_.SetPicture(picture); }

void BitBtn::Click() {
  if (OnClick) OnClick();
}

void BitBtn::on_clicked() {
  Gtk::Button::on_clicked();
  if (OnClick) Dispatch(OnClick);
}

SpeedButton::SpeedButton(const Glib::ustring& caption, bool flat)
    : Glib::ObjectBase("fwSpeedButton"), Gtk::Button(caption) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), ButtonAccessibleType());
  OwnLooks(*this);
  FitCaption(*this);
  set_can_focus(false);
  set_focus_on_click(false);
  if (flat) set_relief(Gtk::RELIEF_NONE);
}

void SpeedButton::SetTabStop(bool tab_stop) {
  set_can_focus(tab_stop);
  // Even when Tab can reach the button, a mouse click leaves the focus where it was.
  set_focus_on_click(false);
}

void SpeedButton::Click() {
  if (OnClick) OnClick();
}

void SpeedButton::on_clicked() {
  Gtk::Button::on_clicked();
  if (OnClick) Dispatch(OnClick);
}

}  // namespace fw
