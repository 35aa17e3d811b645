// Tab switching, the sync ticks and the commands of the top panel, over test
// doubles of the tabs.
#include <gdk/gdkkeysyms.h>

#include "AppFixture.h"

namespace {

using namespace std::chrono_literals;

class TabSyncTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ShowMainWindow();
    for (int tab = 1; tab <= 5; ++tab) {
      Tab(tab).url = "http://sayfa" + std::to_string(tab) + ".test/";
      Tab(tab).title = "Sayfa " + std::to_string(tab) + " Başlık";
    }
  }
  app::TForm1& f() { return Form1(); }
  // Shows a tab as the user's click on it does.
  void ShowTab(int tab) { f().PageControl1.SetActivePageIndex(tab - 1); }
  // One tick of the tab's sync timer, as the timer would run it.
  void Tick(int tab) { f().SyncTimer(tab).OnTimer(); }
  bool Followed(int tab) { return f().SyncTimer(tab).Enabled(); }
  // Long enough for any sync timer that still ran to have ticked.
  void SyncPeriods() {
    ASSERT_TRUE(testing_support::SpinForTicks(std::chrono::milliseconds(f().SyncTimer(1).Interval())));
  }
  void MakeHidden(int tab, const char* hidden_address) {
    f().StringGrid1.SetCell(tab - 1, 1, "1");
    f().StringGrid1.SetCell(tab - 1, 2, hidden_address);
  }
  int OnTimers() {
    int on = 0;
    for (int tab = 1; tab <= 5; ++tab) on += Followed(tab);
    return on;
  }
};

TEST_F(TabSyncTest, ShowingATabFollowsItAlone) {
  for (int tab : {3, 5, 1, 2}) {
    ShowTab(tab);
    EXPECT_EQ(f().Edit2.Text(), std::to_string(tab));
    EXPECT_TRUE(Followed(tab));
    EXPECT_EQ(OnTimers(), 1);
  }
}

TEST_F(TabSyncTest, FollowedOpenTabWritesTheSharedControlsAndUndoesTyping) {
  fw::Application::Current().SetTitle("Ombrivo");
  // Runs for real: the 10 ms timer of tab 1.
  ASSERT_TRUE(testing_support::SpinUntil([&] { return f().Caption() == "Sayfa 1 Başlık / Ombrivo"; }, 5s));
  EXPECT_EQ(fw::Application::Current().Title(), "Sayfa 1 Başlık / Ombrivo");
  EXPECT_EQ(f().Edit1.Text(), "http://sayfa1.test/");
  EXPECT_EQ(f().StatusBar1.PanelText(0), "Sayfa 1 Başlık");
  EXPECT_EQ(f().StatusBar1.PanelText(1), "http://sayfa1.test/ Dolaşma Durumu: Açık!");
  f().Edit1.SetText("yazılan");  // typed without clicking into the box first
  ASSERT_TRUE(testing_support::SpinUntil([&] { return f().Edit1.Text() == "http://sayfa1.test/"; }, 5s));
  // An empty title: caption and title begin with the space.
  Tab(1).title = "";
  Tick(1);
  EXPECT_EQ(f().Caption(), " / Ombrivo");
}

TEST_F(TabSyncTest, CaptionTickWritesEveryTabWhicheverIsShown) {
  ShowTab(4);
  Tab(2).title = "";
  f().Timer1.OnTimer();
  EXPECT_EQ(f().Sheet(1).Caption(), "Sayfa 1 Başlık");
  EXPECT_EQ(f().Sheet(2).Caption(), "");
  EXPECT_EQ(f().Sheet(5).Caption(), "Sayfa 5 Başlık");
}

TEST_F(TabSyncTest, OpenTabToHiddenTabSynchronisesOnceThenPauses) {
  MakeHidden(2, "gizli.test/yol");
  ShowTab(2);
  Tick(2);
  EXPECT_TRUE(f().RadioButton2.Checked());
  EXPECT_TRUE(f().ComboBoxEx1.get_sensitive());
  EXPECT_EQ(f().Edit1.Text(), "gizli.test/yol");  // not the "www." of the hidden-mode selection
  EXPECT_EQ(f().StatusBar1.PanelText(1), "http://sayfa2.test/ Dolaşma Durumu: Gizli!");
  EXPECT_FALSE(Followed(2));
  // The page moves on (a link followed); nothing shared follows it.
  Tab(2).url = "http://baska.test/";
  Tab(2).title = "Başka";
  SyncPeriods();
  EXPECT_EQ(f().Edit1.Text(), "gizli.test/yol");
  EXPECT_EQ(f().StatusBar1.PanelText(0), "Sayfa 2 Başlık");
}

