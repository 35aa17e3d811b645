// Pages that hold their tab: an alert in a loop, a script that never ends, a
// body that never ends. The tab's commands act all the same, and the other
// tabs go on as they were.
#include <gdk/gdk.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "ProgramFixture.h"
#include "browser/ErrorPages.h"

namespace {

using namespace std::chrono_literals;
using reliability::NoticeOf;
using reliability::Page;
using testing_support::SpinUntil;

// A stuck tab never comes back without the mend, so a bound this wide still
// tells; how fast it comes back is measured by hand, not asserted, as a
// loaded machine would make any tight bound flaky.
constexpr auto kComesBack = 15s;

// The engine's dialog widget inside a view, or null when none is on show.
GtkWidget* ShownDialog(WebKitWebView* view) {
  GtkWidget* found = nullptr;
  gtk_container_forall(
      GTK_CONTAINER(view),
      [](GtkWidget* child, gpointer out) {
        if (std::strcmp(G_OBJECT_TYPE_NAME(child), "WebKitScriptDialogImpl") == 0)
          *static_cast<GtkWidget**>(out) = child;
      },
      &found);
  return found;
}

// Escape on the dialog, as the user closes it.
void PressEscape(GtkWidget* dialog) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
  event->key.keyval = GDK_KEY_Escape;
  event->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(dialog, event);
  gdk_event_free(event);
}

enum class Stuck { AlertLoop, EndlessScript, EndlessBody };
enum class Command { Go, Refresh, Back, Stop };

struct Case {
  const char* name;
  Stuck stuck;
  Command command;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class StuckPageTest : public reliability::ProgramFixture, public ::testing::WithParamInterface<Case> {
 protected:
  static void OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer self) {
    ++static_cast<StuckPageTest*>(self)->terminated[view];
  }
  std::map<WebKitWebView*, int> terminated;

  // The tab that must go on, the page that rescues the held one, and a page
  // that asks the server before it loops, so the test knows the loop has begun.
  void ServeEndlessScript() {
    site.Page("/diger", Page("Diğer"));
    site.Page("/kurtar", Page("Kurtarıldı"));
    site.Page("/donuyor", "");
    site.Page("/sonsuz-betik", Page("Betik", "onload = function () { var x = new XMLHttpRequest(); "
                                             "x.open('GET', '/donuyor', false); x.send(); for (;;) {} };"));
  }

  // The program with tab 2 on "/diger", the tab that must go on, and tab 1
  // shown on `first`, the one about to be held.
  void StartWithTabs(const std::string& first) {
    StartProgram();
    app::TForm1& f = Form1();
    ShowTab(2);
    Go(site.Url("/diger"));
    ASSERT_TRUE(SpinUntil([&] { return Loaded(f.Browser(2), site.Url("/diger")); }, 20s));
    ShowTab(1);
    Go(site.Url(first));
    ASSERT_TRUE(SpinUntil([&] { return Loaded(f.Browser(1), site.Url(first)); }, 20s));
  }
};

