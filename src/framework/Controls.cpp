/*
 * Wraps GTK entries, buttons, choosers, containers, a status bar and a cell grid so that forms
 * deal in plain texts, indexes and std::function events. User input enters through the GTK
 * overrides and signal handlers, which let the base class act first where its state matters, then
 * pass the form's handler to Dispatch. Setters called from code take separate paths that block,
 * skip or directly run the same handler. Containers keep pixel rectangles and answer GTK's size,
 * allocation and drawing requests from them. Pages share one counter that silences show events
 * while a page is being destroyed.
 */
#include "framework/Controls.h"

#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gdkmm/general.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <string>

#include "framework/Dispatch.h"
#include "framework/Accessible.h"
#include "framework/Style.h"
#include "framework/Text.h"
#include "framework/TextBuffer.h"

namespace fw {

// Gives the character a key types, or 0 when the key types none; Edit skips OnKeyPress for a 0.
// The named keys are answered first, so the keypad's Enter and the main one both give 13, and
// Shift+Tab gives 9 as Tab does.
char32_t KeyChar(const GdkEventKey& event) {
  switch (event.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return 13;
    case GDK_KEY_BackSpace:
      return 8;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
      return 9;
    case GDK_KEY_Escape:
      return 27;
    default:
      break;
  }
  if (event.state & GDK_CONTROL_MASK) {
    // Control with a letter types the control character of that letter (Ctrl+M is 13).
    guint lower = gdk_keyval_to_lower(event.keyval);
    // The keyval is lowered first, so Ctrl+Shift+M gives 13 too: 'm' - 'a' + 1 = 12 + 1. Control
    // with a key that is no Latin letter falls through to its ordinary character.
    if (lower >= GDK_KEY_a && lower <= GDK_KEY_z) return lower - GDK_KEY_a + 1;
  }
  return gdk_keyval_to_unicode(event.keyval);
}

void SetLabelText(Gtk::Label& label, const Glib::ustring& text) {
  // The raw bytes are compared because ustring's own comparison follows the locale's collation,
  // which may call two different texts equal and leave the old one on screen.
  if (label.get_text().raw() != text.raw()) label.set_text(text);
}

// ---------------------------------------------------------------- Edit

Edit::Edit() : Gtk::Entry(CreateUnboundedTextBuffer()) {
  OwnLooks(*this);
  // GTK gives an entry room for a default number of characters; here the layout decides.
  set_width_chars(1);
}

// Setting the text to itself passes it through the new casing. A text that already fits is left
// untouched by SetText, so no change is signalled for it.
void Edit::SetCharCase(CharCase char_case) {
  char_case_ = char_case;
  SetText(get_text());
}

Glib::ustring Edit::Cased(const Glib::ustring& text) const {
  return char_case_ == CharCase::LowerSchemeAndHost ? LowerSchemeAndHost(text) : text;
}

// The comparison is made with the cased text, not the one passed in: a text that differs from what
// stands only in letters the casing lowers is no change.
void Edit::SetText(const Glib::ustring& text) {
  const Glib::ustring shown = Cased(text);
  if (get_text().raw() == shown.raw()) return;
  set_text(shown);
  sel_start_ = 0;
}

void Edit::on_insert_text(const Glib::ustring& text, int* position) {
  // Typed, pasted and set by code: every path into the text passes here. The
  // new characters are cased as they will stand in the whole text.
  if (char_case_ == CharCase::Normal || recasing_) return Gtk::Entry::on_insert_text(text, position);
  const Glib::ustring before = get_text();
  // The position is held within the text, since substr throws on a start past the end.
  const auto at = std::min<Glib::ustring::size_type>(std::max(*position, 0), before.size());
  // Casing depends on where the characters land, so it is worked out on the whole text as it will
  // be and the new part cut out again. This relies on casing keeping the number of characters: two
  // characters inserted at 7 are found again at 7 and 8.
  const Glib::ustring whole = Cased(before.substr(0, at) + text + before.substr(at));
  Gtk::Entry::on_insert_text(whole.substr(at, text.size()), position);
  // The insertion can also change which of the older characters belong to the host, and those are
  // not covered by the part just inserted.
  Recase();
}

void Edit::on_delete_text(int start, int end) {
  Gtk::Entry::on_delete_text(start, end);
  // Recase deletes and inserts through these same two overrides; without the recasing_ test its
  // own deletion would start another Recase on a half-edited text.
  if (char_case_ != CharCase::Normal && !recasing_) Recase();
}

// An edit can move where the host part ends ("site/Yol" loses its "/", "://"
// is typed into the middle): characters it brings into the host part are
// lowered in place, and the caret and selection stay where they were.
void Edit::Recase() {
  const Glib::ustring text = get_text();
  const Glib::ustring cased = Cased(text);
  // The two loops below have no bounds of their own. They stop because the texts are known here to
  // differ in at least one character, so this return must stay ahead of them.
  if (text.raw() == cased.raw()) return;
  // Lowering maps one character to one, so both read alike but for the changed ones.
  const std::u32string was(text.begin(), text.end()), now(cased.begin(), cased.end());
  // Narrows the edit to the span from the first changed character to the last. "siteYol" against
  // "siteyol" gives first = 4 and last = 5, so a single character is replaced.
  std::size_t first = 0, last = was.size();
  while (was[first] == now[first]) ++first;
  while (was[last - 1] == now[last - 1]) --last;
  // Read before the edit, because deleting and inserting move the caret and drop the selection.
  // The offsets stay valid afterwards, as the text keeps its length.
  int sel_start = 0, sel_end = 0;
  const bool selected = get_selection_bounds(sel_start, sel_end);
  const int caret = get_position();
  recasing_ = true;
  delete_text(static_cast<int>(first), static_cast<int>(last));
  int at = static_cast<int>(first);
  const Glib::ustring part = cased.substr(first, last - first);
  // insert_text takes its length in bytes but its position in characters; a letter such as "ı" is
  // one character and two bytes.
  insert_text(part, static_cast<int>(part.bytes()), at);
  recasing_ = false;
  if (selected)
    select_region(sel_start, sel_end);
  else
    set_position(caret);
}

// Without a selection the caret counts as the start, so a caller can use the result as an
// insertion point either way.
int Edit::SelStart() const {
  int start = 0, end = 0;
  if (const_cast<Edit*>(this)->get_selection_bounds(start, end)) return std::min(start, end);
  return const_cast<Edit*>(this)->get_position();
}

int Edit::SelLength() const {
  int start = 0, end = 0;
  if (const_cast<Edit*>(this)->get_selection_bounds(start, end)) return std::abs(end - start);
  return 0;
}

// Drops any selection and puts the caret at the start, held within the text: 50 in a text of ten
// characters becomes 10. Set the start before the length, since SetSelLength measures from
// wherever SelStart then is.
void Edit::SetSelStart(int start) {
  const int length = static_cast<int>(get_text().size());
  sel_start_ = std::clamp(start, 0, length);
  select_region(sel_start_, sel_start_);
  set_position(sel_start_);
}

void Edit::SetSelLength(int length) {
  const int text_length = static_cast<int>(get_text().size());
  const int start = std::clamp(SelStart(), 0, text_length);
  // The end is held to the text and a negative length selects nothing. With five characters and a
  // start of 3, a length of 9 selects 3 to 5.
  select_region(start, std::clamp(start + std::max(length, 0), 0, text_length));
}

Glib::ustring Edit::SelText() const {
  const int start = SelStart();
  return get_text().substr(start, SelLength());
}

// Replaces the selection, or inserts at the caret when there is none, and leaves the caret behind
// the new text. With "cd" selected in "abcdef", "XYZ" gives "abXYZef" and a caret at 2 + 3 = 5.
void Edit::SetSelText(const Glib::ustring& text) {
  int position = SelStart();
  if (SelLength() > 0) delete_selection();
  // Worked out before the insertion, which changes position itself. It counts characters, while
  // the call below needs bytes.
  const int caret = position + static_cast<int>(text.size());
  if (!text.empty()) insert_text(text, static_cast<int>(text.bytes()), position);
  set_position(caret);
}

void Edit::FocusAndSelectAll() {
  // A plain focus grab may select the text or not, depending on the desktop's settings; here the
  // selection is made explicitly, with -1 standing for the end of the text.
  grab_focus_without_selecting();
  select_region(0, -1);
}

// Only notes what happened; the handlers run on release. GDK sends a double click as press,
// release, press, double press, release, so the first release runs OnClick and the second
// OnDblClick, once each.
bool Edit::on_button_press_event(GdkEventButton* event) {
  const bool handled = Gtk::Entry::on_button_press_event(event);
  if (event->button == 1) {
    if (event->type == GDK_BUTTON_PRESS) pressed_ = true;
    if (event->type == GDK_2BUTTON_PRESS) {
      // The second press of a double click is no click of its own.
      pressed_ = false;
      double_clicked_ = true;
    }
  }
  return handled;
}

bool Edit::on_button_release_event(GdkEventButton* event) {
  const bool handled = Gtk::Entry::on_button_release_event(event);
  if (event->button != 1) return handled;
  if (pressed_) {
    // Cleared before the handler runs, so that a handler which opens a dialog and lets further
    // events in does not find this press still pending.
    pressed_ = false;
    if (OnClick) Dispatch(OnClick);
  }
  if (double_clicked_) {
    // Once the entry has ended its own gesture (which may move the caret on
    // release), so that what the handler selects stays selected.
    double_clicked_ = false;
    if (OnDblClick) Dispatch(OnDblClick);
  }
  return handled;
}

// The form's handler sees the key before the entry does and swallows it by setting it to 0. Any
// other value it writes has no effect on the typing, because the entry is given the original
// event.
bool Edit::on_key_press_event(GdkEventKey* event) {
  char32_t key = KeyChar(*event);
  if (key != 0 && OnKeyPress) {
    Dispatch([&] { OnKeyPress(key); });
    if (key == 0) return true;
  }
  return Gtk::Entry::on_key_press_event(event);
}

// ---------------------------------------------------------------- RadioButton

namespace {
// A control keeps its size when placed: a caption that does not fit ends in
// an ellipsis rather than asking for more room than the control has.
void CutCaption(Gtk::Bin& control) {
  // A button made with a text has a label as its child; one without a label is left as it is.
  if (auto* label = dynamic_cast<Gtk::Label*>(control.get_child())) label->set_ellipsize(Pango::ELLIPSIZE_END);
}
}  // namespace

RadioButton::RadioButton(Gtk::RadioButton::Group& group, const Glib::ustring& caption)
    : Gtk::RadioButton(group, caption) {
  OwnLooks(*this);
  CutCaption(*this);
  signal_toggled().connect(sigc::mem_fun(*this, &RadioButton::Toggled));
}

RadioButton::RadioButton(const Glib::ustring& caption) : Gtk::RadioButton(caption) {
  OwnLooks(*this);
  CutCaption(*this);
  signal_toggled().connect(sigc::mem_fun(*this, &RadioButton::Toggled));
}

// GTK signals both the button that goes off and the one that comes on, so the one going off is
// ignored and a change of choice runs a single handler.
void RadioButton::Toggled() {
  if (!get_active() || !OnClick) return;
  if (!from_code_) {
    Dispatch(OnClick);
    return;
  }
  // Here the handler runs inside GTK's signal emission, and an exception must not unwind through
  // those C frames. It is kept in code_error_ until Check is back in C++ code.
  try {
    OnClick();
  } catch (...) {
    code_error_ = std::current_exception();
  }
}

// Selects from code and runs OnClick directly, not through Dispatch, so that its error reaches the
// caller of Check. A button already active runs nothing.
void RadioButton::Check() {
  if (get_active()) return;
  from_code_ = true;
  code_error_ = nullptr;
  set_active(true);
  from_code_ = false;
  // The exchange empties code_error_ before throwing, so the error is not held on after it has
  // been delivered.
  if (code_error_) std::rethrow_exception(std::exchange(code_error_, nullptr));
}

// ---------------------------------------------------------------- ImageList

void ImageList::Add(const Glib::RefPtr<Gdk::Pixbuf>& picture) { pictures_.push_back(picture); }

Glib::RefPtr<Gdk::Pixbuf> ImageList::Get(int index) const {
  // An index outside the list gives an empty picture, not an error, so an item may carry -1 to
  // show none.
  if (index < 0 || index >= Count()) return {};
  return pictures_[index];
}

// ---------------------------------------------------------------- ComboBoxEx

ComboBoxEx::ComboBoxEx() : Gtk::ComboBox(true) {
  OwnLooks(*this);
  store_ = Gtk::ListStore::create(columns_);
  set_model(store_);
  set_entry_text_column(columns_.caption);
  get_entry()->set_width_chars(1);
  pack_start(picture_renderer_, false);
  add_attribute(picture_renderer_.property_pixbuf(), columns_.picture);
  // Setting the text column has already packed a text renderer; this moves the picture in front of
  // it.
  reorder(picture_renderer_, 0);
  // GTK also signals a change while the user types into the entry, so OnChange covers typing as
  // well as choosing. The connection is kept because SetItemIndex has to block it.
  changed_ = signal_changed().connect([this] {
    if (OnChange) Dispatch(OnChange);
  });
}

void ComboBoxEx::SetPrompt(const Glib::ustring& prompt) {
  get_entry()->set_placeholder_text(prompt);
}

void ComboBoxEx::AddItem(const Glib::ustring& caption, int image_index, int, int) {
  auto row = *store_->append();
  row[columns_.caption] = caption;
  row[columns_.image_index] = image_index;
  // The picture is looked up once, as the row is added, so the image list has to be in place and
  // filled before the items that use it.
  if (images_) row[columns_.picture] = images_->Get(image_index);
}

int ComboBoxEx::Count() const { return static_cast<int>(store_->children().size()); }

// The index must lie between 0 and Count() - 1; unlike ComboBox::Item, this does not test it.
Glib::ustring ComboBoxEx::ItemCaption(int index) const {
  return (*store_->children()[index])[columns_.caption];
}

int ComboBoxEx::ItemImageIndex(int index) const {
  return (*store_->children()[index])[columns_.image_index];
}

// Both the new active row and the cleared entry text signal a change, so the handler stays blocked
// over the two together. A negative index leaves no item chosen.
void ComboBoxEx::SetItemIndex(int index) {
  changed_.block();
  set_active(index);
  // GTK keeps the last item's text in the entry, which would hide the prompt.
  if (index < 0) get_entry()->set_text("");
  changed_.unblock();
}

Glib::ustring ComboBoxEx::Text() const { return const_cast<ComboBoxEx*>(this)->get_entry()->get_text(); }

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox()
    : Glib::ObjectBase("fwComboBox"), store_(Gtk::ListStore::create(columns_)), arrow_(), popover_(*this) {
  // A type of its own, so that only this control reads as a combo box.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), ListChooserAccessibleType());
  OwnLooks(*this);
  OwnLooks(view_);
  label_.set_xalign(0);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  arrow_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  box_.pack_start(label_, true, true);
  box_.pack_end(arrow_, false, false);
  add(box_);
  box_.show_all();

  view_.set_model(store_);
  view_.set_headers_visible(false);
  view_.set_activate_on_single_click(true);
  // The view's search would otherwise take typed letters and open a box of its own over the list.
  view_.set_enable_search(false);
  auto* column = Gtk::make_managed<Gtk::TreeViewColumn>();
  auto* cell = Gtk::make_managed<Gtk::CellRendererText>();
  column->pack_start(*cell, true);
  column->add_attribute(cell->property_text(), columns_.text);
  // Fixed height mode accepts only columns of fixed sizing, so this has to be set before the mode
  // is turned on.
  column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  view_.append_column(*column);
  // Rows of one height let the view lay out only what is on screen.
  view_.set_fixed_height_mode(true);
  view_.signal_row_activated().connect([this](const Gtk::TreePath& path, Gtk::TreeViewColumn*) {
    // The list is flat, so the first number of the path is the item's index.
    if (!path.empty()) Choose(path[0]);
  });
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The list grows with its rows up to 160 pixels and scrolls beyond that.
  scroll_.set_propagate_natural_height(true);
  scroll_.set_max_content_height(8 * 20);
  scroll_.add(view_);
  scroll_.show_all();
  popover_.add(scroll_);
  popover_.set_position(Gtk::POS_BOTTOM);
}

void ComboBox::AddItem(const Glib::ustring& text) { (*store_->append())[columns_.text] = text; }

Glib::ustring ComboBox::Item(int index) const {
  if (index < 0 || index >= Count()) throw Error("Liste dizini sınırların dışında");
  return (*store_->children()[index])[columns_.text];
}

// Index -1 means nothing chosen and reads as an empty text; it must not reach Item, which throws
// for it.
Glib::ustring ComboBox::Text() const { return index_ < 0 ? Glib::ustring() : Item(index_); }

// The common path of a choice by code and by the user, without OnChange. An index outside the list
// clears the choice: with three items, 7 becomes -1 and the label goes empty.
void ComboBox::Select(int index) {
  const int before = index_;
  index_ = (index >= 0 && index < Count()) ? index : -1;
  SetLabelText(label_, Text());
  // The label is refreshed even for the same index, but assistive technology is told only of a
  // real change. index_ is already the new one here, so the signal carries the new text.
  if (index_ == before) return;
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  g_signal_emit_by_name(accessible, "selection-changed");
  g_signal_emit_by_name(accessible, "value-changed", static_cast<gdouble>(index_), Text().c_str());
}

void ComboBox::SetItemIndex(int index) { Select(index); }

// The user's choice, from the list or the arrow keys. OnChange runs after the new item stands, and
// also when the user picks the item already chosen.
void ComboBox::Choose(int index) {
  popover_.popdown();
  Select(index);
  if (OnChange) Dispatch(OnChange);
}

void ComboBox::DropDown() {
  const int width = get_allocated_width();
  // A widget not yet laid out reports a width of 1; the list then takes its own width instead of
  // shrinking to that.
  scroll_.set_size_request(width > 1 ? width : -1, -1);
  popover_.popup();
  if (index_ >= 0) {
    Gtk::TreePath path;
    path.push_back(index_);
    // Moving the cursor does not activate the row, so opening the list raises no change.
    view_.set_cursor(path);
    view_.scroll_to_row(path);
  }
  view_.grab_focus();
}

void ComboBox::on_clicked() {
  Gtk::Button::on_clicked();
  if (Count() > 0) DropDown();
}

bool ComboBox::on_key_press_event(GdkEventKey* event) {
  // Up and Down step through the items without opening the list.
  if (event->keyval == GDK_KEY_Down || event->keyval == GDK_KEY_KP_Down) {
    // With nothing chosen index_ is -1, so Down takes the first item. At either end the key is
    // still consumed, which keeps GTK from moving the focus to a neighbouring control.
    if (index_ + 1 < Count()) Choose(index_ + 1);
    return true;
  }
  if (event->keyval == GDK_KEY_Up || event->keyval == GDK_KEY_KP_Up) {
    if (index_ > 0) Choose(index_ - 1);
    return true;
  }
  return Gtk::Button::on_key_press_event(event);
}

// ---------------------------------------------------------------- Glyph and buttons

void Glyph::SetPicture(const Glib::RefPtr<Gdk::Pixbuf>& picture) {
  picture_ = picture;
  // A theme name still waiting would replace this picture at the next draw.
  theme_name_.clear();
  queue_draw();
}

// Only notes the name; the icon is loaded when the glyph is first drawn or asked whether it has a
// picture.
void Glyph::SetThemePicture(const Glib::ustring& icon_name, int size) {
  picture_.reset();
  theme_name_ = icon_name;
  theme_size_ = size;
  queue_draw();
}

void Glyph::LoadThemePicture() const {
  if (theme_name_.empty()) return;
  picture_ = ThemePicture(theme_name_, theme_size_);
  // Cleared even when no icon was found, so that a missing one is not looked up again at every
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
  // Shrinks a picture that is too large, keeping its proportions, and never enlarges one. A 32 by
  // 32 picture in 16 by 24 gets the scale 0.5 and is moved down by (24 - 16) / 2 = 4 to stand in
  // the middle.
  const double scale = std::min({1.0, width / pw, height / ph});
  cr->translate((width - pw * scale) / 2, (height - ph * scale) / 2);
  cr->scale(scale, scale);
  Gdk::Cairo::set_source_pixbuf(cr, picture_, 0, 0);
  cr->paint();
  return true;
}

Glib::RefPtr<Gdk::Pixbuf> ThemePicture(const Glib::ustring& icon_name, int size) {
  auto theme = Gtk::IconTheme::get_default();
  auto info = theme->lookup_icon(icon_name, size, Gtk::ICON_LOOKUP_FORCE_SIZE);
  // An icon the theme does not have gives an empty picture, which Glyph draws as nothing.
  if (!info) return {};
  try {
    return info.load_icon();
  } catch (const Glib::Error&) {
    return {};  // A broken theme file leaves the button without its picture.
  }
}

BitBtn::BitBtn(const Glib::ustring& caption) : Glib::ObjectBase("fwBitBtn"), caption_(caption) {
  // The accessible type belongs to the whole widget class. The type name given to ObjectBase makes
  // a class for this control alone, so plain GTK buttons keep theirs.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), ButtonAccessibleType());
  OwnLooks(*this);
  caption_.set_ellipsize(Pango::ELLIPSIZE_END);
  add(box_);
  // Without a caption the glyph has the whole button and is centred in it; with one it gets a
  // strip 16 pixels wide and the caption takes the rest.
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

// Runs the handler as a direct call: no GTK signal is raised, and an error goes to the caller
// rather than to Dispatch as in on_clicked.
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
  CutCaption(*this);
  set_can_focus(false);
  set_focus_on_click(false);
  if (flat) set_relief(Gtk::RELIEF_NONE);
}

void SpeedButton::SetTabStop(bool tab_stop) {
  set_can_focus(tab_stop);
  // Even when Tab can reach the button, a click leaves the focus in the control where the user was
  // working.
  set_focus_on_click(false);
}

void SpeedButton::Click() {
  if (OnClick) OnClick();
}

void SpeedButton::on_clicked() {
  Gtk::Button::on_clicked();
  if (OnClick) Dispatch(OnClick);
}

// ---------------------------------------------------------------- Panel, pages

namespace {
Gtk::ShadowType Shadow(Panel::Bevel bevel) {
  switch (bevel) {
    case Panel::Bevel::Raised:
      return Gtk::SHADOW_OUT;
    case Panel::Bevel::Lowered:
      return Gtk::SHADOW_IN;
    case Panel::Bevel::None:
      break;
  }
  return Gtk::SHADOW_NONE;
}
}  // namespace

// The rectangle is stored in GTK itself, the size as the child's size request and the corner as
// its position in the Fixed; Rectangle reads both back. Changing a child's size request later
// therefore resizes its place.
void Placement::Place(Gtk::Widget& child, int left, int top, int width, int height) {
  child.set_size_request(width, height);
  put(child, left, top);
}

Gdk::Rectangle Placement::Rectangle(const Gtk::Widget& child) const {
  if (!child.get_visible()) return {};
  int left = 0, top = 0, width = -1, height = -1;
  gtk_container_child_get(const_cast<GtkContainer*>(GTK_CONTAINER(gobj())), const_cast<GtkWidget*>(child.gobj()),
                          "x", &left, "y", &top, nullptr);
  child.get_size_request(width, height);
  if (width < 0 || height < 0) {
    // Put in without a size: the child's own.
    Gtk::Requisition minimum, natural;
    child.get_preferred_size(minimum, natural);
    // Each side is filled in separately, so a child with only a width set keeps it and takes its
    // natural height.
    if (width < 0) width = natural.width;
    if (height < 0) height = natural.height;
  }
  return {left, top, width, height};
}

void Placement::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  for (const Gtk::Widget* child : get_children()) {
    const Gdk::Rectangle place = Rectangle(*child);
    // The container needs to reach the furthest right edge: children at 10 with width 80 and at 60
    // with width 50 ask for 110. Hidden children count as 0, and an empty container asks for
    // nothing.
    minimum = std::max(minimum, place.get_x() + place.get_width());
  }
  natural = minimum;
}

