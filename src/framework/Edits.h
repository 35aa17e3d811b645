#pragma once
// Text controls: single-line edits and the two choosers.
#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/combobox.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include <functional>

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

class ImageList;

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
  // `allocating`: the place the entry is being given, when it is being laid out.
  void FitChosen(Gtk::Allocation* allocating = nullptr);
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

}  // namespace fw
