// The Go command in open and hidden mode, over test doubles of the tabs.
#include "AppFixture.h"

namespace {

// Drives the Go button over fake tabs that log their calls, and checks what is loaded and what is
// written to the address box, the history and the grid. The table-driven test sets mode, proxy
// index and text on tab 2, clicks once and compares the results with one row. In the grid a tab's
// column is its number less one; row 1 holds the mode flag and row 2 the hidden address. Later
// tests cover repeats, popups, failures and long input, and the last two call the address
// functions without a window.
struct GoCase {
  const char* name;
  bool hidden;
  // "-1" means that no proxy is chosen; hidden mode then refuses to load, while open mode does not
  // care.
  const char* proxy_index;  // text of the proxy index box
  const char* typed;
  // Expected:
  const char* loaded;  // nullptr: nothing loaded
  const char* box_after;
  int sel_start, sel_length;
  const char* history_item;  // nullptr: nothing appended
  const char* mode_flag;
  const char* hidden_address;
  bool message;
};

void PrintTo(const GoCase& c, std::ostream* os) { *os << c.name; }

const char* const kP0 = "http://p0.test/cgi-bin/nph-proxy.cgi/000000A/http/";
const char* const kP1 = "http://p1.test/cgi-bin/nph-proxy.cgi/000000A/http/";
const char* const kP2 = "http://p2.test/cgi-bin/nph-proxy.cgi/000000A/http/";
const char* const kP3 = "http://p3.test/~itcs/proxy/nph-proxy.cgi/000000A/http/";

std::string Cat(const char* a, const char* b) { return std::string(a) + b; }
// Takes "-1" or "0" to "3"; another number would index outside the array. "-1" needs its own
// answer because the test below builds the confinement text for every hidden case, the refused one
// included, before it looks at whether a load is expected.
std::string Prefix(const std::string& index) {
  const char* const prefixes[] = {kP0, kP1, kP2, kP3};
  return index == "-1" ? "" : prefixes[std::stoi(index)];
}

class GoCommandTest : public AppFixture, public ::testing::WithParamInterface<GoCase> {
 protected:
  // Leaves tab 2 active with a known old address in its column and empty call logs, so that what a
  // test finds afterwards comes from its own click.
  void SetUp() override {
    AppFixture::SetUp();
    ShowMainWindow();
    // Work in tab 2, so that a wrong column or a wrong tab shows.
    Form1().PageControl1.SetActivePageIndex(1);
    ASSERT_EQ(Form1().Edit2.Text(), "2");
    // A value that no case types: it must survive an open load and a refused one, and be replaced
    // by a hidden load.
    Form1().StringGrid1.SetCell(1, 2, "old.test");
    // Showing the main window has already made the tabs navigate, and those calls would spoil the
    // exact comparison of the logs.
    for (auto* b : browsers.made) b->log.clear();
  }
};

TEST_P(GoCommandTest, LoadsRecordsAndEditsAsTheModeSays) {
  const GoCase& c = GetParam();
  app::TForm1& f = Form1();
  if (c.hidden) f.RadioButton2.Check();
  f.Edit3.SetText(c.proxy_index);
  f.Edit1.SetText(c.typed);
  // A caret away from the start tells an untouched selection (2, 0) from one that hidden mode has
  // set, which starts at 0.
  f.Edit1.SetSelStart(2);
  // The history is not empty after the start, so the new item is looked for relative to this
  // count.
  const int history_before = f.ComboBox1.Count();

  f.BitBtn3.Click();

  // A hidden load keeps the tab to its proxy from the start; an open one frees it first.
  const std::string confinement = c.hidden ? "ConfineTo " + Prefix(c.proxy_index) : "Unconfine";
  // The whole log is compared, so the order counts too: the confinement must change before the
  // navigation, or the first request would go out under the old rules.
  if (c.loaded)
    EXPECT_EQ(Tab(2).log, (std::vector<std::string>{confinement, "Navigate " + std::string(c.loaded)}));
  else
    EXPECT_TRUE(Tab(2).log.empty());
  for (int tab : {1, 3, 4, 5}) EXPECT_TRUE(Tab(tab).log.empty()) << tab;
  EXPECT_EQ(f.Edit1.Text(), c.box_after);
  EXPECT_EQ(f.Edit1.SelStart(), c.sel_start);
  EXPECT_EQ(f.Edit1.SelLength(), c.sel_length);
  if (c.history_item) {
    ASSERT_EQ(f.ComboBox1.Count(), history_before + 1);
    // Items count from zero, so the old count is the index of the appended item.
    EXPECT_EQ(f.ComboBox1.Item(history_before), c.history_item);
  } else {
    EXPECT_EQ(f.ComboBox1.Count(), history_before);
  }
  // Appending must not move the selection to the new item.
  EXPECT_EQ(f.ComboBox1.ItemIndex(), 0);
  EXPECT_EQ(f.StringGrid1.Cell(1, 1), c.mode_flag);
  EXPECT_EQ(f.StringGrid1.Cell(1, 2), c.hidden_address);
  // The other four tabs keep their open-mode flag; a write to the wrong column would show here.
  for (int col : {0, 2, 3, 4}) EXPECT_EQ(f.StringGrid1.Cell(col, 1), "0");
  if (c.message) {
    ASSERT_EQ(recorders.dialogs.size(), 1u);
    EXPECT_EQ(recorders.dialogs[0].text, "Lütfen Server Seçiniz!");
    EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::None);
    EXPECT_EQ(recorders.dialogs[0].buttons, fw::MsgButtons::Ok);
  } else {
    EXPECT_TRUE(recorders.dialogs.empty());
  }
  // The command neither changes the mode nor the proxy index nor the active tab.
  EXPECT_EQ(f.RadioButton2.Checked(), c.hidden);
  EXPECT_EQ(f.Edit3.Text(), c.proxy_index);
  EXPECT_EQ(f.Edit2.Text(), "2");
}

