// A tab's web process killed with SIGKILL: the program and the other tabs go
// on, and the next Go or Refresh in that tab shows its page again.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "ProgramFixture.h"
#include "browser/ErrorPages.h"

namespace {

using namespace std::chrono_literals;
using reliability::Page;
using testing_support::SpinUntil;

enum class Command { Go, Refresh };

struct Case {
  int killed;  // tab whose web process is killed
  int shown;   // tab on show meanwhile
  Command next;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << "tab " << c.killed << " killed while tab " << c.shown << " is shown, then "
             << (c.next == Command::Go ? "Go" : "Refresh");
}

class WebProcessKillTest : public reliability::ProgramFixture, public ::testing::WithParamInterface<Case> {
 protected:
  static std::string Path(int tab) { return "/sekme" + std::to_string(tab); }
  static std::string Title(int tab) { return "Sekme " + std::to_string(tab); }

  // Which web process draws the tab: the one that spends the CPU time of a
  // busy loop run in the tab's page, while the others stay idle. The loop
  // runs on until the process is killed, long enough for it to gather that
  // time however loaded the machine is, and to outweigh what another tab's
  // page spends meanwhile finishing its own load.
  pid_t ProcessOf(int tab) {
    const std::vector<pid_t> candidates = reliability::WebProcesses();
    std::map<pid_t, long> before;
    for (pid_t pid : candidates) before[pid] = reliability::CpuTicks(pid);
    RunScript(Form1().Browser(tab), "var t0 = performance.now(); while (performance.now() - t0 < 60000) {}");
    const long ticks = sysconf(_SC_CLK_TCK);
    pid_t busiest = 0;
    long most = 0, next = 0;
    SpinUntil(
        [&] {
          busiest = 0, most = 0, next = 0;
          for (pid_t pid : candidates) {
            const long spent = reliability::CpuTicks(pid) - before[pid];
            if (spent > most) next = most, most = spent, busiest = pid;
            else next = std::max(next, spent);
          }
          return most >= ticks * 2;
        },
        30s);
    EXPECT_GE(most, ticks * 2) << "no web process ran the loop of tab " << tab;
    EXPECT_LT(next, most / 4) << "more than one web process was busy";
    return busiest;
  }

  static void OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) {
    static_cast<WebProcessKillTest*>(self)->terminated[view] = reason;
  }
  std::map<WebKitWebView*, WebKitWebProcessTerminationReason> terminated;
};

