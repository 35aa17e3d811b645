// Popup windows over the real engine: pages that open windows by script and
// by link, popups of popups, closing, and pages that open windows in a loop.
#include <algorithm>
#include <set>

#include "EngineApp.h"
#include "browser/PopupLimit.h"
#include "FrameworkTest.h"

namespace {

using namespace std::chrono_literals;
using popup_tests::Box;
using popup_tests::Page;
using popup_tests::Popups;
using testing_support::SpinUntil;

// Pages are registered with the site first, since a script may ask for them as soon as its own
// page loads; then most tests start the program, enter an address in tab 1 and poll with
// SpinUntil, because the engine answers in its own time. Popups(owner) gives the popups belonging
// to one window, so a popup opened by a popup is looked up under that popup and not under the main
// window. Closed popups are hidden but stay in these lists, which the counts below rely on.
class EnginePopupTest : public popup_tests::EngineApp {};

TEST_F(EnginePopupTest, ScriptOpeningThreeWindowsGetsThreePopupsOfOneSizeAndKeepsItsHandles) {
  for (int i = 1; i <= 3; ++i) site.Page("/cocuk" + std::to_string(i) + ".htm", Page("Çocuk " + std::to_string(i)));
  // The size and place the page asks for are not followed.
  site.Page("/uc.htm", Page("Açan", R"js(
    var opened = [];
    for (var i = 1; i <= 3; i++)
      opened.push(window.open('/cocuk' + i + '.htm', '_blank', 'width=200,height=100,left=5,top=5'));
    var poll = setInterval(function () {
      var titles = opened.map(function (w) { try { return w.document.title; } catch (e) { return '?'; } });
      if (titles.join(',') == 'Çocuk 1,Çocuk 2,Çocuk 3') {
        document.title = 'Tutuyor: ' + titles.join(',');
        clearInterval(poll);
      }
    }, 50);)js"));
  // The page keeps the three handles and looks through them every 50 ms. A window that cannot be
  // read yet counts as '?', so the page's title changes only once all three handles lead to the
  // right pages in the right order.
  StartProgram();
  OpenInTab1("/uc.htm");

  ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == 3; }, 30s)) << Popups(Form1()).size();
  // Popups are listed in the order they were opened, so index 0 belongs to /cocuk1.htm and index 2
  // to /cocuk3.htm.
  const auto popups = Popups(Form1());
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(SpinUntil([&] { return Loaded(*popups[i]->WebBrowser1, site.Url("/cocuk" + std::to_string(i + 1) + ".htm")); }, 30s))
        << i;
  // The page reaches each new window through the handle window.open gave it.
  EXPECT_TRUE(SpinUntil([&] { return Form1().WebBrowser1->LocationName() == "Tutuyor: Çocuk 1,Çocuk 2,Çocuk 3"; }, 30s))
      << Form1().WebBrowser1->LocationName().raw();
  for (int i = 0; i < 3; ++i) {
    app::TForm3& popup = *popups[i];
    EXPECT_TRUE(popup.get_visible()) << i;
    int x = 0, y = 0, w = 0, h = 0;
    popup.get_position(x, y);
    popup.get_size(w, h);
    // Each popup is 937 by 500 and centred, with halves rounded down: on a screen of 1920 by 1080
    // it stands at 491, 290. The 200 by 100 at 5, 5 that the script asked for must not show.
    EXPECT_EQ((Box{x, y, w, h}),
              (Box{(popup.get_screen()->get_width() - 937) / 2, (popup.get_screen()->get_height() - 500) / 2, 937, 500}))
        << i;
    // The bar takes the top 25 pixels and the page the other 475, which together fill the height
    // of 500.
    EXPECT_EQ(popup_tests::PlaceIn(popup.Panel1, popup.Client()), (Box{0, 0, 937, 25})) << i;
    EXPECT_EQ(popup_tests::PlaceIn(popup.WebBrowser1->Widget(), popup.Client()), (Box{0, 25, 937, 475})) << i;
    // The caption follows the page's title with a delay, so it is waited for, while the address is
    // compared directly after it.
    EXPECT_TRUE(SpinUntil([&] { return popup.Caption() == "Çocuk " + std::to_string(i + 1); }, 10s)) << i;
    EXPECT_EQ(popup.Edit1.Text(), site.Url("/cocuk" + std::to_string(i + 1) + ".htm")) << i;
  }
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(EnginePopupTest, LinkWithATargetAndAPopupOfAPopupAndClosingOne) {
  // The link is added behind the script, so it does not exist yet when the script runs. Waiting
  // for onload lets getElementById find it.
  site.Page("/baglanti.htm", Page("Bağlantı", "window.onload = function () { document.getElementById('a').click(); };") +
                                 "<a id=\"a\" href=\"/ilk.htm\" target=\"_blank\">ilk</a>");
  site.Page("/ilk.htm", Page("İlk", "window.open('/ikinci.htm');"));
  site.Page("/ikinci.htm", Page("İkinci"));
  site.Page("/sonra.htm", Page("Sonra"));
  StartProgram();
  OpenInTab1("/baglanti.htm");

  // The size is tested first, so that index 0 is read only when there is a popup to read.
  ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == 1 && Popups(*Popups(Form1())[0]).size() == 1; }, 30s));
  app::TForm3& first = *Popups(Form1())[0];
  app::TForm3& second = *Popups(first)[0];
  ASSERT_TRUE(SpinUntil([&] { return Loaded(*first.WebBrowser1, site.Url("/ilk.htm")); }, 30s));
  ASSERT_TRUE(SpinUntil([&] { return Loaded(*second.WebBrowser1, site.Url("/ikinci.htm")); }, 30s));
  ASSERT_TRUE(popup_tests::WaitUntilLaidOut(first));

  // Closing hides the window without destroying it, so `first` stays a valid reference and is used
  // again further down.
  fwtest::SendDelete(first);
  EXPECT_FALSE(first.get_visible());
  EXPECT_TRUE(second.get_visible());
  EXPECT_TRUE(Form1().get_visible());

  // The hidden one's page is still there and still opens windows, which come up.
  EXPECT_TRUE(SpinUntil([&] { return first.Caption() == "İlk"; }, 10s));
  RunScript(*first.WebBrowser1, "window.open('/sonra.htm');");
  // The new window joins `second` in the list of the hidden popup, at index 1, and the main
  // window's count stays at one.
  ASSERT_TRUE(SpinUntil([&] { return Popups(first).size() == 2; }, 30s));
  app::TForm3& third = *Popups(first)[1];
  EXPECT_TRUE(third.get_visible());
  EXPECT_TRUE(SpinUntil([&] { return Loaded(*third.WebBrowser1, site.Url("/sonra.htm")); }, 30s));
  EXPECT_FALSE(first.get_visible());
  EXPECT_EQ(Popups(Form1()).size(), 1u);
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(EnginePopupTest, SaveWindowPageOpensNoPopup) {
  site.Page("/kayit.htm", Page("Kayıt", "document.title = window.open('/ilk.htm') ? 'açıldı' : 'açılmadı';"));
  Form1().Edit1.SetText(site.Url("/kayit.htm"));
  context.Form4->WebBrowser1->Navigate(site.Url("/kayit.htm"));
  EXPECT_TRUE(SpinUntil([&] { return context.Form4->WebBrowser1->LocationName() == "açılmadı"; }, 30s))
      << context.Form4->WebBrowser1->LocationName().raw();
  for (fw::Form* owner : std::initializer_list<fw::Form*>{context.Form1, context.Form2, start_popup, context.Form4})
    EXPECT_TRUE(Popups(*owner).empty());
}