// These strings live at namespace scope because the cases keep only the pointers from c_str(),
// which must stay valid until the tests have run.
const std::string kHostPath3 = Cat(kP3, "host.test/path");
const std::string kHttps0 = "http://p0.test/cgi-bin/nph-proxy.cgi/000000A/https/s.test/x";
const std::string kBare1 = Cat(kP1, "example.com");
const std::string kUntouched = Cat(kP0, "a.test");
const std::string kShort0 = Cat(kP0, "ab");

const std::string kSecondHttp3 = Cat(kP3, "http://host.test/yol");

INSTANTIATE_TEST_SUITE_P(
    Cases, GoCommandTest,
    ::testing::Values(
        GoCase{.name = "OpenWithScheme", .hidden = false, .proxy_index = "0", .typed = "http://x.test/a",
               .loaded = "http://x.test/a", .box_after = "http://x.test/a", .sel_start = 2, .sel_length = 0,
               .history_item = "http://x.test/a", .mode_flag = "0", .hidden_address = "old.test",
               .message = false},
        GoCase{.name = "OpenIgnoresMissingProxy", .hidden = false, .proxy_index = "-1", .typed = "x.test",
               .loaded = "x.test", .box_after = "x.test", .sel_start = 2, .sel_length = 0,
               .history_item = "x.test", .mode_flag = "0", .hidden_address = "old.test", .message = false},
        GoCase{.name = "HiddenWithoutProxy", .hidden = true, .proxy_index = "-1", .typed = "http://x.test/a",
               .loaded = nullptr, .box_after = "http://x.test/a", .sel_start = 2, .sel_length = 0,
               .history_item = nullptr, .mode_flag = "0", .hidden_address = "old.test", .message = true},
        GoCase{.name = "HiddenStripsHttp", .hidden = true, .proxy_index = "3", .typed = "http://host.test/path",
               .loaded = kHostPath3.c_str(), .box_after = "host.test/path", .sel_start = 0, .sel_length = 0,
               .history_item = "host.test/path", .mode_flag = "1", .hidden_address = "host.test/path",
               .message = false},
        // Only one leading "http://" goes: a second one is part of the address.
        GoCase{.name = "HiddenStripsOneHttpOnly", .hidden = true, .proxy_index = "3",
               .typed = "http://http://host.test/yol", .loaded = kSecondHttp3.c_str(),
               .box_after = "http://host.test/yol", .sel_start = 0, .sel_length = 0,
               .history_item = "http://host.test/yol", .mode_flag = "1", .hidden_address = "http://host.test/yol",
               .message = false},
        GoCase{.name = "HiddenKeepsHttps", .hidden = true, .proxy_index = "0", .typed = "https://s.test/x",
               .loaded = kHttps0.c_str(), .box_after = "https://s.test/x", .sel_start = 0, .sel_length = 7,
               .history_item = "https://s.test/x", .mode_flag = "1", .hidden_address = "https://s.test/x",
               .message = false},
        GoCase{.name = "HiddenWithoutScheme", .hidden = true, .proxy_index = "1", .typed = "example.com",
               .loaded = kBare1.c_str(), .box_after = "example.com", .sel_start = 0, .sel_length = 7,
               .history_item = "example.com", .mode_flag = "1", .hidden_address = "example.com",
               .message = false},
        GoCase{.name = "HiddenExactlyHttp", .hidden = true, .proxy_index = "2", .typed = "http://", .loaded = kP2,
               .box_after = "", .sel_start = 0, .sel_length = 0, .history_item = "", .mode_flag = "1",
               .hidden_address = "", .message = false},
        GoCase{.name = "HiddenShortText", .hidden = true, .proxy_index = "0", .typed = "ab",
               .loaded = kShort0.c_str(), .box_after = "ab", .sel_start = 0, .sel_length = 2,
               .history_item = "ab", .mode_flag = "1", .hidden_address = "ab", .message = false},
        GoCase{.name = "HiddenUntouchedChooserGoesThroughEntry0", .hidden = true, .proxy_index = "0",
               .typed = "a.test", .loaded = kUntouched.c_str(), .box_after = "a.test", .sel_start = 0,
               .sel_length = 6, .history_item = "a.test", .mode_flag = "1", .hidden_address = "a.test",
               .message = false}),
    [](const auto& info) { return std::string(info.param.name); });