TEST_P(StuckPageTest, TheCommandActsAndTheOtherTabGoesOn) {
  const Case c = GetParam();
  ServeEndlessScript();
  site.Page("/once", Page("Önce"));
  site.Page("/uyari", Page("Uyarı", "setTimeout(function () { for (;;) alert('yine'); }, 0);"));
  site.Endless("/sonsuz-govde", "<p>" + std::string(65536, 'g') + "</p>\n");
  const std::string stuck_path = c.stuck == Stuck::AlertLoop       ? "/uyari"
                                 : c.stuck == Stuck::EndlessScript ? "/sonsuz-betik"
                                                                   : "/sonsuz-govde";
  ASSERT_NO_FATAL_FAILURE(StartWithTabs("/once"));
  app::TForm1& f = Form1();
  for (int tab = 1; tab <= 5; ++tab)
    g_signal_connect(View(f.Browser(tab)), "web-process-terminated", G_CALLBACK(&OnTerminated), this);

  Go(site.Url(stuck_path));
  WebKitWebView* stuck_view = View(f.Browser(1));
  switch (c.stuck) {
    case Stuck::AlertLoop:
      ASSERT_TRUE(SpinUntil([&] { return ShownDialog(stuck_view) != nullptr; }, 20s));
      break;
    case Stuck::EndlessScript:
      ASSERT_TRUE(SpinUntil([&] { return site.Hits("/donuyor") == 1; }, 20s));
      break;
    case Stuck::EndlessBody:
      ASSERT_TRUE(SpinUntil([&] { return site.Hits("/sonsuz-govde") == 1 && webkit_web_view_is_loading(stuck_view); }, 20s));
      break;
  }

  const int hits = site.Hits(stuck_path);
  const gint64 given = g_get_monotonic_time();
  switch (c.command) {
    case Command::Go:
      Go(site.Url("/kurtar"));
      EXPECT_TRUE(SpinUntil([&] { return Loaded(f.Browser(1), site.Url("/kurtar")); }, kComesBack))
          << f.Browser(1).LocationURL().raw();
      break;
    case Command::Refresh:
      f.BitBtn5.Click();
      EXPECT_TRUE(SpinUntil([&] { return site.Hits(stuck_path) == hits + 1; }, kComesBack));
      break;
    case Command::Back:
      f.BitBtn1.Click();
      EXPECT_TRUE(SpinUntil([&] { return Loaded(f.Browser(1), site.Url("/once")); }, kComesBack))
          << f.Browser(1).LocationURL().raw();
      break;
    case Command::Stop:
      f.BitBtn4.Click();
      EXPECT_TRUE(SpinUntil([&] { return !webkit_web_view_is_loading(stuck_view); }, kComesBack));
      break;
  }
  std::printf("%s: the command took effect after %lld ms\n", c.name,
              static_cast<long long>((g_get_monotonic_time() - given) / 1000));
  if (c.command != Command::Refresh) {
    EXPECT_EQ(ShownDialog(stuck_view), nullptr);
  }

  // The other tab kept its page process and its page, which still runs script.
  EXPECT_EQ(terminated.count(View(f.Browser(2))), 0u);
  EXPECT_TRUE(Loaded(f.Browser(2), site.Url("/diger")));
  RunScript(f.Browser(2), "document.title = 'Diğer hâlâ'");
  EXPECT_TRUE(SpinUntil([&] { return f.Browser(2).LocationName() == "Diğer hâlâ"; }, 5s));
  EXPECT_TRUE(recorders.dialogs.empty());
  for (int tab = 1; tab <= 5; ++tab) g_signal_handlers_disconnect_by_data(View(f.Browser(tab)), this);
}