TEST_F(EnginePopupTest, AHundredWindowsInALoopGetTwentyPopupsAClickStillGetsOneAndTheMainWindowKeepsItsState) {
  site.Fallback([](const std::string& path, const std::string&) {
    return testing_support::TestServer::Response{200, "text/html; charset=utf-8", Page("Pencere " + path)};
  });
  // The whole page is one target for a click, which opens a window of the user's asking.
  site.Page("/yuz.htm", Page("Yüz", R"js(
    var opened = 0;
    for (var i = 0; i < 100; i++) if (window.open('/p' + i + '.htm')) opened++;
    document.title = 'Yüz: ' + opened;)js") +
                            "<div style=\"position:fixed;left:0;top:0;right:0;bottom:0\" "
                            "onclick=\"window.open('/tik.htm')\"></div>");
  site.Page("/tik.htm", Page("Tık"));
  StartProgram();
  OpenInTab1("/yuz.htm");

  // The page knows when its loop is over: twenty windows were given, and no more come.
  ASSERT_TRUE(SpinUntil([&] { return Form1().WebBrowser1->LocationName() == "Yüz: 20"; }, 60s))
      << Form1().WebBrowser1->LocationName().raw();
  ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == browser::kPopupsWithoutGesturePerPageLoad; }, 60s))
      << Popups(Form1()).size();
  const auto popups = Popups(Form1());
  std::set<std::string> addresses;
  for (int i = 0; i < browser::kPopupsWithoutGesturePerPageLoad; ++i) {
    ASSERT_TRUE(SpinUntil([&] { return Loaded(*popups[i]->WebBrowser1, site.Url("/p" + std::to_string(i) + ".htm")); }, 60s))
        << i;
    EXPECT_TRUE(popups[i]->get_visible()) << i;
    addresses.insert(popups[i]->WebBrowser1->LocationURL());
  }
  EXPECT_EQ(addresses.size(), 20u);
  // The main window went on following its tab meanwhile.
  ASSERT_TRUE(SpinUntil([&] { return Form1().Caption() == "Yüz: 20 / Ombrivo"; }, 10s)) << Form1().Caption().raw();

  // A click of the user's own still opens its window.
  fwtest::Click(*Glib::wrap(GTK_WIDGET(View(*Form1().WebBrowser1))));
  ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == 21; }, 30s)) << Popups(Form1()).size();
  EXPECT_TRUE(SpinUntil([&] { return Loaded(*Popups(Form1())[20]->WebBrowser1, site.Url("/tik.htm")); }, 30s));

  struct MainState {
    std::string address, caption, title, status0, status1, url;
    int history = 0;
    std::vector<std::string> grid;
    bool operator==(const MainState&) const = default;
  };
  auto state = [&] {
    MainState s{Form1().Edit1.Text(),          Form1().Caption(),
                fw::Application::Current().Title(), Form1().StatusBar1.PanelText(0),
                Form1().StatusBar1.PanelText(1),   Form1().WebBrowser1->LocationURL(),
                Form1().ComboBox1.Count(),         {}};
    for (int col = 0; col < 5; ++col)
      for (int row = 0; row < 3; ++row) s.grid.push_back(Form1().StringGrid1.Cell(col, row));
    return s;
  };
  const MainState before = state();
  // Twenty-one closed: the one closed first goes, as the closed are bounded.
  for (app::TForm3* popup : Popups(Form1())) fwtest::SendDelete(*popup);
  ASSERT_EQ(Popups(Form1()).size(), app::ClosedPopups::kKept);
  // The closes handled, and the main window's timers through a few periods after them.
  ASSERT_TRUE(testing_support::SpinUntil([&] {
    for (app::TForm3* popup : Popups(Form1()))
      if (popup->get_visible()) return false;
    return true;
  }));
  ASSERT_TRUE(testing_support::SpinForTicks(std::chrono::milliseconds(Form1().Timer2.Interval())));
  for (app::TForm3* popup : Popups(Form1())) {
    EXPECT_FALSE(popup->get_visible());
    EXPECT_TRUE(webkit_web_view_get_is_muted(View(*popup->WebBrowser1)));
  }
  EXPECT_TRUE(state() == before);
  EXPECT_EQ(before.address, site.Url("/yuz.htm"));
  EXPECT_EQ(before.history, 2);
  EXPECT_TRUE(Form1().get_visible());
  EXPECT_TRUE(Form1().Timer2.Enabled());
  // And it still answers: a further Go loads in the tab.
  site.Page("/sonra.htm", Page("Sonra"));
  OpenInTab1("/sonra.htm");
  EXPECT_TRUE(SpinUntil([&] { return Form1().Caption() == "Sonra / Ombrivo"; }, 30s));
  EXPECT_EQ(Popups(Form1()).size(), app::ClosedPopups::kKept);
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(EnginePopupTest, AClickPaysForOneWindowAndTheOthersOfItDrawOnThePagesShare) {
  site.Fallback([](const std::string& path, const std::string&) {
    return testing_support::TestServer::Response{200, "text/html; charset=utf-8", Page("Pencere " + path)};
  });
  // Fifteen windows of the page's own leave five of its share; then the
  // whole page is one target for a click that asks for sixty.
  site.Page("/altmis.htm", Page("Altmış", R"js(
    var kendi = 0;
    for (var i = 0; i < 15; i++) if (window.open('/y' + i + '.htm')) kendi++;
    document.title = 'Kendi: ' + kendi;
    function tik() {
      var opened = 0;
      for (var i = 0; i < 60; i++) if (window.open('/t' + i + '.htm')) opened++;
      document.title = 'Tık: ' + opened;
    })js") + "<div id=\"hedef\" style=\"position:fixed;left:0;top:0;right:0;bottom:0\" onclick=\"tik()\"></div>");
  StartProgram();
  OpenInTab1("/altmis.htm");
  ASSERT_TRUE(SpinUntil([&] { return Form1().WebBrowser1->LocationName() == "Kendi: 15"; }, 60s))
      << Form1().WebBrowser1->LocationName().raw();
  ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == 15; }, 60s)) << Popups(Form1()).size();

  // The click's first window, and the five the share had left.
  fwtest::Click(*Glib::wrap(GTK_WIDGET(View(*Form1().WebBrowser1))));
  ASSERT_TRUE(SpinUntil([&] { return Form1().WebBrowser1->LocationName() == "Tık: 6"; }, 60s))
      << Form1().WebBrowser1->LocationName().raw();
  EXPECT_EQ(Popups(Form1()).size(), 21u);

  // With the share spent, a link to a new window still opens its one.
  RunScript(*Form1().WebBrowser1,
            "document.getElementById('hedef').outerHTML = '<a href=\"/bag.htm\" target=\"_blank\" "
            "style=\"position:fixed;left:0;top:0;right:0;bottom:0\">bağ</a>'; document.title = 'Bağ';");
  ASSERT_TRUE(SpinUntil([&] { return Form1().WebBrowser1->LocationName() == "Bağ"; }, 30s));
  fwtest::Click(*Glib::wrap(GTK_WIDGET(View(*Form1().WebBrowser1))));
  ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == 22; }, 30s)) << Popups(Form1()).size();
  EXPECT_TRUE(SpinUntil([&] { return Loaded(*Popups(Form1())[21]->WebBrowser1, site.Url("/bag.htm")); }, 30s));
  EXPECT_TRUE(recorders.dialogs.empty());
}

