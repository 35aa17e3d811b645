// The search window and the search command over the test double: layout, the
// three addresses, their order, the modal show, and popups from the panes.
#include "AppFixture.h"
#include "FrameworkTest.h"
#include "Windows.h"

namespace {

using namespace std::chrono_literals;
using popup_tests::Box;
using popup_tests::PlaceIn;
using popup_tests::Popups;
using popup_tests::WhileModal;
using testing_support::SpinUntil;

// Fixture for the search command over fake browser controls. Search makes sure the main window is
// up, arranges what happens in the modal loop and clicks the button; the panes' logs then show
// what each was told to load. No page is really fetched.
class SearchTest : public AppFixture {
 protected:
  app::TForm2& Form2() { return *context.Form2; }
  void ShowMainWindowAndWait() {
    // Tests may call this before Search does, so a window already on the screen is left alone.
    if (Form1().get_mapped()) return;
    ShowMainWindow();
    ASSERT_TRUE(popup_tests::WaitUntilLaidOut(Form1()));
  }
  // The controls are numbered in the order they were made: five tabs at 0 to 4, then the panes at
  // 5, 6 and 7. An index past the end throws.
  browser::FakeBrowser& Pane(int k) { return *browsers.made.at(4 + k); }  // 1 top, 2 middle, 3 bottom
  // A click on "Ara" that returns once `inside` has run in the modal loop and closed the window.
  bool Search(const std::function<void()>& inside = {}) {
    ShowMainWindowAndWait();
    // Set up before the click, which does not return until the modal window is closed.
    WhileModal modal(Form2(), inside);
    fwtest::Click(Form1().BitBtn6);
    // False if the window never ran modally or the helper expired, so callers assert the result;
    // otherwise checks inside the lambda could be skipped unnoticed.
    return modal.ran_modal && !modal.expired;
  }
};

TEST_F(SearchTest, LayoutThreePanesAndTheStrip) {
  ASSERT_TRUE(Search([&] {
    app::TForm2& f = Form2();
    ASSERT_TRUE(popup_tests::WaitUntilLaidOut(f));
    EXPECT_EQ(f.Caption(), "Ombrivo / Arama Sayfaları");
    EXPECT_TRUE(f.get_resizable());
    int w = 0, h = 0, x = 0, y = 0;
    f.get_size(w, h);
    f.get_position(x, y);
    // The window opens centred on the screen with its designed size.
    EXPECT_EQ((Box{x, y, w, h}), (Box{(f.get_screen()->get_width() - 742) / 2,
                                      (f.get_screen()->get_height() - 689) / 2, 742, 689}));
    // The top and bottom panes keep their heights; the middle one takes what is left.
    for (int height : {689, 900, 560}) {
      if (height != 689) {
        f.resize(742, height);
        // The resize is carried out by the main loop, so measuring waits for the new height.
        ASSERT_TRUE(SpinUntil([&] { return f.Client().get_allocated_height() == height; })) << height;
        ASSERT_TRUE(testing_support::SpinUntilLaidOut(f)) << height;
      }
      EXPECT_EQ(PlaceIn(f.Panel1, f.Client()), (Box{0, 0, 742, 265})) << height;
      // Of the height, 265 and 223 go to the outer panes. The middle one gets 201 at 689, 412 at
      // 900 and 72 at 560.
      EXPECT_EQ(PlaceIn(f.Panel3, f.Client()), (Box{0, 265, 742, height - 265 - 223})) << height;
      EXPECT_EQ(PlaceIn(f.Panel2, f.Client()), (Box{0, height - 223, 742, 223})) << height;
      // Each page fills its pane inside a 1-px border.
      EXPECT_EQ(PlaceIn(f.WebBrowser1->Widget(), f.Panel1), (Box{1, 1, 740, 263})) << height;
      // 488 is the two outer heights together and 2 the border above and below, so the page is 199
      // high at 689.
      EXPECT_EQ(PlaceIn(f.WebBrowser2->Widget(), f.Panel3), (Box{1, 1, 740, height - 488 - 2})) << height;
      EXPECT_EQ(PlaceIn(f.WebBrowser3->Widget(), f.Panel2), (Box{1, 1, 740, 221})) << height;
    }
    // The strip shares its corner with the top page and lies over it, which is why its visibility
    // is checked separately below.
    EXPECT_EQ(PlaceIn(f.Panel4, f.Panel1), (Box{1, 1, 473, 25}));
    EXPECT_EQ(f.Panel4.get_text(),
              "Bulduğunuz Sonucu Açmak İçin Sonuca Sağ Tıklayıp \"Yeni Pencerede Aç\" Seçeneğini Seçiniz.");
    EXPECT_TRUE(f.Panel4.get_child_visible());
  }));
}

TEST_F(SearchTest, OneSearchNavigatesTheThreePanesToTheirQueryAddresses) {
  // `encoded` is the term escaped byte by byte in UTF-8: "ç" becomes %C3%A7, a space %20 and a
  // percent sign %25. An ampersand turns into %26 and so cannot start a new field.
  struct Case {
    const char* term;
    const char* encoded;
  } cases[] = {
      {"kitap", "kitap"},
      {"", ""},
      {"a&b", "a%26b"},
      {"c++ 50%", "c%2B%2B%2050%25"},
      {"çığır öğün", "%C3%A7%C4%B1%C4%9F%C4%B1r%20%C3%B6%C4%9F%C3%BCn"},
      {"#x", "%23x"},
      {"p=1&q=2", "p%3D1%26q%3D2"},
      {"   ", "%20%20%20"},
  };
  for (const auto& c : cases) {
    // The logs are compared as a whole, so they start empty in each pass; a second navigation or
    // any other logged operation would fail the case.
    for (int k = 1; k <= 3; ++k) Pane(k).log.clear();
    Form1().Edit4.SetText(c.term);
    const std::string e = c.encoded;
    ASSERT_TRUE(Search()) << c.term;
    EXPECT_EQ(Pane(1).log, std::vector<std::string>{"Navigate http://yahoo.test/bin/search?p=" + e}) << c.term;
    // The term sits between fixed parts that keep their own spelling, with "+" for a space where
    // the term has %20.
    EXPECT_EQ(Pane(2).log, std::vector<std::string>{"Navigate http://google.test/search?hl=tr&ie=UTF8&oe=UTF8&q=" +
                                                    e + "&btnG=Google%27da+Ara&lr=lang_tr"})
        << c.term;
    EXPECT_EQ(Pane(3).log, std::vector<std::string>{"Navigate http://tr.test/src/?q=" + e + "&submit=+ara+&meta=ltr"})
        << c.term;
  }
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(SearchTest, UntouchedBoxSearchesItsInitialText) {
  // Edit4 is left as it is, so its starting text "Aranacak Kelime" becomes the term.
  ASSERT_TRUE(Search());
  EXPECT_EQ(Pane(1).log, std::vector<std::string>{"Navigate http://yahoo.test/bin/search?p=Aranacak%20Kelime"});
}

TEST_F(SearchTest, AllThreeAreUnderWayBeforeTheWindowShowsAndEachSearchReloadsThem) {
  std::vector<std::size_t> at_show;
  Form2().signal_show().connect([&] {
    // The log sizes at the moment of showing: a navigation begun only after the window was up
    // would be missing from them.
    for (int k = 1; k <= 3; ++k) at_show.push_back(Pane(k).log.size());
  });
  Form1().Edit4.SetText("ilk");
  // Moves the window into the corner, so that the second search has something to put right.
  ASSERT_TRUE(Search([&] { Form2().move(0, 0); }));
  Form1().Edit4.SetText("ikinci");
  bool centred_again = false;
  ASSERT_TRUE(Search([&] {
    popup_tests::WaitUntilLaidOut(Form2());
    int x = 0, y = 0;
    Form2().get_position(x, y);
    // Only noted here and checked after the search, when the window is closed.
    centred_again = x == (Form2().get_screen()->get_width() - 742) / 2;
  }));
  // Three entries for each show: one navigation in each pane at the first, two at the second.
  EXPECT_EQ(at_show, (std::vector<std::size_t>{1, 1, 1, 2, 2, 2}));
  EXPECT_TRUE(centred_again);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(Pane(k).log.size(), 2u) << k;
    // The second entry carries the new term, so the panes were sent to a new address and not
    // merely refreshed.
    EXPECT_NE(Pane(k).log[1].find("ikinci"), std::string::npos) << k;
  }
  EXPECT_FALSE(Form2().get_visible());
}

TEST_F(SearchTest, FailingNavigationStopsTheCommandThereInPaneOrder) {
  fw::Application::Current().SetTitle("Ombrivo");
  ShowMainWindowAndWait();
  for (int failing = 1; failing <= 3; ++failing) {
    recorders.dialogs.clear();
    for (int k = 1; k <= 3; ++k) Pane(k).log.clear();
    Pane(failing).FailNext("Navigate", "Adres açılamadı");
    bool shown = false;
    // Connected anew in each pass and disconnected after the click, because the handler refers to
    // this pass's `shown`.
    auto seen = Form2().signal_show().connect([&] { shown = true; });
    // If the window did come up in spite of the failure, this would close it, so the click could
    // not block the test.
    WhileModal bound(Form2(), {});
    fwtest::Click(Form1().BitBtn6);
    seen.disconnect();
    // The failing call is logged too. With pane 2 failing the counts are 1, 1 and 0: the third
    // pane is never asked.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Pane(k).log.size(), k <= failing ? 1u : 0u) << failing << " " << k;
    // The window is shown after the last navigation, so a failure in any pane, even the third,
    // keeps it away.
    EXPECT_FALSE(shown) << failing;
    ASSERT_EQ(recorders.dialogs.size(), 1u) << failing;
    EXPECT_EQ(recorders.dialogs[0].text, "Adres açılamadı.");
  }
}

TEST_F(SearchTest, WhileShownTheMainWindowTakesNoInputAndPanePopupsDo) {
  ShowMainWindowAndWait();
  // Taken before the search, so that a Refresh reaching the tab during the modal run shows as
  // growth.
  const std::size_t tab_log = Tab(1).log.size();
  app::TForm3* popup = nullptr;
  bool popup_took_click = false;
  ASSERT_TRUE(Search([&] {
    fwtest::Click(Form1().BitBtn5);  // Refresh of the main window: kept out
    browser::WebBrowser* target = Pane(2).RaiseNewWindow();
    // Asserted before element 0 is read; a failure here leaves the lambda, and `popup` stays null
    // for the check after it.
    ASSERT_EQ(Popups(Form2()).size(), 1u);
    popup = Popups(Form2())[0];
    EXPECT_EQ(target, popup->WebBrowser1.get());
    ASSERT_TRUE(popup_tests::WaitUntilLaidOut(*popup));
    EXPECT_TRUE(popup_tests::KeptAbove(*popup));
    EXPECT_FALSE(popup_tests::KeptAbove(Form2()));
    fwtest::Click(popup->Edit1);
    // The click into the address box turns the timer off, which proves that the popup took input
    // under the modal window.
    popup_took_click = !popup->Timer1.Enabled();
  }));
  // The click on Refresh made inside the modal run never reached the tab.
  EXPECT_EQ(Tab(1).log.size(), tab_log);
  EXPECT_TRUE(popup_took_click);
  // Closing the search window leaves its popups open.
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->get_visible());
  // After the search window is closed, the main window takes input again.
  fwtest::Click(Form1().BitBtn5);
  // The same button works now, so the earlier silence came from the modal window and not from the
  // button.
  EXPECT_EQ(Tab(1).log.back(), "Refresh");
}

}  // namespace
