#pragma once
// Text shown, not typed: the status bar and the table of text cells.
#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/Containers.h"

namespace fw {

// A status bar of panels; the last one takes the rest of the width.
// Tells assistive technology a text at once, wherever the keyboard is: a
// notification that appears, with the text as its name. It has no text of
// its own, so nothing of it shows on the screen.
class Notice : public Gtk::Label {
 public:
  Notice();
  void Tell(const Glib::ustring& text);
};

class StatusBar : public Gtk::Box {
 public:
  struct PanelSpec {
    int width;  // ignored for the last panel
    Panel::Bevel bevel;
    // A text too long for the panel loses its middle rather than its end,
    // for a panel whose text ends in what the user reads it for.
    bool keeps_end = false;
  };
  explicit StatusBar(const std::vector<PanelSpec>& panels);
  int PanelCount() const { return static_cast<int>(labels_.size()); }
  Glib::ustring PanelText(int index) const;
  void SetPanelText(int index, const Glib::ustring& text);
  // Tells assistive technology `text` as a notification of the bar.
  void Announce(const Glib::ustring& text) { notice_.Tell(text); }
  Gtk::Widget& Notice() { return notice_; }

 private:
  std::vector<std::unique_ptr<Gtk::Frame>> frames_;
  std::vector<std::unique_ptr<Gtk::Label>> labels_;
  fw::Notice notice_;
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

// The smallest size a fitted text is drawn in, still legible.
inline constexpr double kSmallestTextPoints = 7.0;
// Keeps the label's whole text in the width it is given, whatever the fonts
// installed: a text wider than its place is drawn in a smaller size, down to
// kSmallestTextPoints, instead of being cut. (Below that it would end in an
// ellipsis; no text of the windows comes near it.)
void FitText(Gtk::Label& label);
// The size the label's text is drawn in now, in points.
double TextPoints(Gtk::Label& label);

}  // namespace fw