// The middle button over a link in a tab: the link comes up in a popup window
// of the main window's, and the tab keeps its page.
TEST_F(EnginePopupTest, AMiddleClickOnALinkOpensItInAPopupAndTheTabKeepsItsPage) {
  site.Page("/liste.htm", Page("Liste") + "<a href=\"/hedef.htm\" style=\"display:block;height:3000px\">Hedef</a>");
  site.Page("/hedef.htm", Page("Hedef"));
  StartProgram();
  OpenInTab1("/liste.htm");
  ASSERT_TRUE(SpinUntil([&] { return Loaded(*Form1().WebBrowser1, site.Url("/liste.htm")); }, 30s));
  ASSERT_TRUE(popup_tests::WaitUntilLaidOut(Form1()));
  fwtest::Click(*Glib::wrap(GTK_WIDGET(View(*Form1().WebBrowser1))), 2);
  ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == 1; }, 30s));
  app::TForm3& popup = *Popups(Form1())[0];
  EXPECT_TRUE(SpinUntil([&] { return Loaded(*popup.WebBrowser1, site.Url("/hedef.htm")); }, 30s));
  EXPECT_TRUE(popup.get_visible());
  EXPECT_TRUE(SpinUntil([&] { return popup.Caption() == "Hedef"; }, 10s)) << popup.Caption().raw();
  EXPECT_EQ(Form1().WebBrowser1->LocationURL(), site.Url("/liste.htm"));
  EXPECT_EQ(site.Hits("/hedef.htm"), 1);
}