TEST_P(WebProcessKillTest, ProgramAndOtherTabsGoOnAndTheTabLoadsAgain) {
  const Case c = GetParam();
  for (int tab = 1; tab <= 5; ++tab) site.Page(Path(tab), Page(Title(tab)));
  for (int tab = 1; tab <= 5; ++tab) site.Page("/sonra" + std::to_string(tab), Page("Sonra " + std::to_string(tab)));
  StartProgram();
  app::TForm1& f = Form1();
  // Each tab on a page of its own.
  for (int tab = 1; tab <= 5; ++tab) {
    ShowTab(tab);
    Go(site.Url(Path(tab)));
    ASSERT_TRUE(SpinUntil([&] { return f.Browser(tab).LocationName() == Title(tab); }, 20s)) << tab;
  }
  for (int tab = 1; tab <= 5; ++tab)
    g_signal_connect(View(f.Browser(tab)), "web-process-terminated", G_CALLBACK(&OnTerminated), this);
  ShowTab(c.shown);

  const pid_t victim = ProcessOf(c.killed);
  ASSERT_GT(victim, 0);
  ASSERT_EQ(kill(victim, SIGKILL), 0);
  WebKitWebView* killed_view = View(f.Browser(c.killed));
  ASSERT_TRUE(SpinUntil([&] { return terminated.count(killed_view) == 1; }, 20s)) << "no tab lost its web process";
  // Every other tab answering a script shows that their web processes still run.
  for (int tab = 1; tab <= 5; ++tab) {
    if (tab != c.killed) {
      ASSERT_TRUE(Answers(f.Browser(tab))) << "tab " << tab << " does not answer";
    }
  }
  ASSERT_EQ(terminated.size(), 1u) << "another tab lost its web process too";
  EXPECT_EQ(terminated[killed_view], WEBKIT_WEB_PROCESS_CRASHED);

  // The window still runs its commands and its sync, and the other tabs load.
  for (int tab = 1; tab <= 5; ++tab) {
    if (tab == c.killed) continue;
    ShowTab(tab);
    Go(site.Url("/sonra" + std::to_string(tab)));
    ASSERT_TRUE(SpinUntil([&] { return f.Browser(tab).LocationName() == "Sonra " + std::to_string(tab); }, 20s))
        << tab;
    EXPECT_TRUE(SpinUntil([&] { return f.Caption() == "Sonra " + std::to_string(tab) + " / Ombrivo"; }, 5s))
        << f.Caption().raw();
  }

  // The tab's next command brings its page back in a new web process.
  ShowTab(c.killed);
  const int hits = site.Hits(Path(c.killed));
  if (c.next == Command::Go) {
    Go(site.Url(Path(c.killed)));
  } else {
    f.BitBtn5.Click();
  }
  ASSERT_TRUE(SpinUntil([&] { return site.Hits(Path(c.killed)) == hits + 1; }, 20s)) << "the page was not asked again";
  ASSERT_TRUE(SpinUntil([&] { return Loaded(f.Browser(c.killed), site.Url(Path(c.killed))); }, 20s));
  // A live page: it runs script and its title reaches the window.
  RunScript(f.Browser(c.killed), "document.title = 'Yeniden ' + document.title");
  ASSERT_TRUE(SpinUntil([&] { return f.Browser(c.killed).LocationName() == "Yeniden " + Title(c.killed); }, 20s))
      << f.Browser(c.killed).LocationName().raw();
  EXPECT_TRUE(SpinUntil([&] { return f.Caption() == "Yeniden " + Title(c.killed) + " / Ombrivo"; }, 5s))
      << f.Caption().raw();
  EXPECT_EQ(f.Edit1.Text(), site.Url(Path(c.killed)));
  EXPECT_EQ(terminated.size(), 1u);
  EXPECT_TRUE(recorders.dialogs.empty());
  for (int tab = 1; tab <= 5; ++tab)
    g_signal_handlers_disconnect_by_data(View(f.Browser(tab)), this);
}

// A page process that ends by itself leaves our words in its tab, naming the
// page's address, which the tab keeps reading as before.
TEST_F(WebProcessKillTest, AnEndedPageSaysSoAndKeepsItsAddress) {
  site.Page(Path(1), Page(Title(1)));
  StartProgram();
  app::TForm1& f = Form1();
  Go(site.Url(Path(1)));
  ASSERT_TRUE(SpinUntil([&] { return f.Browser(1).LocationName() == Title(1); }, 20s));
  g_signal_connect(View(f.Browser(1)), "web-process-terminated", G_CALLBACK(&OnTerminated), this);
  const pid_t victim = ProcessOf(1);
  ASSERT_GT(victim, 0);
  ASSERT_EQ(kill(victim, SIGKILL), 0);
  ASSERT_TRUE(SpinUntil([&] { return terminated.size() == 1; }, 20s));
  ASSERT_TRUE(SpinUntil([&] { return reliability::NoticeOf(f.Browser(1)) != ""; }, 5s));
  const std::string notice = reliability::NoticeOf(f.Browser(1));
  EXPECT_NE(notice.find(browser::kStoppedTitle), std::string::npos) << notice;
  EXPECT_NE(notice.find(site.Url(Path(1)) + " adresindeki sayfa durdu"), std::string::npos) << notice;
  EXPECT_EQ(f.Browser(1).LocationURL(), site.Url(Path(1)));
  EXPECT_EQ(f.Browser(1).LocationName(), Title(1));
  EXPECT_TRUE(SpinUntil([&] { return f.Edit1.Text() == site.Url(Path(1)); }, 5s)) << f.Edit1.Text().raw();
  EXPECT_TRUE(SpinUntil([&] { return f.Caption() == Title(1) + " / Ombrivo"; }, 5s)) << f.Caption().raw();
  g_signal_handlers_disconnect_by_data(View(f.Browser(1)), this);
}

INSTANTIATE_TEST_SUITE_P(Cases, WebProcessKillTest,
                         ::testing::Values(Case{3, 1, Command::Go}, Case{1, 1, Command::Refresh},
                                           Case{5, 2, Command::Refresh}, Case{2, 2, Command::Go}));

}  // namespace
