#include "framework/Labels.h"

#include <gtkmm/stylecontext.h>

#include "framework/Style.h"
#include "framework/Text.h"

namespace fw {

void SetLabelText(Gtk::Label& label, const Glib::ustring& text) {
  if (label.get_text().raw() != text.raw()) label.set_text(text);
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
    label->set_ellipsize(Pango::ELLIPSIZE_END);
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
