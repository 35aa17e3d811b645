// Long use of the program: popups opened and closed, Go commands in a loop.
// What the user-interface process holds may grow with what the windows keep
// by design (each closed popup stays hidden; each Go adds a history item), at
// a steady rate: the later rounds cost no more than the earlier ones.
#include <cstdio>

#include "FrameworkTest.h"
#include "ProgramFixture.h"

namespace {

using namespace std::chrono_literals;
using reliability::Memory;
using reliability::MemoryNow;
using reliability::Page;
using testing_support::SpinUntil;

class MemoryTest : public reliability::ProgramFixture {
 protected:
  // Growth of the later half over its rounds against the earlier half's,
  // after a warm-up that fills the caches every process keeps.
  static void ExpectSteady(const char* what, const Memory& warm, const Memory& middle, const Memory& end,
                           long allowed_per_round_kib, int rounds_per_half) {
    // The anonymous pages: the shared ones count for less whenever another
    // process on the machine maps the same libraries.
    const long first = middle.anon_kib - warm.anon_kib, second = end.anon_kib - middle.anon_kib;
    std::printf("%s: anonymous PSS %ld -> %ld -> %ld KiB (halves %+ld, %+ld KiB); PSS %ld -> %ld -> %ld KiB; "
                "RSS %ld -> %ld -> %ld KiB\n",
                what, warm.anon_kib, middle.anon_kib, end.anon_kib, first, second, warm.pss_kib, middle.pss_kib,
                end.pss_kib, warm.rss_kib, middle.rss_kib, end.rss_kib);
    // Slack for the allocator's arenas and the engine's caches settling.
    const long slack = 8 * 1024;
    EXPECT_LE(second, first * 3 / 2 + slack) << what << ": the later rounds cost more than the earlier ones";
    EXPECT_LE(end.anon_kib - warm.anon_kib, 2 * rounds_per_half * allowed_per_round_kib + slack)
        << what << ": more than " << allowed_per_round_kib << " KiB a round";
  }
};

TEST_F(MemoryTest, HundredPopupsOpenedAndClosed) {
  site.Page("/acan.htm", Page("Açan"));
  site.Fallback([](const std::string& path, const std::string&) {
    return testing_support::TestServer::Response{200, "text/html; charset=utf-8", Page("Açılır " + path)};
  });
  StartProgram();
  app::TForm1& f = Form1();
  Go(site.Url("/acan.htm"));
  ASSERT_TRUE(SpinUntil([&] { return Loaded(*f.WebBrowser1, site.Url("/acan.htm")); }, 20s));

  auto open_and_close = [&](int k) {
    const size_t before = f.Owned().size();
    const std::string path = "/acilir" + std::to_string(k) + ".htm";
    RunScript(*f.WebBrowser1, "window.open('" + path + "', '_blank')");
    ASSERT_TRUE(SpinUntil([&] { return f.Owned().size() == before + 1; }, 20s)) << "popup " << k << " did not open";
    auto& popup = dynamic_cast<app::TForm3&>(*f.Owned().back());
    ASSERT_TRUE(SpinUntil([&] { return Loaded(*popup.WebBrowser1, site.Url(path)) && popup.get_mapped(); }, 20s))
        << "popup " << k << " did not load";
    // The window manager's close button.
    fwtest::SendDelete(popup);
    ASSERT_TRUE(SpinUntil([&] { return !popup.get_visible(); }, 5s)) << "popup " << k << " did not close";
  };
  Memory warm, middle;
  for (int k = 1; k <= 100; ++k) {
    ASSERT_NO_FATAL_FAILURE(open_and_close(k));
    if (k == 10) warm = MemoryNow();
    if (k == 55) middle = MemoryNow();
  }
  const Memory end = MemoryNow();
  EXPECT_EQ(f.Owned().size(), 100u);
  ExpectSteady("100 popups", warm, middle, end, /*allowed_per_round_kib=*/1024, 45);
  // The program goes on: its main window still browses.
  Go(site.Url("/"));
  EXPECT_TRUE(SpinUntil([&] { return Loaded(*f.WebBrowser1, site.Url("/")); }, 20s));
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(MemoryTest, TenThousandGoCommands) {
  site.Fallback([](const std::string&, const std::string& query) {
    return testing_support::TestServer::Response{200, "text/html; charset=utf-8", Page("Sayfa " + query)};
  });
  // Most commands follow the one before at once, as repeated clicks on Go do,
  // and stop its load; every eighth is waited for to its end.
  constexpr int kWaitEvery = 8;
  StartProgram();
  app::TForm1& f = Form1();
  constexpr int kCommands = 10000, kWarm = 1000;
  Memory warm, middle;
  for (int k = 1; k <= kCommands; ++k) {
    const std::string url = site.Url("/sayfa?" + std::to_string(k));
    Go(url);
    if (k % kWaitEvery == 0) {
      ASSERT_TRUE(SpinUntil([&] { return Loaded(*f.WebBrowser1, url); }, 20s)) << "Go " << k << " did not load";
    } else {
      for (int n = 0; n < 1000 && g_main_context_iteration(nullptr, FALSE); ++n) {
      }
    }
    if (k == kWarm) warm = MemoryNow();
    if (k == kWarm + (kCommands - kWarm) / 2) middle = MemoryNow();
  }
  const Memory end = MemoryNow();
  EXPECT_EQ(f.ComboBox1.Count(), kCommands + 1);
  ExpectSteady("10000 Go commands", warm, middle, end, /*allowed_per_round_kib=*/4, (kCommands - kWarm) / 2);
  EXPECT_TRUE(SpinUntil([&] { return f.Caption() == "Sayfa " + std::to_string(kCommands) + " / Ombrivo"; }, 5s))
      << f.Caption().raw();
  EXPECT_TRUE(recorders.dialogs.empty());
}

}  // namespace
