/*
 * Searches whichever page the callback names at that moment. Typing runs Search, which hands the
 * text to the page; the page reports its count back through OnMatchesCounted to ShowMatches.
 * searched_ remembers the page that carries the search, so that a change of page ends the old
 * search and starts a new one. Close ends it and clears searched_.
 */
#include "app/FindBar.h"

#include "framework/Style.h"

namespace app {

FindBar::FindBar(std::function<browser::WebBrowser&()> page)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), page_(std::move(page)) {
  Gtk::Label* caption = Gtk::make_managed<Gtk::Label>("Bul:");
  fw::Describe(Text, "Bul", "Sayfada Aranacak Metin");
  fw::Describe(Next, "Sonraki", "Sonraki Eşleşme");
  fw::Describe(Previous, "Önceki", "Önceki Eşleşme");
  fw::Describe(CloseButton, "Kapat", "Bulma Çubuğunu Kapat");
  for (fw::SpeedButton* button : {&Next, &Previous, &CloseButton}) button->SetTabStop(true);
  Text.set_size_request(240, -1);
  caption->set_mnemonic_widget(Text);
  pack_start(*caption, false, false);
  pack_start(Text, false, false);
  pack_start(Next, false, false);
  pack_start(Previous, false, false);
  pack_start(Matches, false, false);
  pack_end(CloseButton, false, false);
  set_border_width(2);
  // The children are shown now, so that a plain show() on the bar later brings them into sight
  // with it.
  show_all_children();
  // Out of sight until it is asked for.
  set_no_show_all(true);

  Text.signal_changed().connect([this] { Search(); });
  Text.OnKeyPress = [this](char32_t& key) {
    if (key == fw::kEnter) {
      FindNext();
      key = 0;
    } else if (key == 27) {
      Close();
      key = 0;
    }
  };
  Next.OnClick = [this] { FindNext(); };
  Previous.OnClick = [this] { FindPrevious(); };
  CloseButton.OnClick = [this] { Close(); };
}

void FindBar::Open() {
  show();
  Text.FocusAndSelectAll();
  // Text left from the last time is searched again here: Close ended that search, and unchanged
  // text sends no changed signal.
  Search();
}

namespace {

// The keyboard goes back to the page itself, not to the first link in it:
// to the first widget that takes the focus, however deep the page holds it.
bool FocusPage(Gtk::Widget& page) {
  if (page.get_can_focus()) {
    page.grab_focus();
    return true;
  }
  if (auto* holder = dynamic_cast<Gtk::Container*>(&page))
    for (Gtk::Widget* child : holder->get_children())
      if (FocusPage(*child)) return true;
  return false;
}

}  // namespace

void FindBar::Close() {
  if (searched_) searched_->EndFind();
  searched_ = nullptr;
  hide();
  // The page on show now, which need not be the one that was searched.
  FocusPage(page_().Widget());
}

void FindBar::Search() {
  browser::WebBrowser& page = page_();
  if (searched_ && searched_ != &page) searched_->EndFind();
  searched_ = &page;
  // Set before Find, so that a count reported at once already has its receiver. The label is
  // emptied as well, so the old count does not stand beside the new text.
  page.OnMatchesCounted = [this](int matches) { ShowMatches(matches); };
  fw::SetLabelText(Matches, "");
  page.Find(Text.Text());
}

void FindBar::ShowMatches(int matches) {
  // With nothing to look for, a count of 0 would otherwise read as "Bulunamadı".
  if (Text.Text().empty()) return fw::SetLabelText(Matches, "");
  fw::SetLabelText(Matches, matches == 0 ? Glib::ustring("Bulunamadı") : fw::IntToStr(matches) + " eşleşme");
}

void FindBar::FindNext() {
  // True after a change of page, and also after Close, when searched_ is null. There is no search
  // to step through then, so this press starts one on the current page.
  if (searched_ != &page_()) return Search();
  searched_->FindNext();
}

void FindBar::FindPrevious() {
  if (searched_ != &page_()) return Search();
  searched_->FindPrevious();
}

}  // namespace app
