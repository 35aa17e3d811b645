#include "framework/Edits.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include "framework/Accessible.h"
#include "framework/Buttons.h"
#include "framework/Dispatch.h"
#include "framework/Labels.h"
#include "framework/Style.h"
#include "framework/Text.h"
#include "framework/TextBuffer.h"

namespace fw {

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
    if (lower >= GDK_KEY_a && lower <= GDK_KEY_z) return lower - GDK_KEY_a + 1;
  }
  return gdk_keyval_to_unicode(event.keyval);
}

// ---------------------------------------------------------------- Edit

Edit::Edit() : Gtk::Entry(CreateUnboundedTextBuffer()) {
  OwnLooks(*this);
  // GTK gives an entry room for a default number of characters; here the layout decides.
  set_width_chars(1);
}

void Edit::SetCharCase(CharCase char_case) {
  char_case_ = char_case;
  SetText(get_text());
}

Glib::ustring Edit::Cased(const Glib::ustring& text) const {
  return char_case_ == CharCase::LowerSchemeAndHost ? LowerSchemeAndHost(text) : text;
}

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
  const auto at = std::min<Glib::ustring::size_type>(std::max(*position, 0), before.size());
  const Glib::ustring whole = Cased(before.substr(0, at) + text + before.substr(at));
  Gtk::Entry::on_insert_text(whole.substr(at, text.size()), position);
  Recase();
}

void Edit::on_delete_text(int start, int end) {
  Gtk::Entry::on_delete_text(start, end);
  if (char_case_ != CharCase::Normal && !recasing_) Recase();
}

// An edit can move where the host part ends ("site/Yol" loses its "/", "://"
// is typed into the middle): characters it brings into the host part are
// lowered in place, and the caret and selection stay where they were.
void Edit::Recase() {
  const Glib::ustring text = get_text();
  const Glib::ustring cased = Cased(text);
  if (text.raw() == cased.raw()) return;
  // Lowering maps one character to one, so both read alike but for the changed ones.
  const std::u32string was(text.begin(), text.end()), now(cased.begin(), cased.end());
  std::size_t first = 0, last = was.size();
  while (was[first] == now[first]) ++first;
  while (was[last - 1] == now[last - 1]) --last;
  int sel_start = 0, sel_end = 0;
  const bool selected = get_selection_bounds(sel_start, sel_end);
  const int caret = get_position();
  recasing_ = true;
  delete_text(static_cast<int>(first), static_cast<int>(last));
  int at = static_cast<int>(first);
  const Glib::ustring part = cased.substr(first, last - first);
  insert_text(part, static_cast<int>(part.bytes()), at);
  recasing_ = false;
  if (selected)
    select_region(sel_start, sel_end);
  else
    set_position(caret);
}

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

void Edit::SetSelStart(int start) {
  const int length = static_cast<int>(get_text().size());
  sel_start_ = std::clamp(start, 0, length);
  select_region(sel_start_, sel_start_);
  set_position(sel_start_);
}

void Edit::SetSelLength(int length) {
  const int text_length = static_cast<int>(get_text().size());
  const int start = std::clamp(SelStart(), 0, text_length);
  select_region(start, std::clamp(start + std::max(length, 0), 0, text_length));
}

Glib::ustring Edit::SelText() const {
  const int start = SelStart();
  return get_text().substr(start, SelLength());
}

void Edit::SetSelText(const Glib::ustring& text) {
  int position = SelStart();
  if (SelLength() > 0) delete_selection();
  const int caret = position + static_cast<int>(text.size());
  if (!text.empty()) insert_text(text, static_cast<int>(text.bytes()), position);
  set_position(caret);
}

void Edit::FocusAndSelectAll() {
  grab_focus_without_selecting();
  select_region(0, -1);
}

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

bool Edit::on_key_press_event(GdkEventKey* event) {
  char32_t key = KeyChar(*event);
  if (key != 0 && OnKeyPress) {
    Dispatch([&] { OnKeyPress(key); });
    if (key == 0) return true;
  }
  return Gtk::Entry::on_key_press_event(event);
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
  reorder(picture_renderer_, 0);
  changed_ = signal_changed().connect([this] {
    if (OnChange) Dispatch(OnChange);
  });
  // The closed chooser shows the chosen item's picture beside its caption, as
  // the open list does; typed text has none.
  signal_changed().connect([this] {
    const int index = get_active_row_number();
    Glib::RefPtr<Gdk::Pixbuf> picture;
    if (index >= 0) picture = (*store_->children()[index])[columns_.picture];
    if (picture)
      get_entry()->set_icon_from_pixbuf(picture, Gtk::ENTRY_ICON_PRIMARY);
    else
      get_entry()->unset_icon(Gtk::ENTRY_ICON_PRIMARY);
    FitChosen();
  });
  // The picture takes room from the caption: a chosen caption is drawn
  // smaller rather than cut (typed text keeps its size and scrolls).
  get_entry()->signal_size_allocate().connect([this](Gtk::Allocation& allocation) { FitChosen(&allocation); },
                                              /*after=*/true);
}