TEST_F(EnginePopupTest, AClosedPopupDestroyedPastTheBoundLeavesTheWindowItOpenedWorking) {
  site.Fallback([](const std::string& path, const std::string&) {
    return testing_support::TestServer::Response{200, "text/html; charset=utf-8", Page("Pencere " + path)};
  });
  // The page opens one window, which opens another; then each click opens one more.
  site.Page("/acan.htm", Page("Açan", "window.open('/a.htm'); var n = 0;") +
                             "<div style=\"position:fixed;left:0;top:0;right:0;bottom:0\" "
                             "onclick=\"window.open('/x' + (++n) + '.htm')\"></div>");
  site.Page("/a.htm", Page("A", "window.open('/b.htm');"));
  site.Page("/b.htm", Page("B"));
  StartProgram();
  OpenInTab1("/acan.htm");
  ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == 1 && Popups(*Popups(Form1())[0]).size() == 1; }, 30s));
  app::TForm3* a = Popups(Form1())[0];
  app::TForm3* b = Popups(*a)[0];
  ASSERT_TRUE(SpinUntil([&] { return Loaded(*b->WebBrowser1, site.Url("/b.htm")); }, 30s));
  fwtest::SendDelete(*a);

  // Twenty more closed: the first closed, with its page, goes.
  for (std::size_t k = 1; k <= app::ClosedPopups::kKept; ++k) {
    const std::size_t before = Popups(Form1()).size();
    fwtest::Click(*Glib::wrap(GTK_WIDGET(View(*Form1().WebBrowser1))));
    ASSERT_TRUE(SpinUntil([&] { return Popups(Form1()).size() == before + 1; }, 30s)) << k;
    app::TForm3* popup = Popups(Form1()).back();
    ASSERT_TRUE(SpinUntil([&] { return Loaded(*popup->WebBrowser1, site.Url("/x" + std::to_string(k) + ".htm")); }, 30s))
        << k;
    fwtest::SendDelete(*popup);
  }
  const auto of_main = Popups(Form1());
  EXPECT_EQ(std::find(of_main.begin(), of_main.end(), a), of_main.end());
  ASSERT_NE(std::find(of_main.begin(), of_main.end(), b), of_main.end());
  // The window it opened stays on the screen and goes on browsing.
  EXPECT_TRUE(b->get_visible());
  b->Edit1.SetText(site.Url("/c.htm"));
  b->SpeedButton3.Click();
  EXPECT_TRUE(SpinUntil([&] { return Loaded(*b->WebBrowser1, site.Url("/c.htm")); }, 30s));
  EXPECT_TRUE(SpinUntil([&] { return b->WebBrowser1->LocationName() == "Pencere /c.htm"; }, 30s));
  EXPECT_TRUE(recorders.dialogs.empty());
}

