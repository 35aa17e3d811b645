#pragma once
// The files arriving, one row each at the foot of the window, over the status
// bar: the name, the bytes so far against the total, a progress bar and
// "İptal". Escape on a row's button stops that file too. Out of sight while
// nothing arrives.
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/DownloadList.h"
#include "framework/Controls.h"

namespace app {

// "12 bayt", "340,5 KB", "1,2 MB": decimal units, a decimal comma.
std::string SizeText(std::uint64_t bytes);

class DownloadBar : public Gtk::Box {
 public:
  DownloadBar();
  ~DownloadBar() override;
  DownloadBar(const DownloadBar&) = delete;
  DownloadBar& operator=(const DownloadBar&) = delete;
  // From now on shows what `list` holds, as it changes.
  void Watch(browser::DownloadList& list);

  struct Row {
    explicit Row(int id);
    int id;
    Gtk::Box box{Gtk::ORIENTATION_HORIZONTAL, 6};
    Gtk::Label text;
    Gtk::ProgressBar bar;
    fw::SpeedButton cancel{"İptal", false};
  };
  const std::vector<std::unique_ptr<Row>>& Rows() const { return rows_; }

 private:
  void Show();

  browser::DownloadList* list_ = nullptr;
  std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace app