TEST_F(TabSyncTest, HiddenTabToHiddenTabStaysFollowed) {
  MakeHidden(2, "iki.test");
  MakeHidden(3, "uc.test");
  ShowTab(2);
  Tick(2);
  ASSERT_TRUE(f().RadioButton2.Checked());
  ShowTab(3);
  Tick(3);
  EXPECT_TRUE(Followed(3));
  EXPECT_EQ(f().Edit1.Text(), "uc.test");
  f().Edit1.SetText("yazi");
  Tick(3);
  EXPECT_EQ(f().Edit1.Text(), "uc.test");
  EXPECT_EQ(f().StatusBar1.PanelText(1), "http://sayfa3.test/ Dolaşma Durumu: Gizli!");
}

TEST_F(TabSyncTest, HiddenTabToOpenTabSelectsOpenModeAndFollows) {
  MakeHidden(2, "iki.test");
  ShowTab(2);
  Tick(2);
  ShowTab(4);
  Tick(4);
  EXPECT_TRUE(f().RadioButton1.Checked());
  EXPECT_FALSE(f().ComboBoxEx1.get_sensitive());
  EXPECT_TRUE(Followed(4));
  EXPECT_EQ(f().Edit1.Text(), "http://sayfa4.test/");
  EXPECT_EQ(f().StatusBar1.PanelText(1), "http://sayfa4.test/ Dolaşma Durumu: Açık!");
}

TEST_F(TabSyncTest, OpenModeOnAFollowedHiddenTabIsUndoneByTheNextTickThenHolds) {
  MakeHidden(2, "iki.test");
  MakeHidden(3, "uc.test");
  ShowTab(2);
  Tick(2);
  ShowTab(3);  // hidden mode stays selected: tab 3 is followed
  Tick(3);
  ASSERT_TRUE(Followed(3));
  f().RadioButton1.clicked();  // the user chooses "Açık Dolaş"
  EXPECT_TRUE(f().RadioButton1.Checked());
  Tick(3);
  EXPECT_TRUE(f().RadioButton2.Checked());
  EXPECT_FALSE(Followed(3));
  EXPECT_EQ(f().Edit1.Text(), "uc.test");
  f().RadioButton1.clicked();
  SyncPeriods();
  EXPECT_TRUE(f().RadioButton1.Checked());
  EXPECT_FALSE(f().ComboBoxEx1.get_sensitive());
}

TEST_F(TabSyncTest, ClickIntoTheAddressBoxPausesUntilTheTabIsShownAgain) {
  Tick(1);
  f().Edit1Click();
  EXPECT_FALSE(Followed(1));
  f().Edit1.SetText("yeni.test");
  f().BitBtn3.Click();
  Tab(1).url = "http://yeni.test/";
  Tab(1).title = "Yeni";
  SyncPeriods();
  EXPECT_EQ(f().Edit1.Text(), "yeni.test");
  EXPECT_EQ(f().StatusBar1.PanelText(0), "Sayfa 1 Başlık");
  // Clicking the tab that is already shown ends no pause.
  ShowTab(1);
  EXPECT_FALSE(Followed(1));
  ShowTab(2);
  ShowTab(1);
  EXPECT_TRUE(Followed(1));
  Tick(1);
  EXPECT_EQ(f().StatusBar1.PanelText(0), "Yeni");
}

TEST_F(TabSyncTest, HiddenModeSelectionPausesAndPreparesTheBox) {
  Tick(1);
  f().RadioButton2.clicked();
  EXPECT_EQ(f().Edit1.Text(), "www.");
  EXPECT_TRUE(f().ComboBoxEx1.get_sensitive());
  EXPECT_FALSE(Followed(1));
  EXPECT_EQ(f().StatusBar1.PanelText(1), "http://sayfa1.test/ Dolaşma Durumu: Açık!");
  // Choosing it again does nothing.
  f().Edit1.SetText("yazi");
  f().RadioButton2.clicked();
  EXPECT_EQ(f().Edit1.Text(), "yazi");
  // Open mode only disables the chooser; the box keeps its text and the tab stays paused.
  f().RadioButton1.clicked();
  EXPECT_FALSE(f().ComboBoxEx1.get_sensitive());
  EXPECT_EQ(f().Edit1.Text(), "yazi");
  EXPECT_FALSE(Followed(1));
  // The mode never touches a tab's mode flag or the proxy index.
  EXPECT_EQ(f().StringGrid1.Cell(0, 1), "0");
  EXPECT_EQ(f().Edit3.Text(), "0");
}

TEST_F(TabSyncTest, ProxyChooserWritesTheChosenIndexAndMinusOneWhenNone) {
  f().RadioButton2.Check();
  gtk_combo_box_set_active(GTK_COMBO_BOX(f().ComboBoxEx1.gobj()), 4);  // the user's choice
  EXPECT_EQ(f().Edit3.Text(), "4");
  f().ComboBoxEx1.get_entry()->set_text("yazılan");  // typing leaves no entry selected
  EXPECT_EQ(f().Edit3.Text(), "-1");
  f().Edit1.SetText("a.test");
  f().BitBtn3.Click();
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_EQ(recorders.dialogs[0].text, "Lütfen Server Seçiniz!");
}

