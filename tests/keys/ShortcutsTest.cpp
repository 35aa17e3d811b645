// Each key and mouse button of the windows, and what it runs, over the test
// double: the handler a click would run, the tab shown, the zoom, the find bar.
#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "FrameworkTest.h"
#include "WindowManager.h"

namespace {

using namespace std::chrono_literals;

// Short, so that the tables of keys below read as the keys are written.
constexpr guint ctrl = GDK_CONTROL_MASK, alt = GDK_MOD1_MASK, shift = GDK_SHIFT_MASK;

// A key pressed with its modifiers, and what it did to the window, in words.
struct KeyCase {
  // Names the case in a failure message; the test reads nothing else from it.
  const char* keys;
  guint keyval;
  guint state;
  // Compared as one whole string, so an extra effect fails a case just as a missing one does. The
  // main window's cases are worded by Outcome(), the popup's by the loop in the popup test.
  std::string outcome;
};

// Tests here share one pattern: Reset() brings the main window to a known state, fwtest::Key sends
// the key, and the result is read from the double's log, from the widgets or from Outcome().
class ShortcutsTest : public AppFixture {
 protected:
  // The base fixture is set up first because the later steps already use Form1(). The window has
  // to be on screen before a test can give it the focus and send it keys.
  void SetUp() override {
    AppFixture::SetUp();
    ShowMainWindow();
    fwtest::ShowAndWait(Form1());
  }

  // Tab 1 shown and followed, logs empty, find bar closed, the focus on `focus`.
  void Reset(Gtk::Widget& focus) {
    // Order matters here: the tab is shown first, then the traces of the last key are wiped, and
    // the focus comes last so that nothing before it can move it away.
    app::TForm1& f = Form1();
    f.PageControl1.SetActivePageIndex(0);
    // Showing a tab takes effect only when the page maps, so the wait lets that step finish before
    // the logs are cleared. Otherwise its effects could be counted as the next key's.
    ASSERT_TRUE(testing_support::SpinUntil([&] { return f.Edit2.Text() == "1"; }));
    f.FindBar1.hide();
    for (int tab = 1; tab <= 5; ++tab) {
      // The log is cleared again after the zoom is set back, because a zoom change is itself an
      // entry, such as "Zoom 100%", and would show up in the next outcome.
      Tab(tab).log.clear();
      Tab(tab).SetZoomLevel(1.0);
      Tab(tab).log.clear();
    }
    // Drops a selection left by an earlier Ctrl+L, F6 or Alt+D, so that "address selected" in an
    // outcome can only come from the key under test.
    f.Edit1.select_region(0, 0);
    focus.grab_focus();
    fwtest::FocusIn(f);
  }

  // What a key did to the main window, in words.
  std::string Outcome() {
    // Builds the sentence in a fixed order: tab, log entries, address box, pause, find bar, save
    // window. With "1" in Edit2 and one entry in tab 1's log it reads "tab 1, 1:Zoom 110%". The
    // logs of all five tabs are read, so a command that reached the wrong tab shows under that
    // tab's number.
    app::TForm1& f = Form1();
    std::string out = "tab " + f.Edit2.Text().raw();
    for (int tab = 1; tab <= 5; ++tab)
      for (const std::string& entry : Tab(tab).log) out += ", " + std::to_string(tab) + ":" + entry;
    // Needs both the focus and a selection as long as the text. An empty box has 0 of 0 characters
    // selected, so there the focus alone is enough.
    if (f.get_focus() == &f.Edit1 && f.Edit1.SelLength() == static_cast<int>(f.Edit1.Text().size()))
      out += ", address selected";
    // Asks the timer of the tab now shown, not tab 1's. std::stoi throws if Edit2 holds no number,
    // so the box must already name a tab.
    if (!f.SyncTimer(std::stoi(f.Edit2.Text().raw())).Enabled()) out += ", paused";
    if (f.FindBar1.get_visible() && f.get_focus() == &f.FindBar1.Text) out += ", find bar";
    // Read from the flag and not from the window, which has been closed again by the time the key
    // returns.
    if (saved_shown) out += ", save window";
    return out;
  }