using GoCommandMoreTest = AppFixture;

TEST_F(GoCommandMoreTest, RepeatedAddressesAppendEqualItemsAndKeepTheSelection) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  f.Edit1.SetText("same.test");
  f.BitBtn3.Click();
  f.BitBtn3.Click();
  // One item from the start and two from the clicks: equal addresses are not merged.
  ASSERT_EQ(f.ComboBox1.Count(), 3);
  EXPECT_EQ(f.ComboBox1.Item(1), "same.test");
  EXPECT_EQ(f.ComboBox1.Item(2), "same.test");
  EXPECT_EQ(f.ComboBox1.ItemIndex(), 0);
}

// Unlike the table's case of the same kind, this test does not write the proxy index box, so it
// checks the value the form itself starts with.
TEST_F(GoCommandMoreTest, UntouchedChooserAfterStartGoesThroughEntryZero) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  f.RadioButton2.Check();
  f.Edit1.SetText("a.test");
  Tab(1).log.clear();
  f.BitBtn3.Click();
  EXPECT_EQ(Tab(1).log, (std::vector<std::string>{"ConfineTo " + Prefix("0"), "Navigate " + Cat(kP0, "a.test")}));
  EXPECT_TRUE(recorders.dialogs.empty());
}

// A hidden tab's popups keep to its proxy; open mode through Go frees the tab, not the popups it opened before.
TEST_F(GoCommandMoreTest, HiddenTabKeepsItsPopupsToItsProxyUntilGoInOpenMode) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  f.RadioButton2.Check();
  f.Edit3.SetText("3");
  f.Edit1.SetText("gizli.test");
  f.BitBtn3.Click();
  // The fake tab asks for a new window as a page would, and returns the browser that the program
  // supplies for it.
  auto* popup = dynamic_cast<browser::FakeBrowser*>(Tab(1).RaiseNewWindow());
  ASSERT_NE(popup, nullptr);
  // A popup takes over the confinement its tab has at the moment it opens.
  EXPECT_EQ(popup->Confinement(), Prefix("3"));
  EXPECT_EQ(Tab(1).Confinement(), Prefix("3"));

  f.RadioButton1.Check();
  f.Edit1.SetText("acik.test");
  f.BitBtn3.Click();
  EXPECT_EQ(Tab(1).Confinement(), "");
  // Freeing the tab does not reach back to a window already open, which may still show a page that
  // came through the proxy.
  EXPECT_EQ(popup->Confinement(), Prefix("3"));
  auto* later = dynamic_cast<browser::FakeBrowser*>(Tab(1).RaiseNewWindow());
  ASSERT_NE(later, nullptr);
  // The tab is free by now, so a window opened from here on starts without confinement.
  EXPECT_EQ(later->Confinement(), "");
  // The other tabs were never hidden.
  for (int tab : {2, 3, 4, 5}) EXPECT_EQ(Tab(tab).Confinement(), "") << tab;
}

