// Popup windows over the test double: the new-window routing of every window,
// the layout, the timer and the bar's commands.
#include <gdk/gdkkeysyms.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "AppFixture.h"
#include "FrameworkTest.h"
#include "Windows.h"

namespace {

using namespace std::chrono_literals;
using popup_tests::Box;
using popup_tests::PlaceIn;
using popup_tests::Popups;
using testing_support::SpinUntil;

// The helpers find a popup by walking ownership from the program's windows, so hidden popups and
// popups of popups are found too. A reference they hand out lasts only as long as the popup's
// owner keeps the popup.
class PopupTest : public AppFixture {
 protected:
  // The popup that a page in `asker` gets, once it is on the screen.
  app::TForm3& Request(browser::FakeBrowser& asker) {
    // The control handed back for the new window identifies the popup by pointer, so earlier
    // popups of the same window cannot be taken for it.
    browser::WebBrowser* target = asker.RaiseNewWindow();
    for (fw::Form* owner : Owners())
      for (app::TForm3* popup : Popups(*owner))
        if (popup->WebBrowser1.get() == target) {
          popup_tests::WaitUntilLaidOut(*popup);
          return *popup;
        }
    // An exception, because a gtest ASSERT can only return from a void function; gtest reports the
    // throw as a failure of the test.
    throw std::runtime_error("the request got no popup window");
  }
  static browser::FakeBrowser& Page(app::TForm3& popup) {
    // The reference form of the cast throws std::bad_cast if the popup was given a control other
    // than the test double.
    return dynamic_cast<browser::FakeBrowser&>(*popup.WebBrowser1);
  }
  // The four program windows come first, then every popup reachable from them, breadth first. With
  // Form1 owning A and A owning B, A lands at index 4 and B behind it.
  std::vector<fw::Form*> Owners() {
    std::vector<fw::Form*> owners{context.Form1, context.Form2, start_popup, context.Form4};
    // The list grows while it is walked: the size is read again on each pass, and an index stays
    // good where push_back would invalidate an iterator.
    for (std::size_t i = 0; i < owners.size(); ++i)
      for (app::TForm3* popup : Popups(*owners[i])) owners.push_back(popup);
    return owners;
  }
  int PopupCount() {
    int n = 0;
    for (fw::Form* owner : Owners()) n += static_cast<int>(Popups(*owner).size());
    return n;
  }
};

// The entries of browsers.made are in the order the program creates its controls, so the table
// depends on that order staying as it is.
TEST_F(PopupTest, EveryRoutedControlGetsANewPopupOwnedByItsWindowShownAtOnce) {
  // Made first so that a popup can be among the askers. The main window therefore owns one popup
  // before the loop, which is why counts are compared with the count before each request.
  app::TForm3& of_tab = Request(Tab(1));
  struct Case {
    const char* asker_name;
    browser::FakeBrowser* asker;
    fw::Form* owner;
  } cases[] = {
      {"main window, tab 1", browsers.made[0], context.Form1},
      {"main window, tab 2", browsers.made[1], context.Form1},
      {"main window, tab 3", browsers.made[2], context.Form1},
      {"main window, tab 4", browsers.made[3], context.Form1},
      {"main window, tab 5", browsers.made[4], context.Form1},
      {"search window, top pane", browsers.made[5], context.Form2},
      {"search window, middle pane", browsers.made[6], context.Form2},
      {"search window, bottom pane", browsers.made[7], context.Form2},
      {"a popup window", &Page(of_tab), &of_tab},
  };
  for (const auto& c : cases) {
    // Asked twice, so that a second request answered with the first popup would show.
    for (int request = 1; request <= 2; ++request) {
      const std::size_t before = Popups(*c.owner).size();
      // Raised directly and not through Request, which waits for the window to be laid out and so
      // would let a popup that was shown late pass.
      browser::WebBrowser* target = c.asker->RaiseNewWindow();
      const auto popups = Popups(*c.owner);
      // Fatal, because back() below needs a popup to be there. Popups lists them in the order they
      // were made, so the new one is last.
      ASSERT_EQ(popups.size(), before + 1) << c.asker_name;
      app::TForm3& popup = *popups.back();
      // Shown before the handler returns, and never one made for an earlier request.
      EXPECT_EQ(target, popup.WebBrowser1.get()) << c.asker_name;
      EXPECT_TRUE(popup.get_visible()) << c.asker_name;
      EXPECT_EQ(popup.Caption(), "Ombrivo") << c.asker_name;
      EXPECT_EQ(popup.Edit1.Text(), "http://www.") << c.asker_name;
      EXPECT_TRUE(popup.Timer1.Enabled()) << c.asker_name;
      EXPECT_EQ(popup.Timer1.Interval(), 1000u) << c.asker_name;
      // The handler only supplies the control; it must not send it anywhere itself.
      EXPECT_TRUE(Page(popup).log.empty()) << c.asker_name;
    }
  }
  // Requests go to the asker's own window, so the popup made at start gets none of them.
  EXPECT_TRUE(Popups(*start_popup).empty());
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(PopupTest, SaveWindowControlIsNotRouted) {
  // Counted over all windows, so a popup given to the wrong owner would show as well.
  const int before = PopupCount();
  EXPECT_FALSE(context.Form4->WebBrowser1->OnNewWindow2);
  // With no handler set, the double has no control to hand back.
  EXPECT_EQ(browsers.made[9]->RaiseNewWindow(), nullptr);
  EXPECT_EQ(PopupCount(), before);
}

TEST_F(PopupTest, LayoutSizePlaceAndReadingOrder) {
  app::TForm3& popup = Request(Tab(1));
  int width = 0, height = 0;
  popup.get_size(width, height);
  EXPECT_EQ(width, 937);
  EXPECT_EQ(height, 500);
  EXPECT_TRUE(popup.get_resizable());
  EXPECT_TRUE(popup.get_decorated());
  // Read from the state GDK reports for the window on the screen, not from what the program asked
  // for.
  EXPECT_TRUE(popup_tests::KeptAbove(popup));
  auto screen = popup.get_screen();
  int x = 0, y = 0;
  popup.get_position(x, y);
  // Centred, with integer division: on a screen 1280 wide, (1280 - 937) / 2 gives 171.
  EXPECT_EQ(x, (screen->get_width() - 937) / 2);
  EXPECT_EQ(y, (screen->get_height() - 500) / 2);

  // Places are x, y, width and height within Panel1. Neighbours stand 7 pixels apart: the first
  // button ends at 73 and the next begins at 80; the box ends at 240 + 497 = 737 and GİT begins at
  // 744.
  struct Control {
    const char* name;
    Gtk::Widget* widget;
    const char* text;
    Box place;
  } bar[] = {
      {"SpeedButton1", &popup.SpeedButton1, "GERİ", {0, 0, 73, 22}},
      {"SpeedButton2", &popup.SpeedButton2, "İLERİ", {80, 0, 73, 22}},
      {"SpeedButton5", &popup.SpeedButton5, "YENİLE", {160, 0, 73, 22}},
      {"Edit1", &popup.Edit1, "http://www.", {240, 0, 497, 21}},
      {"SpeedButton3", &popup.SpeedButton3, "GİT", {744, 0, 73, 22}},
      {"SpeedButton4", &popup.SpeedButton4, "DUR", {824, 0, 73, 22}},
  };
  // The bar's places stay put when the window grows; the bar and the page take the width.
  for (int grown : {0, 1}) {
    if (grown) {
      popup.resize(1100, 640);
      // A resize takes effect only once the main loop has handled it, so the new height is waited
      // for before anything is measured.
      ASSERT_TRUE(SpinUntil([&] { return popup.Client().get_allocated_height() == 640; }));
      ASSERT_TRUE(testing_support::SpinUntilLaidOut(popup));
    }
    const int w = grown ? 1100 : 937, h = grown ? 640 : 500;
    EXPECT_EQ(PlaceIn(popup.Panel1, popup.Client()), (Box{0, 0, w, 25})) << grown;
    // The page fills what the 25 pixel bar leaves: 475 of 500 at first, 615 of 640 once grown.
    EXPECT_EQ(PlaceIn(popup.WebBrowser1->Widget(), popup.Client()), (Box{0, 25, w, h - 25})) << grown;
    for (const auto& c : bar) EXPECT_EQ(PlaceIn(*c.widget, popup.Panel1), c.place) << c.name << " " << grown;
  }
  for (const auto& c : bar) {
    // The address box is no button; its starting text is checked where the popups are first
    // requested.
    if (auto* button = dynamic_cast<Gtk::Button*>(c.widget)) {
      EXPECT_EQ(button->get_label(), c.text) << c.name;
    }
    // Right-to-left reading on the bar only; the page keeps its own.
    EXPECT_EQ(c.widget->get_direction(), Gtk::TEXT_DIR_RTL) << c.name;
  }
  EXPECT_EQ(popup.WebBrowser1->Widget().get_direction(), Gtk::TEXT_DIR_LTR);
  // Alignment stays left-to-right: the address begins at the left of the box.
  EXPECT_EQ(popup.Edit1.get_alignment(), 0.0f);
}

// Later popups are not cascaded: each opens exactly over the first, even while that one is still
// open.
TEST_F(PopupTest, ManyRequestsGiveWindowsOfOneSizeAtOnePlace) {
  std::vector<app::TForm3*> popups;
  for (int i = 0; i < 3; ++i) popups.push_back(&Request(Tab(2)));
  for (app::TForm3* popup : popups) {
    int x = 0, y = 0, w = 0, h = 0;
    popup->get_position(x, y);
    popup->get_size(w, h);
    int x0 = 0, y0 = 0;
    popups[0]->get_position(x0, y0);
    // The first popup is compared with itself too, which still checks its size against 937 by 500.
    EXPECT_EQ((Box{x, y, w, h}), (Box{x0, y0, 937, 500}));
  }
}

TEST_F(PopupTest, TimerPutsTheBarePageTitleInTheCaptionAndTheAddressInTheBox) {
  app::TForm3& popup = Request(Tab(1));
  browser::FakeBrowser& page = Page(popup);
  page.title = "Sonuç Sayfası";
  page.url = "http://sonuc.test/a?b=1";
  // The limit leaves room for several ticks of the one second timer. The box is read afterwards
  // without another wait, so the address must have arrived no later than the title.
  ASSERT_TRUE(SpinUntil([&] { return popup.Caption() == "Sonuç Sayfası"; }, 5s)) << popup.Caption().raw();
  EXPECT_EQ(popup.get_title(), "Sonuç Sayfası");
  EXPECT_EQ(popup.Edit1.Text(), "http://sonuc.test/a?b=1");
  // The main window's caption and the application title are not the popup's business.
  EXPECT_EQ(Form1().Caption().raw().find("Sonuç"), std::string::npos);
  EXPECT_EQ(fw::Application::Current().Title().raw().find("Sonuç"), std::string::npos);
}

TEST_F(PopupTest, TimerSleepsUntilThePageOrTheBoxChangesAndStillFollows) {
  using Change = std::function<void(app::TForm3&, browser::FakeBrowser&)>;
  // The last two fields are what the caption and the box must settle at after the change.
  struct Case {
    const char* what;
    Change change;
    const char* caption;
    const char* box;
  } cases[] = {
      {"title", [](app::TForm3&, browser::FakeBrowser& p) { p.title = "Yeni Başlık"; }, "Yeni Başlık",
       "http://ilk.test/"},
      {"address", [](app::TForm3&, browser::FakeBrowser& p) { p.url = "http://iki.test/"; }, "İlk",
       "http://iki.test/"},
      {"navigation", [](app::TForm3&, browser::FakeBrowser& p) { p.Navigate("uc.test"); }, "", "http://uc.test"},
      // Typed without a click into the box: the timer goes on and puts the address back.
      {"typing", [](app::TForm3& w, browser::FakeBrowser&) { w.Edit1.SetText("yazılan"); }, "İlk",
       "http://ilk.test/"},
  };
  for (const auto& c : cases) {
    // A fresh popup for each case, so that no change carries over into the next.
    app::TForm3& popup = Request(Tab(1));
    browser::FakeBrowser& page = Page(popup);
    page.title = "İlk";
    page.url = "http://ilk.test/";
    // The timer must be asleep before the change; otherwise an ordinary tick would pick the change
    // up and the waking would go untested.
    ASSERT_TRUE(SpinUntil([&] { return popup.Caption() == "İlk" && popup.Timer1.Sleeping(); }, 5s)) << c.what;
    c.change(popup, page);
    // Checked before the main loop runs again: the change itself has to wake the timer.
    EXPECT_FALSE(popup.Timer1.Sleeping()) << c.what;
    EXPECT_TRUE(SpinUntil(
        [&] { return popup.Caption() == c.caption && popup.Edit1.Text() == c.box && popup.Timer1.Sleeping(); }, 5s))
        << c.what << ": " << popup.Caption().raw() << " | " << popup.Edit1.Text().raw();
  }
  // The popup made at start, which nothing refers to, sleeps after its first tick too.
  EXPECT_TRUE(SpinUntil([&] { return start_popup->Timer1.Sleeping(); }, 5s));
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(PopupTest, ClickInTheAddressBoxStopsFollowingUntilGoOrEnter) {
  struct Case {
    const char* how;
    std::function<void(app::TForm3&)> go;
  } cases[] = {
      {"GİT", [](app::TForm3& p) { fwtest::Click(p.SpeedButton3); }},
      {"Enter", [](app::TForm3& p) { fwtest::Key(p, GDK_KEY_Return); }},
  };
  for (const auto& c : cases) {
    app::TForm3& popup = Request(Tab(1));
    browser::FakeBrowser& page = Page(popup);
    // It is the click that turns the timer off, so the text set next is not overwritten by the
    // page's address.
    fwtest::Click(popup.Edit1);
    EXPECT_FALSE(popup.Timer1.Enabled()) << c.how;
    // No scheme and a space inside, so that any tidying on the way to the control would show in
    // the log.
    popup.Edit1.SetText("yerel.test/ara dizin");
    page.title = "Gezilen";
    page.url = "http://gezilen.test/";
    // The address timer, had it still run, would have ticked by then.
    ASSERT_TRUE(testing_support::SpinForTicks(std::chrono::milliseconds(popup.Timer1.Interval()), 1));
    EXPECT_EQ(popup.Edit1.Text(), "yerel.test/ara dizin") << c.how;
    EXPECT_EQ(popup.Caption(), "Ombrivo") << c.how;

    c.go(popup);
    // The box's text as it stands: no scheme, no trimming.
    EXPECT_EQ(page.log, std::vector<std::string>{"Navigate yerel.test/ara dizin"}) << c.how;
    EXPECT_TRUE(popup.Timer1.Enabled()) << c.how;
    // Set only after the command, because navigating clears the title in the double.
    page.title = "Varılan";
    ASSERT_TRUE(SpinUntil([&] { return popup.Caption() == "Varılan"; }, 5s)) << c.how;
    // The log holds the text as it was sent; the scheme in the box comes from the address the
    // double made of it.
    EXPECT_EQ(popup.Edit1.Text(), "http://yerel.test/ara dizin") << c.how;
  }
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(PopupTest, EnterGoesOnToTheAddressBox) {
  app::TForm3& popup = Request(Tab(1));
  // The handler takes the key by reference and could swallow it by changing it. It must come back
  // as Enter, so that the box still gets to handle it.
  char32_t key = fw::kEnter;
  popup.Edit1KeyPress(key);
  EXPECT_EQ(key, fw::kEnter);
  // An untouched box is sent as well, with its starting text.
  EXPECT_EQ(Page(popup).log, std::vector<std::string>{"Navigate http://www."});
}

TEST_F(PopupTest, KeyboardFocusInTheAddressBoxKeepsFollowing) {
  app::TForm3& popup = Request(Tab(1));
  browser::FakeBrowser& page = Page(popup);
  page.url = "http://izlenen.test/";
  // Focus without a click: only the click turns the timer off, so the typed text gives way to the
  // page's address at a later tick.
  popup.Edit1.grab_focus();
  fwtest::Type(popup, "yazı");
  EXPECT_TRUE(popup.Timer1.Enabled());
  EXPECT_TRUE(SpinUntil([&] { return popup.Edit1.Text() == "http://izlenen.test/"; }, 5s))
      << popup.Edit1.Text().raw();
}

TEST_F(PopupTest, BarCommandsAndTheirErrors) {
  using Button = fw::SpeedButton app::TForm3::*;
  // The button is a pointer to member, so one table serves the new popup that each round makes.
  struct Case {
    const char* caption;
    Button button;
    const char* operation;
    bool reported;  // Back and Forward drop their errors
  } cases[] = {
      {"GERİ", &app::TForm3::SpeedButton1, "GoBack", false},
      {"İLERİ", &app::TForm3::SpeedButton2, "GoForward", false},
      {"YENİLE", &app::TForm3::SpeedButton5, "Refresh", true},
      {"DUR", &app::TForm3::SpeedButton4, "Stop", true},
      {"GİT", &app::TForm3::SpeedButton3, "Navigate", true},
  };
  for (const auto& c : cases) {
    // Both states are tried, to tell a command that leaves the timer alone from one that sets it.
    for (bool timer_on : {true, false}) {
      // The recorder outlives the rounds, and the count below is for this round alone.
      recorders.dialogs.clear();
      app::TForm3& popup = Request(Tab(1));
      browser::FakeBrowser& page = Page(popup);
      popup.Timer1.SetEnabled(timer_on);
      fwtest::Click(popup.*c.button);
      ASSERT_FALSE(page.log.empty()) << c.caption;
      EXPECT_EQ(page.log.back().substr(0, std::string(c.operation).size()), c.operation) << c.caption;
      // Only GİT turns the timer on; nothing here turns it off.
      const bool go = std::string(c.operation) == "Navigate";
      EXPECT_EQ(popup.Timer1.Enabled(), timer_on || go) << c.caption;

      // Turned on again so that the last check can show that a failing command does not stop it.
      popup.Timer1.SetEnabled(true);
      page.FailNext(c.operation, "Denetim hatası");
      fwtest::Click(popup.*c.button);
      // Fatal, because the first dialog is read next.
      ASSERT_EQ(recorders.dialogs.size(), c.reported ? 1u : 0u) << c.caption;
      if (c.reported) {
        // The program adds the full stop to the control's message.
        EXPECT_EQ(recorders.dialogs[0].text, "Denetim hatası.") << c.caption;
        EXPECT_EQ(recorders.dialogs[0].caption, fw::Application::Current().Title()) << c.caption;
        EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::Error) << c.caption;
      }
      EXPECT_TRUE(popup.Timer1.Enabled()) << c.caption;
      EXPECT_TRUE(popup.get_visible()) << c.caption;
    }
  }
}

TEST_F(PopupTest, BackAndForwardStepThroughThePopupsOwnHistory) {
  app::TForm3& popup = Request(Tab(1));
  browser::FakeBrowser& page = Page(popup);
  page.Navigate("http://bir.test/");
  page.Navigate("http://iki.test/");
  fwtest::Click(popup.SpeedButton1);
  EXPECT_EQ(page.url, "http://bir.test/");
  // This must leave the position alone. From the second page the clicks go to the first, stay
  // there, then go to the second; a step lost before the start would make Forward end on the first
  // page.
  fwtest::Click(popup.SpeedButton1);  // nothing earlier
  fwtest::Click(popup.SpeedButton2);
  EXPECT_EQ(page.url, "http://iki.test/");
  fwtest::Click(popup.SpeedButton2);  // nothing later
  EXPECT_EQ(page.url, "http://iki.test/");
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(PopupTest, FailingTickIsReportedAndTheTimerGoesOn) {
  app::TForm3& popup = Request(Tab(1));
  browser::FakeBrowser& page = Page(popup);
  // The tick reads the title through this operation, so the failure strikes inside the timer's
  // handler.
  page.FailNext("LocationName", "Başlık okunamadı");
  ASSERT_TRUE(SpinUntil([&] { return !recorders.dialogs.empty(); }, 5s));
  EXPECT_EQ(recorders.dialogs[0].text, "Başlık okunamadı.");
  // Set after the dialog, so only a tick later than the failing one can bring it into the caption.
  page.title = "Sonra";
  EXPECT_TRUE(SpinUntil([&] { return popup.Caption() == "Sonra"; }, 5s));
  EXPECT_TRUE(popup.Timer1.Enabled());
  // The failure was armed once, so the later ticks must add no second dialog.
  EXPECT_EQ(recorders.dialogs.size(), 1u);
}

TEST_F(PopupTest, ClosedPopupIsHiddenAndLivesOn) {
  app::TForm3& first = Request(Tab(3));
  // Owned by the first popup, not by the main window, so it shows whether closing an owner takes
  // its popups along.
  app::TForm3& second = Request(Page(first));
  fwtest::SendDelete(first);
  EXPECT_FALSE(first.get_visible());
  EXPECT_TRUE(second.get_visible());
  // Closing only hides: the owner still holds the window, and the reference stays good.
  ASSERT_EQ(Popups(*context.Form1).size(), 1u);
  EXPECT_EQ(Popups(*context.Form1)[0], &first);
  EXPECT_EQ(Popups(first).size(), 1u);

  // Its timer goes on ticking while it is hidden.
  Page(first).title = "Gizlide";
  EXPECT_TRUE(SpinUntil([&] { return first.Caption() == "Gizlide"; }, 5s));
  EXPECT_FALSE(first.get_visible());

  // Its page can still ask for windows, and they come up.
  app::TForm3& third = Request(Page(first));
  EXPECT_TRUE(third.get_visible());
  EXPECT_EQ(Popups(first).size(), 2u);
  EXPECT_FALSE(first.get_visible());
  // Closing a popup ends nothing else.
  EXPECT_FALSE(fw::Application::Current().Terminated());
}

TEST_F(PopupTest, AClosedPopupIsMutedUntilItIsShownAgain) {
  app::TForm3& popup = Request(Tab(1));
  EXPECT_FALSE(Page(popup).muted);
  fwtest::SendDelete(popup);
  EXPECT_TRUE(Page(popup).muted);
  EXPECT_EQ(context.closed_popups.Count(), 1u);
  // Showing it takes it off the list of closed popups and gives its sound back.
  popup.show();
  EXPECT_FALSE(Page(popup).muted);
  EXPECT_EQ(context.closed_popups.Count(), 0u);
  // Closed by its keys, it is muted as by its close box.
  fwtest::Key(popup, GDK_KEY_w, GDK_CONTROL_MASK);
  EXPECT_FALSE(popup.get_visible());
  EXPECT_TRUE(Page(popup).muted);
}

// Closing a popup beyond the limit destroys the one closed longest ago. The counts are laid out so
// that exactly the last closing passes the limit.
TEST_F(PopupTest, PastTwentyClosedTheOneClosedLongestAgoGoesAndItsPopupsPassToItsOwner) {
  app::TForm3& first = Request(Tab(3));
  app::TForm3& child = Request(Page(first));  // stays open
  fwtest::SendDelete(first);
  // Closed popups of every owner count together; one closed and shown again is none of them.
  app::TForm3& reopened = Request(Tab(1));
  fwtest::SendDelete(reopened);
  // Were it still counted, the loop below would pass the limit one closing early and the first
  // popup would go too soon.
  reopened.show();
  std::vector<app::TForm3*> later;
  // With the first popup already closed, k runs from 1 to 19. The ten odd ones belong to the
  // search window, the nine even ones to the child.
  for (std::size_t k = 1; k < app::ClosedPopups::kKept; ++k) {
    app::TForm3& popup = Request(k % 2 ? *browsers.made[6] : Page(child));
    fwtest::SendDelete(popup);
    later.push_back(&popup);
  }
  // Twenty closed, counting the first: all of them kept.
  EXPECT_EQ(context.closed_popups.Count(), app::ClosedPopups::kKept);
  ASSERT_EQ(Popups(*context.Form1).size(), 2u);  // the first and the one shown again
  EXPECT_EQ(Popups(*context.Form1)[0], &first);

  app::TForm3& last = Request(Tab(1));
  {
    // The first goes now, with its address box that had the keyboard.
    testing_support::ToolkitComplaints complaints;
    // The twenty-first closing, which destroys the first popup. From here on only its address may
    // be compared; the reference must not be used.
    fwtest::SendDelete(last);
    EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});
  }
  EXPECT_EQ(context.closed_popups.Count(), app::ClosedPopups::kKept);
  const auto of_main = Popups(*context.Form1);
  EXPECT_EQ(std::find(of_main.begin(), of_main.end(), &first), of_main.end()) << "the first closed was kept";
  // Its open popup lives on, now the main window's, with its own popups.
  ASSERT_NE(std::find(of_main.begin(), of_main.end(), &child), of_main.end());
  // The child moves up one level, to the owner of the popup that went.
  EXPECT_EQ(child.Owner(), context.Form1);
  EXPECT_TRUE(child.get_visible());
  // Integer division gives the even rounds: 19 / 2 = 9.
  EXPECT_EQ(Popups(child).size(), later.size() / 2);
  // Only one popup had to go; the others closed are still there, hidden and muted.
  for (app::TForm3* popup : later) {
    EXPECT_FALSE(popup->get_visible());
    EXPECT_TRUE(Page(*popup).muted);
  }
  EXPECT_TRUE(reopened.get_visible());
  EXPECT_TRUE(recorders.dialogs.empty());
}

// A confined page's window keeps to the page's proxy, until the user types an
// address of their own into it and sends it: that goes where they said.
TEST_F(PopupTest, GitTakesTheConfinementOffThePopupBeforeItLoadsTheTypedAddress) {
  browser::FakeBrowser& tab = Tab(1);
  // Confined before the request, because the popup takes its confinement over from the page that
  // asks.
  tab.ConfineTo("http://127.0.0.1:9/vekil/");
  app::TForm3& popup = Request(tab);
  browser::FakeBrowser& page = Page(popup);
  ASSERT_EQ(page.Confinement(), "http://127.0.0.1:9/vekil/");
  // Emptied so that the log below holds only what the click causes.
  page.log.clear();
  popup.Edit1.SetText("orneksite.test/yazilan");
  fwtest::Click(popup.SpeedButton3);
  // The order matters: lifted after the load, the confinement would still apply to the typed
  // address.
  EXPECT_EQ(page.log, (std::vector<std::string>{"Unconfine", "Navigate orneksite.test/yazilan"}));
  EXPECT_EQ(page.Confinement(), "");
  // Only the popup is released; the page that asked for it stays confined.
  EXPECT_EQ(tab.Confinement(), "http://127.0.0.1:9/vekil/");
}

}  // namespace