INSTANTIATE_TEST_SUITE_P(Cases, StuckPageTest,
                         ::testing::Values(Case{"alert_loop_then_go", Stuck::AlertLoop, Command::Go},
                                           Case{"endless_script_then_go", Stuck::EndlessScript, Command::Go},
                                           Case{"endless_body_then_go", Stuck::EndlessBody, Command::Go},
                                           Case{"endless_script_then_refresh", Stuck::EndlessScript, Command::Refresh},
                                           Case{"alert_loop_then_back", Stuck::AlertLoop, Command::Back},
                                           Case{"endless_body_then_stop", Stuck::EndlessBody, Command::Stop}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StuckPageTest, APopupStuckInAnEndlessScriptLoadsOnGit) {
  ServeEndlessScript();
  site.Page("/acan", Page("Açan"));
  ASSERT_NO_FATAL_FAILURE(StartWithTabs("/acan"));
  app::TForm1& f = Form1();
  g_signal_connect(View(f.Browser(2)), "web-process-terminated", G_CALLBACK(&OnTerminated), this);
  RunScript(f.Browser(1), "window.open('/sonsuz-betik')");
  ASSERT_TRUE(SpinUntil([&] { return f.Owned().size() == 1 && site.Hits("/donuyor") == 1; }, 20s));
  auto& popup = dynamic_cast<app::TForm3&>(*f.Owned().back());

  popup.Edit1.SetText(site.Url("/kurtar"));
  popup.SpeedButton3.Click();
  EXPECT_TRUE(SpinUntil([&] { return Loaded(*popup.WebBrowser1, site.Url("/kurtar")); }, kComesBack))
      << popup.WebBrowser1->LocationURL().raw();
  EXPECT_EQ(terminated.count(View(f.Browser(2))), 0u);
  RunScript(f.Browser(2), "document.title = 'Diğer hâlâ'");
  EXPECT_TRUE(SpinUntil([&] { return f.Browser(2).LocationName() == "Diğer hâlâ"; }, 5s));
  g_signal_handlers_disconnect_by_data(View(f.Browser(2)), this);
}

// A page busy for 2.5 s answers the engine before it would judge it: Stop
// stops loading, and the page and the window it opened keep their process.
TEST_F(StuckPageTest, ABusyPageAndItsPopupSurviveStop) {
  site.Page("/diger", Page("Diğer"));
  site.Page("/acan", Page("Açan"));
  site.Page("/acilan", Page("Açılan"));
  site.Page("/basladi", "");
  ASSERT_NO_FATAL_FAILURE(StartWithTabs("/acan"));
  app::TForm1& f = Form1();
  RunScript(f.Browser(1), "window.open('/acilan')");
  ASSERT_TRUE(SpinUntil([&] { return f.Owned().size() == 1; }, 20s));
  auto& popup = dynamic_cast<app::TForm3&>(*f.Owned().back());
  ASSERT_TRUE(SpinUntil([&] { return Loaded(*popup.WebBrowser1, site.Url("/acilan")); }, 20s));
  g_signal_connect(View(f.Browser(1)), "web-process-terminated", G_CALLBACK(&OnTerminated), this);
  g_signal_connect(View(*popup.WebBrowser1), "web-process-terminated", G_CALLBACK(&OnTerminated), this);

  RunScript(f.Browser(1), "setTimeout(function () { var x = new XMLHttpRequest(); x.open('GET', '/basladi', false); "
                          "x.send(); var t = performance.now(); while (performance.now() - t < 2500) {} "
                          "document.title = 'Hâlâ burada'; }, 0);");
  ASSERT_TRUE(SpinUntil([&] { return site.Hits("/basladi") == 1; }, 20s));
  f.BitBtn4.Click();
  EXPECT_TRUE(SpinUntil([&] { return f.Browser(1).LocationName() == "Hâlâ burada"; }, 20s))
      << f.Browser(1).LocationName().raw();
  EXPECT_TRUE(SpinUntil([&] { return !webkit_web_view_is_loading(View(f.Browser(1))); }, 20s));
  // Past the engine's own judgement, the page and its popup still run script.
  RunScript(*popup.WebBrowser1, "document.title = 'Açılan hâlâ'");
  EXPECT_TRUE(SpinUntil([&] { return popup.WebBrowser1->LocationName() == "Açılan hâlâ"; }, 20s));
  EXPECT_TRUE(terminated.empty());
  EXPECT_EQ(NoticeOf(f.Browser(1)), "");
  EXPECT_EQ(f.Browser(1).LocationURL(), site.Url("/acan"));
  g_signal_handlers_disconnect_by_data(View(f.Browser(1)), this);
  g_signal_handlers_disconnect_by_data(View(*popup.WebBrowser1), this);
}

// The tab's page sticks in its process, which a popup shares. The tab's
// command ends the process: a popup says why, in our words, and keeps its
// address; its own buttons bring its page back.
TEST_F(StuckPageTest, PopupsOfAnEndedProcessSayWhyAndLoadAgain) {
  enum class TabCommand { Go, Stop };
  enum class PopupCommand { Git, Yenile };
  struct Row {
    const char* name;
    TabCommand tab;
    PopupCommand popup;
  } rows[] = {{"Go in the tab, YENİLE in the popup", TabCommand::Go, PopupCommand::Yenile},
              {"Stop in the tab, GİT in the popup", TabCommand::Stop, PopupCommand::Git}};
  ServeEndlessScript();
  site.Page("/acan", Page("Açan"));
  site.Page("/acilan", Page("Açılan"));
  ASSERT_NO_FATAL_FAILURE(StartWithTabs("/acan"));
  app::TForm1& f = Form1();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Go(site.Url("/acan"));
    ASSERT_TRUE(SpinUntil([&] { return Loaded(f.Browser(1), site.Url("/acan")); }, 20s));
    const std::size_t before = f.Owned().size();
    RunScript(f.Browser(1), "window.open('/acilan')");
    ASSERT_TRUE(SpinUntil([&] { return f.Owned().size() == before + 1; }, 20s));
    auto& popup = dynamic_cast<app::TForm3&>(*f.Owned().back());
    ASSERT_TRUE(SpinUntil([&] { return Loaded(*popup.WebBrowser1, site.Url("/acilan")); }, 20s));
    const int stuck_hits = site.Hits("/donuyor");
    // Same site, same process: the popup shares what the tab's page holds.
    RunScript(f.Browser(1), "location.href = '/sonsuz-betik'");
    ASSERT_TRUE(SpinUntil([&] { return site.Hits("/donuyor") == stuck_hits + 1; }, 20s));

    if (row.tab == TabCommand::Go) {
      Go(site.Url("/kurtar"));
      ASSERT_TRUE(SpinUntil([&] { return Loaded(f.Browser(1), site.Url("/kurtar")); }, kComesBack));
    } else {
      f.BitBtn4.Click();
      ASSERT_TRUE(SpinUntil([&] { return NoticeOf(f.Browser(1)) != ""; }, kComesBack));
      EXPECT_NE(NoticeOf(f.Browser(1)).find(site.Url("/sonsuz-betik")), std::string::npos) << NoticeOf(f.Browser(1));
      EXPECT_EQ(f.Browser(1).LocationURL(), site.Url("/sonsuz-betik"));
    }
    ASSERT_TRUE(SpinUntil([&] { return NoticeOf(*popup.WebBrowser1) != ""; }, kComesBack));
    const std::string notice = NoticeOf(*popup.WebBrowser1);
    EXPECT_NE(notice.find(browser::kStoppedTitle), std::string::npos) << notice;
    EXPECT_NE(notice.find(site.Url("/acilan") + " adresindeki sayfa yanıt vermediği için kapatıldı"), std::string::npos)
        << notice;
    EXPECT_EQ(popup.WebBrowser1->LocationURL(), site.Url("/acilan"));

    const int hits = site.Hits("/acilan");
    if (row.popup == PopupCommand::Yenile) {
      popup.SpeedButton5.Click();
    } else {
      popup.Edit1.SetText(site.Url("/acilan"));
      popup.SpeedButton3.Click();
    }
    EXPECT_TRUE(SpinUntil([&] { return site.Hits("/acilan") == hits + 1; }, 20s));
    EXPECT_TRUE(SpinUntil([&] { return Loaded(*popup.WebBrowser1, site.Url("/acilan")) && NoticeOf(*popup.WebBrowser1) == ""; }, 20s))
        << NoticeOf(*popup.WebBrowser1);
    RunScript(*popup.WebBrowser1, "document.title = 'Yeniden açıldı'");
    EXPECT_TRUE(SpinUntil([&] { return popup.WebBrowser1->LocationName() == "Yeniden açıldı"; }, 20s));
  }
}

