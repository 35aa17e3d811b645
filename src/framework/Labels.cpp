#include "framework/Labels.h"

#include <atk/atk.h>
#include <gtkmm/stylecontext.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/Style.h"
#include "framework/Text.h"

namespace fw {

void SetLabelText(Gtk::Label& label, const Glib::ustring& text) {
  if (label.get_text().raw() != text.raw()) label.set_text(text);
}

namespace {

// The label's own font, as its style gives it, without what a fit added.
Pango::FontDescription StyleFont(Gtk::Label& label) {
  return label.get_style_context()->get_font(label.get_style_context()->get_state());
}

// The width of `text` in `font` at `size` (Pango units, points or pixels as the font's own size is).
int TextWidth(Gtk::Label& label, Pango::FontDescription font, int size) {
  if (font.get_size_is_absolute())
    font.set_absolute_size(size);
  else
    font.set_size(size);
  Glib::RefPtr<Pango::Layout> layout = label.create_pango_layout(label.get_text());
  layout->set_font_description(font);
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  return width;
}

// The size a fit set, if it set one.
std::optional<int> FittedSize(Gtk::Label& label) {
  PangoAttrList* attributes = gtk_label_get_attributes(label.gobj());
  if (!attributes) return std::nullopt;
  PangoAttrIterator* it = pango_attr_list_get_iterator(attributes);
  std::optional<int> size;
  for (PangoAttrType type : {PANGO_ATTR_SIZE, PANGO_ATTR_ABSOLUTE_SIZE})
    if (PangoAttribute* attribute = pango_attr_iterator_get(it, type)) size = reinterpret_cast<PangoAttrSize*>(attribute)->size;
  pango_attr_iterator_destroy(it);
  return size;
}

void Fit(Gtk::Label& label, int width) {
  const Pango::FontDescription font = StyleFont(label);
  const int own = font.get_size();
  int size = own;
  if (own > 0 && width > 0 && TextWidth(label, font, own) > width) {
    // Points or pixels: the floor is 7 pt either way, at the screen's resolution.
    const double dpi = label.get_screen()->get_resolution();
    const double points_per_unit = font.get_size_is_absolute() ? 72.0 / (dpi > 0 ? dpi : 96.0) : 1.0;
    const int floor = static_cast<int>(std::ceil(kSmallestTextPoints * PANGO_SCALE / points_per_unit));
    const int step = std::max(1, PANGO_SCALE / 4);
    size = std::max(floor, own * width / std::max(1, TextWidth(label, font, own)));
    // Glyph widths do not scale exactly with the size: step down until it fits.
    while (size > floor && TextWidth(label, font, size) > width) size = std::max(floor, size - step);
  }
  if (FittedSize(label).value_or(own) == size) return;
  if (size == own) {
    gtk_label_set_attributes(label.gobj(), nullptr);
    return;
  }
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, font.get_size_is_absolute() ? pango_attr_size_new_absolute(size)
                                                                 : pango_attr_size_new(size));
  gtk_label_set_attributes(label.gobj(), attributes);
  pango_attr_list_unref(attributes);
}

}  // namespace

void FitText(Gtk::Label& label) {
  // The ellipsis keeps the label's smallest width small, so that its text
  // asks no room of the control's placed rectangle; the fit keeps the text
  // whole within it, so that no ellipsis is ever drawn.
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  label.signal_size_allocate().connect(
      [&label](Gtk::Allocation& allocation) {
        const Gtk::Border padding = label.get_style_context()->get_padding(label.get_style_context()->get_state());
        Fit(label, allocation.get_width() - padding.get_left() - padding.get_right() - label.property_xpad() * 2);
      },
      /*after=*/true);
}

double TextPoints(Gtk::Label& label) {
  const Pango::FontDescription font = StyleFont(label);
  const int size = FittedSize(label).value_or(font.get_size());
  const double dpi = label.get_screen()->get_resolution();
  const double unit = font.get_size_is_absolute() ? 72.0 / (dpi > 0 ? dpi : 96.0) : 1.0;
  return size * unit / PANGO_SCALE;
}

// ---------------------------------------------------------------- StatusBar, StringGrid

StatusBar::StatusBar(const std::vector<PanelSpec>& panels) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  get_style_context()->add_class("fw-statusbar");
  OwnLooks(*this);
  for (size_t i = 0; i < panels.size(); ++i) {
    auto frame = std::make_unique<Gtk::Frame>();
    auto label = std::make_unique<Gtk::Label>();
    frame->set_shadow_type(BevelShadow(panels[i].bevel));
    label->set_xalign(0);
    label->set_ellipsize(panels[i].keeps_end ? Pango::ELLIPSIZE_MIDDLE : Pango::ELLIPSIZE_END);
    frame->add(*label);
    const bool last = i + 1 == panels.size();
    if (!last) {
      frame->set_size_request(panels[i].width, -1);
      // A long text would otherwise widen the panel beyond its width.
      label->set_max_width_chars(1);
    }
    pack_start(*frame, last, last);
    frame->show_all();
    frames_.push_back(std::move(frame));
    labels_.push_back(std::move(label));
  }
  atk_object_set_role(gtk_widget_get_accessible(GTK_WIDGET(gobj())), ATK_ROLE_STATUSBAR);
  pack_end(notice_, false, false);
}

Notice::Notice() {
  atk_object_set_role(gtk_widget_get_accessible(GTK_WIDGET(gobj())), ATK_ROLE_NOTIFICATION);
  set_no_show_all(true);
}

void Notice::Tell(const Glib::ustring& text) {
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(gobj())), text.c_str());
  // A notification is told when it comes to be shown.
  hide();
  show();
}

Glib::ustring StatusBar::PanelText(int index) const { return labels_.at(index)->get_text(); }

void StatusBar::SetPanelText(int index, const Glib::ustring& text) {
  SetLabelText(*labels_.at(index), text);
}

StringGrid::StringGrid(int cols, int rows, int col_width, int row_height) : cols_(cols), rows_(rows) {
  OwnLooks(*this);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      auto cell = std::make_unique<Gtk::Label>();
      cell->set_size_request(col_width, row_height);
      attach(*cell, c, r);
      cells_.push_back(std::move(cell));
    }
}

Gtk::Label& StringGrid::At(int col, int row) const {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_) throw Error("Tablo dizini sınırların dışında");
  return *cells_[row * cols_ + col];
}

Glib::ustring StringGrid::Cell(int col, int row) const { return At(col, row).get_text(); }

void StringGrid::SetCell(int col, int row, const Glib::ustring& text) {
  Gtk::Label& cell = At(col, row);
  if (IdenticalText(cell.get_text(), text)) return;
  cell.set_text(text);
  if (OnChange) OnChange();
}

}  // namespace fw