void Placement::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  for (const Gtk::Widget* child : get_children()) {
    const Gdk::Rectangle place = Rectangle(*child);
    minimum = std::max(minimum, place.get_y() + place.get_height());
  }
  natural = minimum;
}

// Does the whole allocation itself in place of the Fixed's own, which would give each child at
// least the size its content asks for.
void Placement::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  for (Gtk::Widget* child : get_children()) {
    if (!child->get_visible()) continue;
    // GTK expects a child's size to have been asked before it is given one.
    Gtk::Requisition minimum, natural;
    child->get_preferred_size(minimum, natural);
    const Gdk::Rectangle place = Rectangle(*child);
    // A Fixed has no window of its own by default, so children are allocated in the parent's
    // coordinates: in a container at 100, 50 a child at 10, 5 goes to 110, 55. Drawing below needs
    // no such offset, as the context already starts at the container's corner.
    Gtk::Allocation given(allocation.get_x() + place.get_x(), allocation.get_y() + place.get_y(), place.get_width(),
                          place.get_height());
    child->size_allocate(given);
  }
}

bool Placement::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  for (Gtk::Widget* child : get_children()) {
    if (!child->get_visible()) continue;
    const Gdk::Rectangle place = Rectangle(*child);
    // A clip can only be narrowed, so without save and restore each child would be cut to the
    // previous child's rectangle as well.
    cr->save();
    cr->rectangle(place.get_x(), place.get_y(), place.get_width(), place.get_height());
    cr->clip();
    propagate_draw(*child, cr);
    cr->restore();
  }
  return false;
}