void ComboBoxEx::FitChosen(Gtk::Allocation* allocating) {
  Gtk::Entry& entry = *get_entry();
  if (get_active_row_number() < 0) {
    UnfitEntryText(entry);
    return;
  }
  // The caption is the item's own text; the picture only adorns it, so it
  // gives way where both cannot be whole.
  // Asked for the pixbuf of an icon already taken away, GTK complains.
  if (FitEntryText(entry) || entry.get_icon_storage_type(Gtk::ENTRY_ICON_PRIMARY) == Gtk::IMAGE_EMPTY) return;
  entry.unset_icon(Gtk::ENTRY_ICON_PRIMARY);
  if (!allocating) return;
  // GTK drops a new layout asked for while the entry is being laid out, so its
  // text area would keep the picture's room: the entry is laid out again in
  // the place it has now, and the caption fitted to the room it gains.
  GTK_WIDGET_GET_CLASS(entry.gobj())->size_allocate(GTK_WIDGET(entry.gobj()), allocating->gobj());
  FitEntryText(entry);
}

void ComboBoxEx::SetPrompt(const Glib::ustring& prompt) {
  get_entry()->set_placeholder_text(prompt);
}

void ComboBoxEx::AddItem(const Glib::ustring& caption, int image_index, int, int) {
  auto row = *store_->append();
  row[columns_.caption] = caption;
  row[columns_.image_index] = image_index;
  if (images_) row[columns_.picture] = images_->Get(image_index);
}

int ComboBoxEx::Count() const { return static_cast<int>(store_->children().size()); }

Glib::ustring ComboBoxEx::ItemCaption(int index) const {
  return (*store_->children()[index])[columns_.caption];
}

int ComboBoxEx::ItemImageIndex(int index) const {
  return (*store_->children()[index])[columns_.image_index];
}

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
    : Glib::ObjectBase("fwComboBox"), store_(Gtk::ListStore::create(columns_)), arrow_() {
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
  view_.set_enable_search(false);
  auto* column = Gtk::make_managed<Gtk::TreeViewColumn>();
  auto* cell = Gtk::make_managed<Gtk::CellRendererText>();
  column->pack_start(*cell, true);
  column->add_attribute(cell->property_text(), columns_.text);
  column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  view_.append_column(*column);
  // Rows of one height let the view lay out only what is on screen.
  view_.set_fixed_height_mode(true);
  view_.signal_row_activated().connect([this](const Gtk::TreePath& path, Gtk::TreeViewColumn*) {
    if (!path.empty()) Choose(path[0]);
  });
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll_.set_propagate_natural_height(true);
  scroll_.set_max_content_height(8 * 20);
  scroll_.add(view_);
  scroll_.show_all();
  popover_.add(scroll_);
  popover_.set_position(Gtk::POS_BOTTOM);
  // Tied to the control only once the wrapper owns it: given at construction,
  // the control's hold was the only one, and the wrapper let go of it too.
  popover_.set_relative_to(*this);
}

void ComboBox::AddItem(const Glib::ustring& text) { (*store_->append())[columns_.text] = text; }

Glib::ustring ComboBox::Item(int index) const {
  if (index < 0 || index >= Count()) throw Error("Liste dizini sınırların dışında");
  return (*store_->children()[index])[columns_.text];
}

Glib::ustring ComboBox::Text() const { return index_ < 0 ? Glib::ustring() : Item(index_); }

void ComboBox::Select(int index) {
  const int before = index_;
  index_ = (index >= 0 && index < Count()) ? index : -1;
  SetLabelText(label_, Text());
  if (index_ == before) return;
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  g_signal_emit_by_name(accessible, "selection-changed");
  g_signal_emit_by_name(accessible, "value-changed", static_cast<gdouble>(index_), Text().c_str());
}

void ComboBox::SetItemIndex(int index) { Select(index); }

void ComboBox::Choose(int index) {
  popover_.popdown();
  Select(index);
  if (OnChange) Dispatch(OnChange);
}

void ComboBox::DropDown() {
  const int width = get_allocated_width();
  scroll_.set_size_request(width > 1 ? width : -1, -1);
  popover_.popup();
  if (index_ >= 0) {
    Gtk::TreePath path;
    path.push_back(index_);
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
    if (index_ + 1 < Count()) Choose(index_ + 1);
    return true;
  }
  if (event->keyval == GDK_KEY_Up || event->keyval == GDK_KEY_KP_Up) {
    if (index_ > 0) Choose(index_ - 1);
    return true;
  }
  return Gtk::Button::on_key_press_event(event);
}

}  // namespace fw
