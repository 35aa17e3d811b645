#pragma once
// The controls of the forms, each a GTK widget made to behave as the windows expect:
//  - writing the text a control already shows changes nothing (no change event, no repaint);
//  - selecting in a chooser from code raises no change event, a user's choice does;
//  - events reach their handlers through Dispatch, so errors go to the default error report.
#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/combobox.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/notebook.h>
#include <gtkmm/overlay.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/radiobutton.h>

#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace fw {

// Character of a key press as the windows see it: Enter is 13, Backspace 8, Tab 9, Escape 27.
char32_t KeyChar(const GdkEventKey& event);
inline constexpr char32_t kEnter = 13;

class Edit : public Gtk::Entry {
 public:
  // LowerSchemeAndHost: for addresses, whose scheme and host are written in
  // lower case while their path and query keep the case they were given.
  enum class CharCase { Normal, LowerSchemeAndHost };
  Edit();

  void SetCharCase(CharCase char_case);
  Glib::ustring Text() const { return get_text(); }
  void SetText(const Glib::ustring& text);

  int SelStart() const;
  int SelLength() const;
  // Places the caret and drops the selection, like the system's edits.
  void SetSelStart(int start);
  // Selects `length` characters from the selection start (clipped to the text).
  void SetSelLength(int length);
  Glib::ustring SelText() const;
  void SetSelText(const Glib::ustring& text);
  void SetFocus() { grab_focus_without_selecting(); }
  // Focus with the whole text selected, ready to be typed over, as the
  // keyboard's way into an address box does; no click.
  void FocusAndSelectAll();

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  // The typed character; a handler that sets it to 0 swallows the key.
  std::function<void(char32_t& key)> OnKeyPress;

 protected:
  void on_insert_text(const Glib::ustring& text, int* position) override;
  void on_delete_text(int start, int end) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  Glib::ustring Cased(const Glib::ustring& text) const;
  void Recase();

  CharCase char_case_ = CharCase::Normal;
  bool recasing_ = false;
  int sel_start_ = 0;
  bool pressed_ = false;
  bool double_clicked_ = false;
};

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

// A chooser with a picture per item and a text field that accepts typing.
// Its prompt shows while no item is selected; typing leaves no item selected.
class ComboBoxEx : public Gtk::ComboBox {
 public:
  ComboBoxEx();
  void SetPrompt(const Glib::ustring& prompt);
  void SetImages(const ImageList* images) { images_ = images; }
  void AddItem(const Glib::ustring& caption, int image_index, int selected_image_index,
               int indent);
  int Count() const;
  Glib::ustring ItemCaption(int index) const;
  int ItemImageIndex(int index) const;
  int ItemIndex() const { return get_active_row_number(); }
  void SetItemIndex(int index);
  Glib::ustring Text() const;
  std::function<void()> OnChange;

 private:
  struct Columns : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::RefPtr<Gdk::Pixbuf>> picture;
    Gtk::TreeModelColumn<Glib::ustring> caption;
    Gtk::TreeModelColumn<int> image_index;
    Columns() { add(picture), add(caption), add(image_index); }
  } columns_;
  Glib::RefPtr<Gtk::ListStore> store_;
  Gtk::CellRendererPixbuf picture_renderer_;
  const ImageList* images_ = nullptr;
  sigc::connection changed_;
};

// A drop-down list that cannot be typed into, unsorted. GTK's own combo box
// builds a menu item per row, which takes seconds for a long history; this
// list opens a scrolled view of its rows instead, whatever their number.
class ComboBox : public Gtk::Button {
 public:
  ComboBox();
  void AddItem(const Glib::ustring& text);
  int Count() const { return static_cast<int>(store_->children().size()); }
  Glib::ustring Item(int index) const;
  int ItemIndex() const { return index_; }
  // From code: no change event.
  void SetItemIndex(int index);
  // The selected item's text, empty when none is selected.
  Glib::ustring Text() const;
  // Opens the list, as a click on the control does.
  void DropDown();
  bool DroppedDown() const { return popover_.get_visible(); }
  // The rows as the open list shows them; activating a row is the user's choice.
  Gtk::TreeView& List() { return view_; }
  std::function<void()> OnChange;

 protected:
  void on_clicked() override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  void Select(int index);
  void Choose(int index);
  struct Columns : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> text;
    Columns() { add(text); }
  } columns_;
  Glib::RefPtr<Gtk::ListStore> store_;
  int index_ = -1;
  Gtk::Box box_{Gtk::ORIENTATION_HORIZONTAL, 2};
  Gtk::Label label_;
  Gtk::Image arrow_;
  Gtk::Popover popover_;
  Gtk::ScrolledWindow scroll_;
  Gtk::TreeView view_;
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