Panel::Panel(Bevel bevel) {
  set_shadow_type(Shadow(bevel));
  add(fixed_);
  fixed_.show();
}

void Panel::Place(Gtk::Widget& child, int left, int top, int width, int height) {
  fixed_.Place(child, left, top, width, height);
}

void Panel::Fill(Gtk::Widget& child) {
  // A frame holds one child, so fixed_ has to leave first. Children placed in it go out of sight
  // with it: a panel is used either with Place or with Fill.
  remove();
  add(child);
}

void Panel::SetTabOrder(const std::vector<Gtk::Widget*>& order) {
  std::vector<Gtk::Widget*> chain(order);
  // The chain is set on fixed_, the direct parent of the placed children, so it has no bearing on
  // a child given to Fill.
  fixed_.set_focus_chain(chain);
}

Layers::Layers() {
  // The overlay would give a child its natural size, which is its text's.
  signal_get_child_position().connect([this](Gtk::Widget* child, Gdk::Rectangle& place) {
    for (const auto& [widget, rectangle] : placed_)
      if (widget == child) {
        place = rectangle;
        return true;
      }
    // Any other child is left to the overlay's own placing. The handler is connected ahead of the
    // default one, and returning true above keeps that one from running.
    return false;
  }, /*after=*/false);
}