// Every popup window under `owner`, at any depth.
std::vector<app::TForm3*> AllPopups(fw::Form& owner) {
  // Each popup is followed directly by everything beneath it before its next sibling comes. The
  // recursion ends at a popup that has opened none.
  std::vector<app::TForm3*> all;
  for (app::TForm3* popup : Popups(owner)) {
    all.push_back(popup);
    for (app::TForm3* deeper : AllPopups(*popup)) all.push_back(deeper);
  }
  return all;
}

// Unchecked, the generations would be 2, 4, 8 and 16 windows, 30 in all after four steps. The
// limit for a page load is expected to hold for the whole tree, not for each popup anew.
TEST_F(EnginePopupTest, PopupsThatOpenPopupsShareTheShareOfThePageThatBeganThem) {
  // Each page opens two more of itself: left alone, the windows would double at every step.
  site.Page("/zincir.htm", Page("Zincir", "window.open('/zincir.htm'); window.open('/zincir.htm');"));
  StartProgram();
  OpenInTab1("/zincir.htm");

  ASSERT_TRUE(SpinUntil(
      [&] {
        const auto all = AllPopups(Form1());
        // The count must match exactly: if more windows than the limit came up, this would stay
        // false until the wait ran out.
        if (all.size() != browser::kPopupsWithoutGesturePerPageLoad) return false;
        // Every page has run its script, so none asks for more.
        for (app::TForm3* popup : all)
          if (!Loaded(*popup->WebBrowser1, site.Url("/zincir.htm"))) return false;
        return true;
      },
      60s))
      << AllPopups(Form1()).size();
  // The page in the tab asks for only two windows itself, so the other eighteen have to hang
  // somewhere below those two.
  EXPECT_GT(Popups(*Popups(Form1())[0]).size() + Popups(*Popups(Form1())[1]).size(), 0u);
  EXPECT_TRUE(recorders.dialogs.empty());
}

}  // namespace