TEST_F(TabSyncTest, HistoryChoicePausesAndCopiesWithoutLoading) {
  f().Edit1.SetText("iki.test");
  f().BitBtn3.Click();
  Tab(1).log.clear();
  f().ComboBox1.DropDown();
  f().ComboBox1.List().row_activated(Gtk::TreePath("0"), *f().ComboBox1.List().get_column(0));
  EXPECT_EQ(f().Edit1.Text(), "home.test");
  EXPECT_FALSE(Followed(1));
  EXPECT_TRUE(Tab(1).log.empty());
}

TEST_F(TabSyncTest, BackAndForwardDropErrorsRefreshAndStopReportThem) {
  ShowTab(3);
  Tab(3).log.clear();
  f().BitBtn1.clicked();  // no earlier page
  f().BitBtn2.clicked();  // no later page
  EXPECT_TRUE(recorders.dialogs.empty());
  EXPECT_EQ(Tab(3).log, (std::vector<std::string>{"GoBack", "GoForward"}));
  Tab(3).FailNext("Refresh", "Yenilenemedi");
  Tab(3).FailNext("Stop", "Durdurulamadı");
  f().BitBtn5.clicked();
  f().BitBtn4.clicked();
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_EQ(recorders.dialogs[0].text, "Yenilenemedi.");
  EXPECT_EQ(recorders.dialogs[1].text, "Durdurulamadı.");
  EXPECT_TRUE(Followed(3));
  for (int tab : {1, 2, 4, 5}) EXPECT_TRUE(Tab(tab).log.size() <= 1) << tab;
}

GdkEventKey* KeyEvent(Gtk::Widget& widget, guint keyval) {
  auto* event = reinterpret_cast<GdkEventKey*>(gdk_event_new(GDK_KEY_PRESS));
  event->window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->keyval = keyval;
  event->send_event = TRUE;
  event->time = GDK_CURRENT_TIME;
  gdk_event_set_device(reinterpret_cast<GdkEvent*>(event),
                       gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  return event;
}

TEST_F(TabSyncTest, EveryEnterInTheAddressBoxRunsTheGoCommandOnce) {
  f().Edit1.SetText("enter.test");
  Tab(1).log.clear();
  for (int i = 0; i < 3; ++i) {
    GdkEventKey* event = KeyEvent(f().Edit1, GDK_KEY_Return);
    gtk_widget_event(GTK_WIDGET(f().Edit1.gobj()), reinterpret_cast<GdkEvent*>(event));
    gdk_event_free(reinterpret_cast<GdkEvent*>(event));
  }
  std::vector<std::string> three_loads;
  for (int i = 0; i < 3; ++i) three_loads.insert(three_loads.end(), {"Unconfine", "Navigate enter.test"});
  EXPECT_EQ(Tab(1).log, three_loads);
  EXPECT_EQ(f().ComboBox1.Count(), 4);
}

TEST_F(TabSyncTest, DoubleClickSelectsTheWholeAddress) {
  f().Edit1.SetText("http://bir.test/yol");
  f().Edit1DblClick();
  EXPECT_EQ(f().Edit1.SelStart(), 0);
  EXPECT_EQ(f().Edit1.SelLength(), 19);
}

TEST_F(TabSyncTest, ClickIntoTheSearchBoxEmptiesIt) {
  f().Edit4.SetText("yarım kelime");
  f().Edit4Click();
  EXPECT_EQ(f().Edit4.Text(), "");
  EXPECT_TRUE(f().Edit4.is_focus());  // the focus widget of its window
}

TEST_F(TabSyncTest, SaveOptionsShowTheSaveWindowModallyWhileTicksGoOn) {
  bool was_modal = false;
  Glib::ustring caption_during;
  const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  sigc::connection watch;
  // Runs inside the save window's own loop, once it is up.
  sigc::connection shown = context.Form4->signal_map().connect([&] {
    was_modal = context.Form4->get_visible() && context.Form4->Modal();
    // The page changes while the save window is up: the followed tab still shows it.
    Tab(1).title = "Yeni Başlık";
    Tab(1).Changed();
    watch = Glib::signal_timeout().connect(
        [&] {
          caption_during = f().Caption();
          if (caption_during != "Yeni Başlık / Ombrivo" && g_get_monotonic_time() < deadline) return true;
          context.Form4->SpeedButton4.clicked();  // "Kapat"
          return false;
        },
        10);
  });
  f().SpeedButton1.clicked();
  shown.disconnect();
  watch.disconnect();
  EXPECT_TRUE(was_modal);
  EXPECT_EQ(caption_during, "Yeni Başlık / Ombrivo");
  EXPECT_FALSE(context.Form4->get_visible());
}

}  // namespace