void Layers::Place(Gtk::Widget& child, int left, int top, int width, int height) {
  child.set_size_request(width, height);
  // Noted before the child is added, so its rectangle is there when the overlay first asks. The
  // pointer is only compared, never followed, and gives no ownership.
  placed_.emplace_back(&child, Gdk::Rectangle(left, top, width, height));
  add_overlay(child);
}

namespace {
// Counts the page destructors now running. It is shared by all pages, because the page that
// suffers the unwanted show event is a different one from the page leaving; a count rather than a
// flag lets destructors nest.
int pages_leaving = 0;
}  // namespace

TabSheet::TabSheet(const Glib::ustring& caption)
    : caption_(caption), label_(caption) {
  OwnLooks(label_);
  label_.show();
  signal_map().connect([this] {
    // The flag covers one map only: it is cleared here, so the next time the page appears its
    // event runs as usual.
    if (!shown_with_form_) RunShowEvent();
    shown_with_form_ = false;
  });
}

void TabSheet::RunShowEvent() {
  if (OnShow && pages_leaving == 0) Dispatch(OnShow);
}

void TabSheet::ShowWithForm() {
  // Set before the handler runs, so that a map caused by the handler itself does not run the event
  // a second time.
  shown_with_form_ = true;
  RunShowEvent();
}