// Without its rules in place a hidden tab loads nothing, rather than load without them.
TEST_F(GoCommandMoreTest, ConfinementThatFailsLoadsNothing) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  f.RadioButton2.Check();
  f.Edit1.SetText("gizli.test");
  Tab(1).log.clear();
  // Makes the next ConfineTo on this tab fail with the given text; the attempt is still logged.
  Tab(1).FailNext("ConfineTo", "Sayfa kuralları hazırlanamadı");
  f.BitBtn3.clicked();
  // No "Navigate" follows the failed call, which is the point: the page must not load unconfined.
  EXPECT_EQ(Tab(1).log, std::vector<std::string>{"ConfineTo " + Prefix("0")});
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  // The error report adds the full stop to the message.
  EXPECT_EQ(recorders.dialogs[0].text, "Sayfa kuralları hazırlanamadı.");
}

TEST_F(GoCommandMoreTest, FailedLoadInOpenModeRecordsNothing) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  f.Edit1.SetText("fails.test");
  Tab(1).FailNext("Navigate", "Adres açılamadı");
  f.BitBtn3.clicked();  // as a user's click: the error goes to the default error report
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_EQ(recorders.dialogs[0].text, "Adres açılamadı.");
  EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::Error);
  // Only the item from the start is there. Open mode writes the history after the load has
  // succeeded, so a failed load leaves no trace.
  EXPECT_EQ(f.ComboBox1.Count(), 1);
  EXPECT_EQ(f.StringGrid1.Cell(0, 1), "0");
}

TEST_F(GoCommandMoreTest, FailedLoadInHiddenModeKeepsWhatWasWrittenBefore) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  f.RadioButton2.Check();
  f.Edit1.SetText("http://fails.test");
  Tab(1).FailNext("Navigate", "Adres açılamadı");
  f.BitBtn3.clicked();
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  // In hidden mode the history, the mode flag and the hidden address are written before the
  // navigation, so they stay although it fails. The address is kept in its stripped form.
  EXPECT_EQ(f.ComboBox1.Count(), 2);
  EXPECT_EQ(f.ComboBox1.Item(1), "fails.test");
  EXPECT_EQ(f.StringGrid1.Cell(0, 1), "1");
  EXPECT_EQ(f.StringGrid1.Cell(0, 2), "fails.test");
}