  // The save window is modal: it is noted and closed from within its loop.
  bool saved_shown = false;
  void CloseSaveWindowWhenShown() {
    // Closing is left to an idle callback, which runs once the modal loop is turning; without it
    // the key that opened the window would not return. The connection is not cut after the first
    // showing, so one call serves every later Ctrl+S of the test.
    context.Form4->signal_show().connect([this] {
      saved_shown = true;
      Glib::signal_idle().connect_once([this] { context.Form4->Close(); });
    });
  }
};

TEST_F(ShortcutsTest, EachKeyOfTheMainWindowRunsItsCommand) {
  // The tab keys wrap around: from tab 1, Ctrl+Shift+Tab and Ctrl+Page Up end at tab 5. In "1:Find
  // , find bar" the entry is "Find " followed by an empty search text, hence the space before the
  // comma. Zoom cases start from 100% each time because Reset() restores it.
  const std::vector<KeyCase> cases = {
      {"F5", GDK_KEY_F5, 0, "tab 1, 1:Refresh"},
      {"Ctrl+R", GDK_KEY_r, ctrl, "tab 1, 1:Refresh"},
      {"Alt+Left", GDK_KEY_Left, alt, "tab 1, 1:GoBack"},
      {"Alt+Right", GDK_KEY_Right, alt, "tab 1, 1:GoForward"},
      {"Escape", GDK_KEY_Escape, 0, "tab 1, 1:Stop"},
      // The keyboard's click into the address box: the tab pauses, so what is typed stays.
      {"Ctrl+L", GDK_KEY_l, ctrl, "tab 1, address selected, paused"},
      {"F6", GDK_KEY_F6, 0, "tab 1, address selected, paused"},
      {"Alt+D", GDK_KEY_d, alt, "tab 1, address selected, paused"},
      {"Ctrl+Tab", GDK_KEY_Tab, ctrl, "tab 2"},
      {"Ctrl+Shift+Tab", GDK_KEY_ISO_Left_Tab, ctrl | shift, "tab 5"},
      {"Ctrl+Page Down", GDK_KEY_Page_Down, ctrl, "tab 2"},
      {"Ctrl+Page Up", GDK_KEY_Page_Up, ctrl, "tab 5"},
      {"Ctrl+1", GDK_KEY_1, ctrl, "tab 1"},
      {"Ctrl+3", GDK_KEY_3, ctrl, "tab 3"},
      {"Ctrl+5", GDK_KEY_5, ctrl, "tab 5"},
      {"Ctrl+plus (Shift and =)", GDK_KEY_plus, ctrl | shift, "tab 1, 1:Zoom 110%"},
      {"Ctrl+= ", GDK_KEY_equal, ctrl, "tab 1, 1:Zoom 110%"},
      {"Ctrl+keypad plus", GDK_KEY_KP_Add, ctrl, "tab 1, 1:Zoom 110%"},
      {"Ctrl+minus", GDK_KEY_minus, ctrl, "tab 1, 1:Zoom 90%"},
      {"Ctrl+0", GDK_KEY_0, ctrl, "tab 1, 1:Zoom 100%"},
      {"Ctrl+F", GDK_KEY_f, ctrl, "tab 1, 1:Find , find bar"},
      {"Ctrl+S", GDK_KEY_s, ctrl, "tab 1, save window"},
      {"Ctrl+P", GDK_KEY_p, ctrl, "tab 1, 1:Print"},
      {"F5 with Shift is no shortcut", GDK_KEY_F5, shift, "tab 1"},
      {"R alone is no shortcut", GDK_KEY_r, 0, "tab 1"},
  };
  app::TForm1& f = Form1();
  CloseSaveWindowWhenShown();
  // From the tab strip and from the search box: no control in the window keeps these keys.
  for (Gtk::Widget* focus : std::initializer_list<Gtk::Widget*>{&f.PageControl1, &f.Edit4}) {
    for (const KeyCase& c : cases) {
      Reset(*focus);
      // Reset() leaves this flag alone, so it is cleared here; otherwise every case after Ctrl+S
      // would report the save window.
      saved_shown = false;
      fwtest::Key(f, c.keyval, c.state);
      // A tab shown runs its step when it maps.
      testing_support::SpinUntil([&] { return Outcome() == c.outcome; }, 2s);
      // The comparison is made again after the wait, so that a case that ran out of time prints
      // the outcome it did reach.
      EXPECT_EQ(Outcome(), c.outcome) << c.keys << " from " << G_OBJECT_TYPE_NAME(focus->gobj());
    }
  }
  // Checked after both rounds of the table, so it covers every key in it and not just the two
  // named.
  EXPECT_EQ(recorders.dialogs.size(), 0u) << "Back and Forward with no page say nothing";
}

TEST_F(ShortcutsTest, CtrlQClosesTheMainWindowAsItsCloseBoxDoes) {
  Reset(Form1().PageControl1);
  fwtest::Key(Form1(), GDK_KEY_q, GDK_CONTROL_MASK);
  EXPECT_FALSE(Form1().get_visible());
  // A hidden window alone would not show that the program ends with it, so the application's own
  // flag is checked too.
  EXPECT_TRUE(fw::Application::Current().Terminated());
}

TEST_F(ShortcutsTest, ATabShownByKeyIsFollowedAndTheOthersAreNot) {
  app::TForm1& f = Form1();
  Reset(f.PageControl1);
  // Pausing tab 1 by hand gives the loop below a tab that must not be turned on again by showing
  // another.
  f.Edit1Click();  // tab 1 paused
  fwtest::Key(f, GDK_KEY_4, GDK_CONTROL_MASK);
  ASSERT_TRUE(testing_support::SpinUntil([&] { return f.Edit2.Text() == "4"; }));
  // The comparison works both ways: tab 4's timer must run, and the timers of tabs 1, 2, 3 and 5
  // must not.
  for (int tab = 1; tab <= 5; ++tab) EXPECT_EQ(f.SyncTimer(tab).Enabled(), tab == 4) << tab;
}

TEST_F(ShortcutsTest, EscapeInAPagesFieldIsTheFields) {
  app::TForm1& f = Form1();
  struct Case {
    const char* where;
    bool focus_in_page;
    bool editing_text;
    std::vector<std::string> log;
  };
  // Escape is left to the page only when both flags hold; the second and third cases take away one
  // each, and then the load is stopped.
  const std::vector<Case> cases = {
      {"in the page's field", true, true, {}},
      {"in the page, no field", true, false, {"Stop"}},
      {"in the search box, the page's caret in a field", false, true, {"Stop"}},
  };
  // The double's page is a label, which takes the focus only while selectable.
  dynamic_cast<Gtk::Label&>(Tab(1).Widget()).set_selectable(true);
  for (const Case& c : cases) {
    // The cast gives both branches the type Gtk::Widget&, which the conditional needs to yield a
    // reference.
    Reset(c.focus_in_page ? Tab(1).Widget() : static_cast<Gtk::Widget&>(f.Edit4));
    Tab(1).editing_text = c.editing_text;
    fwtest::Key(f, GDK_KEY_Escape);
    EXPECT_EQ(Tab(1).log, c.log) << c.where;
  }
}

TEST_F(ShortcutsTest, ZoomStepsAndEndsAtItsLimits) {
  app::TForm1& f = Form1();
  Reset(f.PageControl1);
  // There is no Reset() between the presses, so each one steps on from the last. The steps cannot
  // all be 0.1: twenty of those down from 3.0 would end at 1.0, while the second loop has to
  // arrive at 0.3.
  for (int i = 0; i < 20; ++i) fwtest::Key(f, GDK_KEY_plus, GDK_CONTROL_MASK);
  EXPECT_DOUBLE_EQ(Tab(1).ZoomLevel(), 3.0);
  for (int i = 0; i < 20; ++i) fwtest::Key(f, GDK_KEY_minus, GDK_CONTROL_MASK);
  EXPECT_DOUBLE_EQ(Tab(1).ZoomLevel(), 0.3);
  EXPECT_DOUBLE_EQ(Tab(2).ZoomLevel(), 1.0) << "zoom belongs to the active tab's page";
}

TEST_F(ShortcutsTest, RefreshByKeyReportsItsErrorAsAClickDoes) {
  app::TForm1& f = Form1();
  Reset(f.PageControl1);
  Tab(1).FailNext("Refresh", "Sayfa yenilenemedi");
  fwtest::Key(f, GDK_KEY_F5);
  // An ASSERT, because the next lines index the first dialog. Its text is the browser's message
  // with a full stop added.
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_EQ(recorders.dialogs[0].text, "Sayfa yenilenemedi.");
  EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::Error);
}