TabSheet::~TabSheet() {
  // Leave the page control while the tab label still stands: GTK warns when
  // a page's label goes before the page. A notebook on the screen that loses
  // its current page shows another, whose show event must not run on a form
  // that is half destroyed.
  ++pages_leaving;
  // A page never added to a notebook, or already taken out, has nothing to leave.
  if (auto* pages = dynamic_cast<Gtk::Notebook*>(get_parent())) {
    // An assistive technology that listens asks a leaving page for its name,
    // which GTK reads from the tab the page has just lost, with an assertion
    // for every page; without tabs it does not look. Pages leave only when
    // their form goes, so nobody sees the tabs go first.
    pages->set_show_tabs(false);
    pages->remove_page(*this);
  }
  --pages_leaving;
}

void TabSheet::SetCaption(const Glib::ustring& caption) {
  if (caption.raw() == caption_.raw()) return;
  caption_ = caption;
  label_.set_text(caption);
  NameTab();
}

void TabSheet::NameTab() {
  auto* pages = dynamic_cast<Gtk::Notebook*>(get_parent());
  // Outside a notebook there is no tab to name yet; AddPage names the page once it is in.
  if (!pages) return;
  // The tab reads its label unless it has a name of its own; an empty label
  // would leave a screen reader with nothing to say.
  AtkObject* list = gtk_widget_get_accessible(GTK_WIDGET(pages->gobj()));
  // Returns a new reference, or null when there is no accessible for the tab, so each path past
  // the test has to end in the unref below.
  AtkObject* tab = atk_object_ref_accessible_child(list, pages->page_num(*this));
  if (!tab) return;
  // Page numbers count from 0 and are spoken from 1: a page titled "Genel", second of three, is
  // named "Genel, sekme 2 / 3".
  const Glib::ustring place = ", sekme " + std::to_string(pages->page_num(*this) + 1) + " / " +
                              std::to_string(pages->get_n_pages());
  atk_object_set_name(tab, ((caption_.empty() ? untitled_name_ : caption_) + place).c_str());
  g_object_unref(tab);
}