// Children placed in pixels. Each gets exactly its rectangle, whatever its
// text wants in the fonts installed, and is drawn cut to it: a text that does
// not fit is ellipsized or cut inside its control, which never grows, and the
// children decide nothing of the container's own size.
class Placement : public Gtk::Fixed {
 public:
  void Place(Gtk::Widget& child, int left, int top, int width, int height);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  // Where the child stands within the container; empty for a hidden one.
  Gdk::Rectangle Rectangle(const Gtk::Widget& child) const;
};

// A panel: a bevel around children placed in pixels, or around one child that fills it.
class Panel : public Gtk::Frame {
 public:
  enum class Bevel { None, Raised, Lowered };
  explicit Panel(Bevel bevel = Bevel::Raised);
  void Place(Gtk::Widget& child, int left, int top, int width, int height);
  void Fill(Gtk::Widget& child);
  // Keyboard order among the placed children; hidden and disabled ones are passed over.
  void SetTabOrder(const std::vector<Gtk::Widget*>& order);

 private:
  Placement fixed_;
};

// One child that fills the area, and others placed in pixels in front of it,
// each given exactly its rectangle as in a Placement.
class Layers : public Gtk::Overlay {
 public:
  Layers();
  void Fill(Gtk::Widget& child) { add(child); }
  void Place(Gtk::Widget& child, int left, int top, int width, int height);

 private:
  std::vector<std::pair<const Gtk::Widget*, Gdk::Rectangle>> placed_;
};

// A page of a PageControl: one child fills it, others may be placed in pixels in front of it.
class TabSheet : public Layers {
 public:
  explicit TabSheet(const Glib::ustring& caption);
  ~TabSheet() override;
  const Glib::ustring& Caption() const { return caption_; }
  void SetCaption(const Glib::ustring& caption);
  Gtk::Label& TabLabel() { return label_; }
  // What assistive technology reads on the tab while its caption is empty.
  void SetUntitledName(const Glib::ustring& name) {
    untitled_name_ = name;
    NameTab();
  }
  // The tab's name for assistive technology: its caption, or the untitled
  // name, then its place among the tabs, so that tabs of the same title are
  // told apart. The caption shown stays as it is.
  void NameTab();
  // Runs each time the page becomes visible.
  std::function<void()> OnShow;

  // A form about to appear runs the show events of the pages that appear with
  // it before it maps them; the map that follows then runs nothing more.
  void ShowWithForm();
  void EndShowWithForm() { shown_with_form_ = false; }

 private:
  void RunShowEvent();

  Glib::ustring caption_;
  Glib::ustring untitled_name_;
  Gtk::Label label_;
  bool shown_with_form_ = false;
};

class PageControl : public Gtk::Notebook {
 public:
  PageControl();
  void AddPage(TabSheet& page);
  int ActivePageIndex() const { return get_current_page(); }
  // The page shown becomes visible and runs its show event, as for a click on its tab.
  void SetActivePageIndex(int index) { set_current_page(index); }
  // The page `step` places further on, round from the last to the first.
  void SelectNextPage(int step);

 protected:
  // Ctrl+Tab and Ctrl+Page Up/Down belong to the window's shortcuts, which
  // step through the pages with them; the notebook's own bindings would move
  // the focus out of it, or step without the window knowing.
  bool on_key_press_event(GdkEventKey* event) override;
};

// A status bar of panels; the last one takes the rest of the width.
class StatusBar : public Gtk::Box {
 public:
  struct PanelSpec {
    int width;  // ignored for the last panel
    Panel::Bevel bevel;
  };
  explicit StatusBar(const std::vector<PanelSpec>& panels);
  int PanelCount() const { return static_cast<int>(labels_.size()); }
  Glib::ustring PanelText(int index) const;
  void SetPanelText(int index, const Glib::ustring& text);

 private:
  std::vector<std::unique_ptr<Gtk::Frame>> frames_;
  std::vector<std::unique_ptr<Gtk::Label>> labels_;
};

// A table of text cells.
class StringGrid : public Gtk::Grid {
 public:
  StringGrid(int cols, int rows, int col_width = 64, int row_height = 24);
  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  Glib::ustring Cell(int col, int row) const;
  void SetCell(int col, int row, const Glib::ustring& text);
  // A cell now holds another text.
  std::function<void()> OnChange;

 private:
  Gtk::Label& At(int col, int row) const;
  int cols_, rows_;
  std::vector<std::unique_ptr<Gtk::Label>> cells_;
};

// Sets the label's text unless it already shows it.
void SetLabelText(Gtk::Label& label, const Glib::ustring& text);

}  // namespace fw