using DialogLoopTest = reliability::ProgramFixture;

TEST_F(DialogLoopTest, AfterThreeQuickComebacksThePageLoadGetsItsDialogsAnsweredAtOnce) {
  site.Page("/dongu", Page("Döngü", R"js(
    setTimeout(function () {
      for (var i = 0; i < 20; i++) alert('uyarı ' + i);
      var answers = [confirm('emin misiniz?'), prompt('adınız?', 'varsayılan')];
      document.title = 'Bitti ' + JSON.stringify(answers);
    }, 0);)js"));
  site.Page("/yeni", Page("Yeni", "setTimeout(function () { alert('yeni sayfa'); }, 0);"));
  StartProgram();
  app::TForm1& f = Form1();
  Go(site.Url("/dongu"));
  WebKitWebView* view = View(f.Browser(1));

  // The user closes each dialog as soon as it is up, as long as more come.
  int shown = 0;
  while (shown < 10) {
    if (!SpinUntil([&] { return ShownDialog(view) != nullptr || f.Browser(1).LocationName().raw().rfind("Bitti", 0) == 0; }, 10s))
      break;
    GtkWidget* dialog = ShownDialog(view);
    if (!dialog) break;
    ++shown;
    PressEscape(dialog);
    ASSERT_TRUE(SpinUntil([&] { return ShownDialog(view) != dialog; }, 5s)) << "Escape did not close dialog " << shown;
  }
  EXPECT_EQ(shown, 1 + browser::kDialogLoopRepeats - 1);
  EXPECT_TRUE(SpinUntil([&] { return f.Browser(1).LocationName() == "Bitti [false,\"\"]"; }, 10s))
      << f.Browser(1).LocationName().raw();

  // A new page load shows its dialogs again.
  Go(site.Url("/yeni"));
  EXPECT_TRUE(SpinUntil([&] { return ShownDialog(view) != nullptr; }, 20s));
  f.BitBtn4.Click();
  EXPECT_EQ(ShownDialog(view), nullptr);
}

}  // namespace