PageControl::PageControl() {
  get_style_context()->add_class("fw-pages");
  set_scrollable(false);
  set_show_border(false);
}

void PageControl::AddPage(TabSheet& page) {
  append_page(page, page.TabLabel());
  page.show();
  // Every tab's place among the tabs has a new total.
  for (Gtk::Widget* child : get_children())
    if (auto* sheet = dynamic_cast<TabSheet*>(child)) sheet->NameTab();
}

void PageControl::SelectNextPage(int step) {
  const int count = get_n_pages();
  if (count == 0) return;
  // The remainder of a negative number is negative in C++, hence the added count. From page 0 of
  // 4, a step of -1 gives (-1 + 4) % 4 = 3; from page 3, a step of 1 gives 0. With no pages the
  // division would be by zero, so that case returns above.
  SetActivePageIndex(((get_current_page() + step) % count + count) % count);
}

bool PageControl::on_key_press_event(GdkEventKey* event) {
  const bool control = (event->state & gtk_accelerator_get_default_mod_mask()) & GDK_CONTROL_MASK;
  switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_Page_Up:
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Up:
    case GDK_KEY_KP_Page_Down:
      // False leaves the key unhandled, so GTK passes it on to the widgets above; without Control
      // these keys keep the notebook's usual meaning.
      if (control) return false;
      break;
    default:
      break;
  }
  return Gtk::Notebook::on_key_press_event(event);
}