TEST_F(ShortcutsTest, MouseSideButtonsGoBackAndForwardOverThePage) {
  app::TForm1& f = Form1();
  Reset(f.PageControl1);
  fwtest::Click(Tab(1).Widget(), 8);
  fwtest::Click(Tab(1).Widget(), 9);
  // A plain left click is sent as well, to show that it adds nothing to the log.
  fwtest::Click(Tab(1).Widget(), 1);
  EXPECT_EQ(Tab(1).log, (std::vector<std::string>{"GoBack", "GoForward"}));
}

TEST_F(ShortcutsTest, TheFindBarSearchesTheActivePageAndEscapeClosesIt) {
  app::TForm1& f = Form1();
  Reset(f.PageControl1);
  // Three matches are expected although the first is written "Elma", so the search must ignore
  // case.
  Tab(1).markup = "<p>Elma, armut, elma ve kiraz; bir elma daha.</p>";
  fwtest::Key(f, GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_TRUE(f.FindBar1.get_visible());
  fwtest::Type(f, "elma");
  EXPECT_EQ(f.FindBar1.Matches.get_text(), "3 eşleşme");
  fwtest::Key(f, GDK_KEY_Return);
  fwtest::Click(f.FindBar1.Previous);
  // The letter has to land after "elma", as the "Find elmax" entry below shows, so clicking the
  // Previous button must leave the keyboard and the caret in the search text.
  fwtest::Type(f, "x");
  EXPECT_EQ(f.FindBar1.Matches.get_text(), "Bulunamadı");
  fwtest::Key(f, GDK_KEY_Escape);
  EXPECT_FALSE(f.FindBar1.get_visible());
  // Opening the bar searches for the empty text, and then each typed letter searches again with
  // all the text so far. The full list is compared, so a "Stop" from the Escape would fail it.
  EXPECT_EQ(Tab(1).log, (std::vector<std::string>{"Find ", "Find e", "Find el", "Find elm", "Find elma",
                                                  "FindNext", "FindPrevious", "Find elmax", "EndFind"}))
      << "Escape in the bar closes the bar and stops no load";
}

TEST_F(ShortcutsTest, PopupKeysRunItsOwnBarAndEscapeOrCtrlWHideIt) {
  const std::vector<KeyCase> cases = {
      {"F5", GDK_KEY_F5, 0, "Refresh"},
      {"Ctrl+R", GDK_KEY_r, ctrl, "Refresh"},
      {"Alt+Left", GDK_KEY_Left, alt, "GoBack"},
      {"Alt+Right", GDK_KEY_Right, alt, "GoForward"},
      {"Ctrl+plus", GDK_KEY_plus, ctrl, "Zoom 110%"},
      {"Ctrl+minus", GDK_KEY_minus, ctrl, "Zoom 90%"},
      {"Ctrl+F", GDK_KEY_f, ctrl, "Find , find bar"},
      {"Ctrl+P", GDK_KEY_p, ctrl, "Print"},
      {"Ctrl+L", GDK_KEY_l, ctrl, "address selected, timer off"},
      {"F6", GDK_KEY_F6, 0, "address selected, timer off"},
      {"Alt+D", GDK_KEY_d, alt, "address selected, timer off"},
      {"Escape", GDK_KEY_Escape, 0, "hidden"},
      {"Ctrl+W", GDK_KEY_w, ctrl, "hidden"},
  };
  for (const KeyCase& c : cases) {
    // Each case gets a popup of its own, with an empty log and a running timer, so nothing has to
    // be reset between keys. The call returns the browser control; the window around it is the
    // newest one that Form1 owns.
    browser::WebBrowser* control = app::TForm3::NewWindowFor(Form1(), context);
    auto& popup = dynamic_cast<app::TForm3&>(*Form1().Owned().back());
    auto& page = dynamic_cast<browser::FakeBrowser&>(*control);
    fwtest::ShowAndWait(popup);
    // The double's page takes no focus: the keys go to the window itself.
    popup.unset_focus();
    fwtest::FocusIn(popup);
    fwtest::Key(popup, c.keyval, c.state);
    // Pieces are joined in a fixed order: log entries, find bar, address box, hidden. Ctrl+F gives
    // "Find " and then "find bar", which makes "Find , find bar".
    std::string out;
    for (const std::string& entry : page.log) out += (out.empty() ? "" : ", ") + entry;
    auto add = [&](const std::string& what) { out += (out.empty() ? "" : ", ") + what; };
    if (popup.FindBar1.get_visible() && popup.get_focus() == &popup.FindBar1.Text) add("find bar");
    if (popup.get_focus() == &popup.Edit1 && popup.Edit1.SelLength() == static_cast<int>(popup.Edit1.Text().size()))
      add(popup.Timer1.Enabled() ? "address selected, timer on" : "address selected, timer off");
    if (!popup.get_visible()) add("hidden");
    EXPECT_EQ(out, c.outcome) << c.keys;
    popup.hide();
  }
}

// Ctrl+U in the main window and in a popup: a further popup of that window
// shows the active page's source, captioned as any popup is, by the page title.
TEST_F(ShortcutsTest, CtrlUShowsThePagesSourceInAPopupOfTheWindowsOwn) {
  app::TForm1& f = Form1();
  Reset(f.PageControl1);
  Tab(1).url = "http://site.test/a";
  Tab(1).title = "Bir Sayfa";
  Tab(1).markup = "<p>Merhaba</p>";
  Tab(1).log.clear();
  // Counted before the key, because only the growth by one matters and not how many windows the
  // form already owns.
  const std::size_t popups = f.Owned().size();
  fwtest::Key(f, GDK_KEY_u, GDK_CONTROL_MASK);
  // An ASSERT, since back() on the next line must be the new popup and not an older one.
  ASSERT_EQ(f.Owned().size(), popups + 1);
  auto& source = dynamic_cast<app::TForm3&>(*f.Owned().back());
  auto& shown = dynamic_cast<browser::FakeBrowser&>(*source.WebBrowser1);
  EXPECT_EQ(shown.log, (std::vector<std::string>{"ShowSourceOf http://site.test/a"}));
  EXPECT_EQ(shown.markup, "<p>Merhaba</p>");
  EXPECT_TRUE(source.get_visible());
  EXPECT_TRUE(Tab(1).log.empty()) << "the page is not fetched again";
  ASSERT_TRUE(testing_support::SpinUntil([&] { return source.Caption() == "Kaynak: Bir Sayfa"; }, 5s))
      << source.Caption();

  // From the source window itself: the source of the source.
  fwtest::FocusIn(source);
  source.unset_focus();
  fwtest::Key(source, GDK_KEY_u, GDK_CONTROL_MASK);
  // The second source window belongs to the first one, not to the main window. That is why the
  // main window's count is still popups + 1 at the end of the test.
  ASSERT_EQ(source.Owned().size(), 1u);
  auto& again = dynamic_cast<browser::FakeBrowser&>(*dynamic_cast<app::TForm3&>(*source.Owned().back()).WebBrowser1);
  EXPECT_EQ(again.log, (std::vector<std::string>{"ShowSourceOf view-source:http://site.test/a"}));
  source.hide();
  source.Owned().back()->hide();

  // A tab with nothing on show has no source.
  Reset(f.PageControl1);
  f.PageControl1.SetActivePageIndex(1);
  ASSERT_TRUE(testing_support::SpinUntil([&] { return f.Edit2.Text() == "2"; }));
  // Emptied once tab 2 is on show, so the key finds an active page without an address.
  Tab(2).url.clear();
  fwtest::Key(f, GDK_KEY_u, GDK_CONTROL_MASK);
  EXPECT_EQ(f.Owned().size(), popups + 1);
}

// F11 in the main window and in a popup, answered as a window manager would:
// it toggles full screen, and Escape leaves it instead of stopping or closing.
TEST_F(ShortcutsTest, F11TogglesFullScreenAndEscapeLeavesIt) {
  // Has to live through the whole test: it answers each request for full screen, and its count is
  // checked at the end.
  testing_support::FullScreenAnswerer window_manager;
  app::TForm1& f = Form1();
  app::TForm3::NewWindowFor(f, context);
  auto& popup = dynamic_cast<app::TForm3&>(*f.Owned().back());
  fwtest::ShowAndWait(popup);
  auto& popup_page = dynamic_cast<browser::FakeBrowser&>(*popup.WebBrowser1);
  struct Window {
    const char* name;
    Gtk::Window& window;
    browser::FakeBrowser& page;
  };
  for (const Window& w : {Window{"main window", f, Tab(1)}, Window{"popup", popup, popup_page}}) {
    SCOPED_TRACE(w.name);
    // Reset() works on the main window only; the popup needs no more than its log cleared.
    if (&w.window == &f) Reset(f.PageControl1);
    w.page.log.clear();
    struct Step {
      guint key;
      bool full;
    };
    // Escape comes last and from full screen, where it must only leave it. F11 is pressed both
    // ways before that.
    for (const Step& step : {Step{GDK_KEY_F11, true}, Step{GDK_KEY_F11, false}, Step{GDK_KEY_F11, true},
                             Step{GDK_KEY_Escape, false}}) {
      fwtest::FocusIn(w.window);
      fwtest::Key(w.window, step.key);
      EXPECT_TRUE(testing_support::SpinUntil(
          [&] { return testing_support::IsFullScreen(GTK_WIDGET(w.window.gobj())) == step.full; }, 5s))
          << gdk_keyval_name(step.key) << " should leave the window " << (step.full ? "in" : "out of") << " full screen";
    }
    // The streamed text is evaluated only when the expectation fails, that is when the log has an
    // entry, so front() is not called on an empty log.
    EXPECT_TRUE(w.page.log.empty()) << "Escape left full screen and did nothing else: " << w.page.log.front();
    // Matters most for the popup, which Escape would otherwise hide.
    EXPECT_TRUE(w.window.get_visible());
  }
  // Two windows with four steps each make 8 changes, so no key asked twice and none was left out.
  EXPECT_EQ(window_manager.answered, 8);
}

TEST_F(ShortcutsTest, EscapeClosesTheSearchWindowAndTheSaveWindowTakesTheKeyboard) {
  app::TForm2& search = *context.Form2;
  fwtest::ShowAndWait(search);
  fwtest::FocusIn(search);
  fwtest::Key(search, GDK_KEY_Escape);
  EXPECT_FALSE(search.get_visible());

  app::TForm4& save = *context.Form4;
  fwtest::ShowAndWait(save);
  fwtest::FocusIn(save);
  // The first stop is recorded before any key is sent: the window itself must place the focus on
  // SpeedButton1 when it is shown.
  std::vector<Gtk::Widget*> stops{save.get_focus()};
  for (int i = 0; i < 3; ++i) {
    fwtest::FocusIn(save);
    fwtest::Key(save, GDK_KEY_Tab);
    stops.push_back(save.get_focus());
  }
  // Three Tabs from the first button lead back to it, so the ring has exactly these three stops.
  // It also leaves the focus on SpeedButton1 for the Space below.
  EXPECT_EQ(stops, (std::vector<Gtk::Widget*>{&save.SpeedButton1, &save.SpeedButton2, &save.SpeedButton4,
                                               &save.SpeedButton1}));
  // Space on the HTML save: the page has not arrived, as the save says.
  fwtest::Key(save, GDK_KEY_space);
  ASSERT_TRUE(testing_support::SpinUntil([&] { return recorders.dialogs.size() == 1; }));
  EXPECT_EQ(recorders.dialogs[0].text, "Döküman Yüklü Değil!");
  // The refused save must leave the window open, which also means that the Escape after it is what
  // closes it.
  EXPECT_TRUE(save.get_visible());
  fwtest::FocusIn(save);
  fwtest::Key(save, GDK_KEY_Escape);
  EXPECT_FALSE(save.get_visible()) << "Escape runs Kapat";
}

}  // namespace
