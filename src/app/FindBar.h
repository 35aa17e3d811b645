#pragma once
// The bar for finding text in a page, below the page: a field, the next and
// the previous match, the number of matches, and a button that closes it.
#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>

#include "browser/WebBrowser.h"
#include "framework/Controls.h"

namespace app {

class FindBar : public Gtk::Box {
 public:
  // `page` is the control to search in at the moment of each search: a
  // window with tabs hands the active tab's.
  explicit FindBar(std::function<browser::WebBrowser&()> page);

  // Shows the bar with its text selected and searches for it again.
  void Open();
  // Hides the bar and takes the marks off the page it searched.
  void Close();
  void FindNext();
  void FindPrevious();

  fw::Edit Text;
  fw::SpeedButton Next{"Sonraki", false};
  fw::SpeedButton Previous{"Önceki", false};
  fw::SpeedButton CloseButton{"Kapat", false};
  Gtk::Label Matches;

 private:
  void Search();
  void ShowMatches(int matches);

  std::function<browser::WebBrowser&()> page_;
  browser::WebBrowser* searched_ = nullptr;
};

}  // namespace app