// ---------------------------------------------------------------- StatusBar, StringGrid

StatusBar::StatusBar(const std::vector<PanelSpec>& panels) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  get_style_context()->add_class("fw-statusbar");
  OwnLooks(*this);
  for (size_t i = 0; i < panels.size(); ++i) {
    auto frame = std::make_unique<Gtk::Frame>();
    auto label = std::make_unique<Gtk::Label>();
    frame->set_shadow_type(Shadow(panels[i].bevel));
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    frame->add(*label);
    // The last panel takes all the width left over and its given width is not used; the others
    // keep theirs.
    const bool last = i + 1 == panels.size();
    if (!last) {
      frame->set_size_request(panels[i].width, -1);
      // A long text would otherwise widen the panel beyond its width.
      label->set_max_width_chars(1);
    }
    pack_start(*frame, last, last);
    frame->show_all();
    // The bar owns its frames and labels in two vectors filled together, so a panel's index finds
    // its label directly.
    frames_.push_back(std::move(frame));
    labels_.push_back(std::move(label));
  }
}

// An index without a panel throws std::out_of_range, here and in SetPanelText.
Glib::ustring StatusBar::PanelText(int index) const { return labels_.at(index)->get_text(); }

void StatusBar::SetPanelText(int index, const Glib::ustring& text) {
  SetLabelText(*labels_.at(index), text);
}

