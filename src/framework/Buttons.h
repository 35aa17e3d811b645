#pragma once
// Buttons and the pictures they and the choosers show.
#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>

#include <exception>
#include <functional>
#include <vector>

namespace fw {

// Setting a radio button checked while it is unchecked unchecks its partner and
// then runs its click handler to its end before returning; setting the checked
// one runs nothing; becoming unchecked runs nothing.
class RadioButton : public Gtk::RadioButton {
 public:
  RadioButton(Gtk::RadioButton::Group& group, const Glib::ustring& caption);
  // A button of its own group until it joins another's with join_group().
  explicit RadioButton(const Glib::ustring& caption);
  bool Checked() const { return get_active(); }
  // From code. An error of the click handler reaches the caller.
  void Check();
  std::function<void()> OnClick;

 private:
  void Toggled();
  bool from_code_ = false;
  std::exception_ptr code_error_;
};

// 16 x 16 pictures for choosers.
class ImageList {
 public:
  explicit ImageList(int width = 16, int height = 16) : width_(width), height_(height) {}
  void Add(const Glib::RefPtr<Gdk::Pixbuf>& picture);
  int Count() const { return static_cast<int>(pictures_.size()); }
  Glib::RefPtr<Gdk::Pixbuf> Get(int index) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> pictures_;
};

// A picture drawn centred and cut to the space it gets, so that a picture
// larger than its button does not make the button grow.
class Glyph : public Gtk::DrawingArea {
 public:
  void SetPicture(const Glib::RefPtr<Gdk::Pixbuf>& picture);
  // The icon theme is read when the picture is first drawn: reading it while
  // a window is built holds up what the window starts when it is shown.
  void SetThemePicture(const Glib::ustring& icon_name, int size);
  bool HasPicture() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void LoadThemePicture() const;

  mutable Glib::RefPtr<Gdk::Pixbuf> picture_;
  mutable Glib::ustring theme_name_;
  int theme_size_ = 0;
};

// The desktop icon theme's picture of that name at that size; empty when the theme has none.
Glib::RefPtr<Gdk::Pixbuf> ThemePicture(const Glib::ustring& icon_name, int size);

// A button with a picture, and a caption beside it when it has one.
class BitBtn : public Gtk::Button {
 public:
  explicit BitBtn(const Glib::ustring& caption = {});
  void SetPicture(const Glib::RefPtr<Gdk::Pixbuf>& picture);
  void SetThemePicture(const Glib::ustring& icon_name, int size) { glyph_.SetThemePicture(icon_name, size); }
  const Glyph& Picture() const { return glyph_; }
  // Clicks from code run the handler directly; its errors reach the caller.
  void Click();
  std::function<void()> OnClick;

 protected:
  void on_clicked() override;

 private:
  Gtk::Box box_{Gtk::ORIENTATION_HORIZONTAL, 2};
  Glyph glyph_;
  Gtk::Label caption_;
};

// A flat button that never takes the keyboard focus.
class SpeedButton : public Gtk::Button {
 public:
  explicit SpeedButton(const Glib::ustring& caption, bool flat = true);
  // A window without any other control lets its buttons take the focus, so
  // that Tab reaches them and Enter or Space clicks them.
  void SetTabStop(bool tab_stop);
  void Click();
  std::function<void()> OnClick;

 protected:
  void on_clicked() override;
};

}  // namespace fw
