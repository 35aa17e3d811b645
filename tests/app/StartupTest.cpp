/*
 * Checks the state the program is in before its main window is shown, then what showing it sets
 * off: page loads, the save folder, the server chooser, the layout and the readying of the
 * proxies' rules. The language test stands apart from the fixture and works on the locale and
 * environment of the process, which it puts back at its end. The others read the windows the
 * fixture has made and call ShowMainWindow() where the show handler matters. Some then drive tab
 * 1's double with Commit() and Finish(), in that order, because the other tabs' loads hang on its
 * end.
 */
#include <glib/gstdio.h>
#include <sys/stat.h>

#include "AppFixture.h"
#include "app/Addresses.h"
#include "app/Program.h"
#include "framework/Paths.h"

#include <clocale>
#include <string>

namespace {

using StartupTest = AppFixture;

// GTK's own texts, the print dialog's among them, come in Turkish under the
// locale a desktop starts the program with, the bare "C" one too; the user's
// other languages follow Turkish.
TEST(TurkishTexts, GtksOwnTextsComeInTurkishUnderAnyLocale) {
  // A null locale only asks for the current one. The answer is copied because a later setlocale
  // may overwrite the string it points to.
  const std::string messages = setlocale(LC_MESSAGES, nullptr);
  // Past the changes below, this pointer is good only for telling set from unset; the value to put
  // back comes from the copy.
  const char* before = g_getenv("LANGUAGE");
  const std::string languages = before ? before : "";
  const char* messages_before = g_getenv("LC_MESSAGES");
  const std::string messages_env = messages_before ? messages_before : "";
  struct Row {
    const char* locale;
    const char* language;  // null: none set
    const char* preferred;
  };
  // Each row sets or clears LANGUAGE itself, since PreferTurkishTexts() leaves its own value
  // there: the "tr" of the first row would otherwise reach the second, where "de" has to become
  // "tr:de".
  for (const Row& row : {Row{"C", nullptr, "tr"}, Row{"C.UTF-8", "de", "tr:de"}}) {
    SCOPED_TRACE(row.locale);
    ASSERT_NE(setlocale(LC_MESSAGES, row.locale), nullptr);
    if (row.language)
      g_setenv("LANGUAGE", row.language, TRUE);
    else
      g_unsetenv("LANGUAGE");
    app::PreferTurkishTexts();
    EXPECT_STREQ(g_getenv("LANGUAGE"), row.preferred);
    // gettext passes over LANGUAGE while the message locale is plain "C", so in the first row the
    // variable alone would leave this text in English. The text comes from GTK's own catalogue, so
    // the Turkish one must be installed.
    EXPECT_STREQ(g_dgettext("gtk30", "_Cancel"), "_İptal Et");
    // The page processes it starts read the same.
    if (std::string(row.locale) == "C") {
      EXPECT_STREQ(g_getenv("LC_MESSAGES"), "C.UTF-8");
    }
  }
  // Locale and environment belong to the whole process, and tests run later in it would inherit
  // them. A variable that was unset is unset again, as an empty value is not the same as none.
  setlocale(LC_MESSAGES, messages.c_str());
  if (messages_before)
    g_setenv("LC_MESSAGES", messages_env.c_str(), TRUE);
  else
    g_unsetenv("LC_MESSAGES");
  if (before)
    g_setenv("LANGUAGE", languages.c_str(), TRUE);
  else
    g_unsetenv("LANGUAGE");
}

TEST_F(StartupTest, WindowsAreMadeInOrderAndTheFirstIsTheMainWindow) {
  EXPECT_EQ(fw::Application::Current().MainForm(), context.Form1);
  ASSERT_NE(context.Form2, nullptr);
  ASSERT_NE(context.Form4, nullptr);
  // Controls are made window by window: 5 tabs, 3 search panes, 1 popup, 1 save window.
  ASSERT_EQ(browsers.made.size(), 10u);
  // The index in the order of making tells whose control it is: 0 to 4 are the tabs, 5 to 7 the
  // search panes, 8 the popup, 9 the save window. One more control in an earlier window shifts all
  // the indexes after it.
  EXPECT_EQ(context.Form2->WebBrowser1.get(), browsers.made[5]);
  EXPECT_EQ(start_popup->WebBrowser1.get(), browsers.made[8]);
  EXPECT_EQ(context.Form4->WebBrowser1.get(), browsers.made[9]);
  for (fw::Form* form : std::initializer_list<fw::Form*>{context.Form1, context.Form2, start_popup, context.Form4})
    EXPECT_FALSE(form->get_visible());
}

TEST_F(StartupTest, CreateHandlerFillsHistoryAndTabStateTable) {
  app::TForm1& f = Form1();
  ASSERT_EQ(f.ComboBox1.Count(), 1);
  EXPECT_EQ(f.ComboBox1.Item(0), "home.test");
  EXPECT_EQ(f.ComboBox1.ItemIndex(), 0);
  for (int col = 0; col < 5; ++col) {
    // A column is a tab, counted from 0. Row 1 is its mode flag, "0" for open and "1" for hidden,
    // and row 2 its hidden address.
    EXPECT_EQ(f.StringGrid1.Cell(col, 0), "Sayfa " + std::to_string(col + 1));
    EXPECT_EQ(f.StringGrid1.Cell(col, 1), "0");
    EXPECT_EQ(f.StringGrid1.Cell(col, 2), "");
  }
  // Edit2 holds the shown tab's number, counted from 1; Edit3 holds the proxy index, counted from
  // 0.
  EXPECT_EQ(f.Edit2.Text(), "1");
  EXPECT_EQ(f.Edit3.Text(), "0");
}

TEST_F(StartupTest, ControlsHoldTheirInitialState) {
  app::TForm1& f = Form1();
  EXPECT_EQ(f.Caption(), "Ombrivo");
  EXPECT_EQ(f.Edit1.Text(), "home.test");
  EXPECT_TRUE(f.RadioButton1.Checked());
  EXPECT_FALSE(f.RadioButton2.Checked());
  EXPECT_FALSE(f.ComboBoxEx1.get_sensitive());
  EXPECT_EQ(f.ComboBoxEx1.Count(), 0);
  EXPECT_EQ(f.ComboBoxEx1.get_entry()->get_placeholder_text(), "Server Seçiniz!");
  EXPECT_EQ(f.Edit4.Text(), "Aranacak Kelime");
  EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
  for (int tab = 1; tab <= 5; ++tab)
    EXPECT_EQ(f.Sheet(tab).Caption(), "Sayfa " + std::to_string(tab) + " (Normal)");
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_EQ(f.Timer1.Interval(), 3000u);
  // Only the shown tab is followed, and that is tab 1 at the start.
  EXPECT_TRUE(f.SyncTimer(1).Enabled());
  for (int tab = 2; tab <= 5; ++tab) EXPECT_FALSE(f.SyncTimer(tab).Enabled()) << tab;
  for (int tab = 1; tab <= 5; ++tab) EXPECT_EQ(f.SyncTimer(tab).Interval(), 10u);
}

TEST_F(StartupTest, ShowLoadsHomeAndWelcomePagesAndFillsTheProxyChooser) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  // The log takes down a command when it is given, while loads lists what has really started. Tabs
  // 2 to 5 therefore have their Navigate here though their loads still wait.
  EXPECT_EQ(Tab(1).log, std::vector<std::string>{"Navigate home.test"});
  for (int tab = 2; tab <= 5; ++tab)
    EXPECT_EQ(Tab(tab).log, std::vector<std::string>{"Navigate home.test/ombrivo.htm"}) << tab;
  const char* labels[] = {"United States (ABD)", "Netherlands (Hollanda)", "United Kingdom (İngiltere)",
                          "Germany (Almanya)",   "Japan (Japonya)",        "Canada (Kanada)"};
  ASSERT_EQ(f.ComboBoxEx1.Count(), 6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(f.ComboBoxEx1.ItemCaption(k), labels[k]);
    EXPECT_EQ(f.ComboBoxEx1.ItemImageIndex(k), k);
  }
  EXPECT_EQ(f.ImageList1.Count(), 6);
  // No entry is selected, yet hidden browsing would go through entry 0.
  EXPECT_EQ(f.ComboBoxEx1.ItemIndex(), -1);
  EXPECT_EQ(f.Edit3.Text(), "0");
  EXPECT_FALSE(f.ComboBoxEx1.get_sensitive());
  // The start loads record nothing.
  EXPECT_EQ(f.ComboBox1.Count(), 1);
  for (int col = 0; col < 5; ++col) EXPECT_EQ(f.StringGrid1.Cell(col, 1), "0");
  EXPECT_EQ(f.Edit2.Text(), "1");
  EXPECT_TRUE(f.SyncTimer(1).Enabled());
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(StartupTest, TabsTwoToFiveStartOnceTabOneHasLoadedAndReadAsAskedMeanwhile) {
  ShowMainWindow();
  app::TForm1& f = Form1();
  const std::vector<std::string> welcome{"http://home.test/ombrivo.htm"};
  EXPECT_EQ(Tab(1).loads, std::vector<std::string>{"http://home.test"});
  // Only tab 1 brings its page process up ahead of its load.
  EXPECT_EQ(Tab(1).page_process_starts, 1);
  for (int tab = 2; tab <= 5; ++tab) {
    EXPECT_EQ(Tab(tab).page_process_starts, 0) << tab;
    EXPECT_TRUE(Tab(tab).loads.empty()) << tab;
    // A waiting tab already gives the address it was asked for, but has no title yet.
    EXPECT_EQ(Tab(tab).LocationURL(), welcome[0]) << tab;
    EXPECT_EQ(Tab(tab).LocationName(), "") << tab;
  }
  // A waiting tab, once shown, is followed like any other.
  f.PageControl1.SetActivePageIndex(1);
  ASSERT_TRUE(testing_support::SpinUntil([&] { return f.Edit1.Text() == welcome[0]; }));
  // A Go command in a waiting tab replaces its waiting load.
  f.PageControl1.SetActivePageIndex(2);
  // The click pauses the sync timer; without it a tick could write the tab's own address over the
  // typed one before Go reads it.
  f.Edit1Click();
  f.Edit1.SetText("baska.test");
  f.BitBtn3.Click();
  EXPECT_TRUE(Tab(3).loads.empty());

  // Its commit is not yet its page: the other tabs wait for the load's end.
  Tab(1).Commit();
  for (int tab = 2; tab <= 5; ++tab) EXPECT_TRUE(Tab(tab).loads.empty()) << tab;
  Tab(1).Finish();
  // Tab 3 is left out because its welcome load was replaced: the typed address is the only one it
  // loads.
  for (int tab : {2, 4, 5}) EXPECT_EQ(Tab(tab).loads, welcome) << tab;
  EXPECT_EQ(Tab(3).loads, std::vector<std::string>{"http://baska.test"});
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(StartupTest, TabsTwoToFiveLoadAfterABoundWhenTabOneNeverCommits) {
  ShowMainWindow();
  // Tab 1 gets no Commit() here, so only the time bound can start the others. The five seconds
  // limit the test's wait and are not that bound.
  ASSERT_TRUE(testing_support::SpinUntil([&] { return !Tab(5).loads.empty(); }, std::chrono::seconds(5)));
  for (int tab = 2; tab <= 5; ++tab)
    EXPECT_EQ(Tab(tab).loads, std::vector<std::string>{"http://home.test/ombrivo.htm"}) << tab;
  EXPECT_EQ(Tab(1).loads, std::vector<std::string>{"http://home.test"});
}

TEST_F(StartupTest, ShowMakesTheSaveFolderAndIsSilentWhenItExists) {
  ShowMainWindow();
  struct stat info {};
  ASSERT_EQ(g_stat((drive.Root() / "Ombrivo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Hiding first makes the next call a real show, so the handler runs again and meets the folder
  // it made.
  Form1().hide();
  ShowMainWindow();  // the folder exists now
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(StartupTest, ShowIsSilentWhenTheSaveFolderCannotBeMade) {
  // The root itself does not exist, so making a folder in it fails; the filled chooser below shows
  // that the handler did its other work all the same.
  fw::SetDriveRoot(drive.Root() / "no-such-drive");
  ShowMainWindow();
  EXPECT_TRUE(recorders.dialogs.empty());
  EXPECT_EQ(Form1().ComboBoxEx1.Count(), 6);
}

TEST_F(StartupTest, FailingLoadEndsTheShowHandlerAtThatStepWithTheErrorReport) {
  // The failure must be set before the show, whose handler gives the Navigate. The report adds a
  // full stop to the message and takes the application's title as its caption.
  Tab(3).FailNext("Navigate", "Sayfa açılamadı");
  fw::Application::Current().SetTitle("Ombrivo");
  ShowMainWindow();
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_EQ(recorders.dialogs[0].text, "Sayfa açılamadı.");
  EXPECT_EQ(recorders.dialogs[0].caption, "Ombrivo");
  EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::Error);
  // The steps run in tab order with the chooser after them: tab 2 was asked, tabs 4 and 5 were
  // not, and the chooser stays empty.
  EXPECT_EQ(Tab(2).log.size(), 1u);
  EXPECT_TRUE(Tab(4).log.empty());
  EXPECT_TRUE(Tab(5).log.empty());
  EXPECT_EQ(Form1().ComboBoxEx1.Count(), 0);
}

TEST_F(StartupTest, TopPanelControlsGetThePlacesAndSizesOfTheLayout) {
  ShowMainWindow();
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().get_mapped(); }));
  // Sizes and places mean nothing until GTK has laid the window out, which comes after mapping.
  ASSERT_TRUE(testing_support::SpinUntilLaidOut(Form1()));
  app::TForm1& f = Form1();
  struct Place {
    const char* name;
    Gtk::Widget* widget;
    int left, top, width, height;
  } places[] = {
      {"BitBtn1", &f.BitBtn1, 1, 1, 41, 41},         {"BitBtn2", &f.BitBtn2, 48, 0, 41, 41},
      {"BitBtn5", &f.BitBtn5, 89, 1, 41, 41},        {"Edit1", &f.Edit1, 137, 1, 632, 32},
      {"BitBtn3", &f.BitBtn3, 777, 1, 40, 40},       {"BitBtn4", &f.BitBtn4, 825, 1, 40, 40},
      {"Edit4", &f.Edit4, 880, 8, 129, 21},          {"SpeedButton1", &f.SpeedButton1, 0, 40, 137, 22},
      {"RadioButton1", &f.RadioButton1, 137, 41, 113, 17},
      {"RadioButton2", &f.RadioButton2, 249, 41, 113, 17},
      {"ComboBoxEx1", &f.ComboBoxEx1, 384, 31, 145, 22},
      {"ComboBox1", &f.ComboBox1, 544, 32, 225, 21}, {"BitBtn6", &f.BitBtn6, 928, 32, 81, 17},
  };
  int origin_x = 0, origin_y = 0;
  ASSERT_TRUE(f.BitBtn1.translate_coordinates(f.Panel1, 0, 0, origin_x, origin_y));
  // The table counts from inside the panel's bevel, and BitBtn1 belongs at 1, 1 there. If it is
  // found at 3, the bevel is 2 wide, and Edit1 found at 139 reads as 137.
  const int bevel_x = origin_x - 1, bevel_y = origin_y - 1;
  for (const auto& p : places) {
    int x = 0, y = 0;
    ASSERT_TRUE(p.widget->translate_coordinates(f.Panel1, 0, 0, x, y)) << p.name;
    EXPECT_EQ(x - bevel_x, p.left) << p.name;
    EXPECT_EQ(y - bevel_y, p.top) << p.name;
    EXPECT_EQ(p.widget->get_allocated_width(), p.width) << p.name;
    EXPECT_EQ(p.widget->get_allocated_height(), p.height) << p.name;
  }
  EXPECT_FALSE(f.Edit2.get_visible());
  EXPECT_FALSE(f.Edit3.get_visible());
  EXPECT_FALSE(f.Panel3.get_visible());
  EXPECT_EQ(f.Panel1.get_allocated_height(), 65);
  EXPECT_EQ(f.StatusBar1.get_allocated_height(), 19);
  EXPECT_EQ(f.Client().get_allocated_width(), 1039);
  EXPECT_EQ(f.Client().get_allocated_height(), 627);
}

// Hidden browsing's rules are readied once tab 1's page is in, so that a
// hidden Go finds them made and waits for nothing.
TEST_F(StartupTest, EveryProxysRulesAreReadiedOnceTabOneHasLoaded) {
  ShowMainWindow();
  EXPECT_TRUE(Tab(1).prepared.empty());
  Tab(1).Commit();
  Tab(1).Finish();
  // The rules may arrive after Finish() returns, so the full count is awaited; the loop below may
  // then index every entry, in the order of the proxy table.
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Tab(1).prepared.size() == app::kProxyTable.size(); }));
  for (std::size_t proxy = 0; proxy < app::kProxyTable.size(); ++proxy)
    EXPECT_EQ(Tab(1).prepared[proxy], app::ProxyPrefix(context.settings, static_cast<int>(proxy)).raw()) << proxy;
}

}  // namespace
