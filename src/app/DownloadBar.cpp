/*
 * Keeps one row of widgets for each running download. Watch hooks the bar to the list's change
 * callback, and each change runs Show, which matches rows to downloads by id: it drops rows whose
 * download is gone, adds new ones and refreshes the rest. Cancelling only asks the list; the row
 * goes when the list no longer reports that id.
 */
#include "app/DownloadBar.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstdio>

#include "framework/Style.h"

namespace app {

std::string SizeText(std::uint64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + " bayt";
  const char* units[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1000;
  int unit = 0;
  // 999.95 is where one decimal would round up to "1000,0": 999950 bytes become "1,0 MB", not
  // "1000,0 KB". TB is the last unit, so larger values just grow.
  while (value >= 999.95 && unit < 3) {
    value /= 1000;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '.', ',');
  return shown;
}

DownloadBar::Row::Row(int id) : id(id) {
  text.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  text.set_xalign(0);
  bar.set_size_request(160, -1);
  bar.set_valign(Gtk::ALIGN_CENTER);
  cancel.SetTabStop(true);
  fw::Describe(cancel, "İptal", "İndirmeyi Durdur");
  box.pack_start(text, true, true);
  box.pack_start(bar, false, false);
  box.pack_start(cancel, false, false);
  box.show_all();
}

DownloadBar::DownloadBar() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2) {
  set_border_width(2);
  // A show_all on the window passes the bar by, which leaves its visibility to Show. The rows
  // therefore show their own widgets when they are built.
  set_no_show_all(true);
}

// The session's downloads outlive the windows.
DownloadBar::~DownloadBar() {
  // The callback holds this bar; left in place, the next change would call into a destroyed
  // object.
  if (list_) list_->OnChange = nullptr;
}

void DownloadBar::Watch(browser::DownloadList& list) {
  list_ = &list;
  list.OnChange = [this] { Show(); };
  Show();
}

void DownloadBar::Show() {
  const std::vector<browser::DownloadProgress> running = list_->Running();
  // Rows of files that ended go; their message tells the rest.
  std::erase_if(rows_, [&](const std::unique_ptr<Row>& row) {
    const bool goes = std::none_of(running.begin(), running.end(), [&](const auto& d) { return d.id == row->id; });
    if (goes) remove(row->box);
    return goes;
  });
  for (const auto& download : running) {
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row->id == download.id; });
    if (it == rows_.end()) {
      auto& row = *rows_.emplace_back(std::make_unique<Row>(download.id));
      // Copied for the handlers, which outlive this call, while `download` refers into a local
      // vector.
      const int id = download.id;
      row.cancel.OnClick = [this, id] { list_->Cancel(id); };
      row.cancel.signal_key_press_event().connect(
          [this, id](GdkEventKey* key) {
            if (key->keyval != GDK_KEY_Escape) return false;
            list_->Cancel(id);
            return true;
          },
          false);
      pack_start(row.box, false, false);
      // emplace_back may have moved the vector's storage, so the iterator is taken afresh.
      it = std::prev(rows_.end());
    }
    Row& row = **it;
    std::string text = download.name + "  " + SizeText(download.received);
    if (download.total) text += " / " + SizeText(download.total);
    row.text.set_text(text);
    // A total of 0 means the size is not known: the bar then pulses, and the text gives only the
    // bytes received. The cap holds the bar at full if more arrives than was announced.
    if (download.total)
      row.bar.set_fraction(std::min(1.0, static_cast<double>(download.received) / download.total));
    else
      row.bar.pulse();
  }
  set_visible(!rows_.empty());
}

}  // namespace app