StringGrid::StringGrid(int cols, int rows, int col_width, int row_height) : cols_(cols), rows_(rows) {
  OwnLooks(*this);
  // Cells are created row by row, the order At counts on: in a grid of three columns, column 2 of
  // row 1 is cell 1 * 3 + 2 = 5.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      auto cell = std::make_unique<Gtk::Label>();
      cell->set_size_request(col_width, row_height);
      attach(*cell, c, r);
      cells_.push_back(std::move(cell));
    }
}

Gtk::Label& StringGrid::At(int col, int row) const {
  // The column is tested by itself, because one too large would still compute to an existing cell,
  // in the next row.
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_) throw Error("Tablo dizini sınırların dışında");
  return *cells_[row * cols_ + col];
}

Glib::ustring StringGrid::Cell(int col, int row) const { return At(col, row).get_text(); }

void StringGrid::SetCell(int col, int row, const Glib::ustring& text) {
  Gtk::Label& cell = At(col, row);
  // A text that SameText takes as equal leaves the cell as it is and raises no change. Otherwise
  // OnChange is called directly, so its error reaches the caller, with the new text already in the
  // cell.
  if (SameText(cell.get_text(), text)) return;
  cell.set_text(text);
  if (OnChange) OnChange();
}

}  // namespace fw