// Whatever is typed is sent as it stands and kept in the history.
TEST_F(GoCommandMoreTest, OddAddressesAreSentUnchangedAndAppended) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  const std::string long_address = "http://long.test/" + std::string(100000 - 17, 'a');
  const std::vector<std::string> addresses = {
      "", long_address, "with spaces in it", "çığır.öğün/şey", "javascript:alert(1)", "file:///etc/passwd"};
  for (const std::string& address : addresses) {
    Tab(1).log.clear();
    f.Edit1.SetText(address);
    f.BitBtn3.Click();
    // An empty box is sent as well, as "Navigate " with nothing after it. The failure message is
    // cut to 40 characters so that the long address does not flood the output.
    EXPECT_EQ(Tab(1).log, (std::vector<std::string>{"Unconfine", "Navigate " + address})) << address.substr(0, 40);
    EXPECT_EQ(f.ComboBox1.Item(f.ComboBox1.Count() - 1), address) << address.substr(0, 40);
  }
  // The same long address through a proxy.
  f.RadioButton2.Check();
  f.Edit1.SetText(long_address);
  Tab(1).log.clear();
  f.BitBtn3.Click();
  EXPECT_EQ(Tab(1).log,
            (std::vector<std::string>{"ConfineTo " + Prefix("0"), "Navigate " + Cat(kP0, long_address.c_str() + 7)}));
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(GoCommandMoreTest, TenThousandHistoryItemsStayInOrder) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  for (int i = 0; i < 10000; ++i) {
    f.Edit1.SetText("site" + std::to_string(i) + ".test");
    f.BitBtn3.Click();
  }
  // The item from the start comes first, so address number i is at index i + 1 and site9999.test
  // at 10000.
  ASSERT_EQ(f.ComboBox1.Count(), 10001);
  EXPECT_EQ(f.ComboBox1.Item(10000), "site9999.test");
  EXPECT_EQ(f.ComboBox1.ItemIndex(), 0);
  // Choosing the last one still works and loads nothing.
  Tab(1).log.clear();
  f.ComboBox1.DropDown();
  // Activates the row as a pick from the open list does; the path is the row's index, counted from
  // zero.
  f.ComboBox1.List().row_activated(Gtk::TreePath("10000"), *f.ComboBox1.List().get_column(0));
  EXPECT_EQ(f.Edit1.Text(), "site9999.test");
  // Picking an item only fills the address box; a load waits for the Go button.
  EXPECT_TRUE(Tab(1).log.empty());
}

TEST(ProxyAddress, PutsTheTargetInTheProxysFormForItsScheme) {
  const std::string p = kP3;
  // The same proxy as kP3, with its last segment changed from "http/" to "https/".
  const std::string secure = "http://p3.test/~itcs/proxy/nph-proxy.cgi/000000A/https/";
  struct Case {
    const char* address;
    std::string asked;
  } const cases[] = {
      {"site.test/Yol", p + "site.test/Yol"},
      // The Go command has taken its one "http://" off already: what remains is the target's.
      {"http://site.test/Yol", p + "http://site.test/Yol"},
      {"https://site.test/Yol?a=B", secure + "site.test/Yol?a=B"},
      {"HtTpS://site.test", secure + "site.test"},
      {"https:/site.test", p + "https:/site.test"},
      {"", p},
  };
  for (const auto& c : cases) EXPECT_EQ(app::ProxyAddress(p, c.address), c.asked) << c.address;
  // A prefix without the plain scheme segment is left as it is.
  EXPECT_EQ(app::ProxyAddress("http://p.test/x/", "https://s.test"), "http://p.test/x/https://s.test");
}

TEST(ProxyTarget, TakesOffOneLeadingPlainScheme) {
  struct Case {
    const char* address;
    const char* target;
  } const cases[] = {
      {"site.test/Yol", "site.test/Yol"},
      {"http://site.test/Yol", "site.test/Yol"},
      {"HTTP://site.test", "site.test"},
      {"http://http://site.test/yol", "http://site.test/yol"},
      {"https://site.test", "https://site.test"},
      {"http:/site.test", "http:/site.test"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(app::ProxyTarget(c.address), c.target) << c.address;
}

}  // namespace
