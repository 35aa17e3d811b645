// What long use of the program costs in memory: popups opened and closed, Go
// commands in a loop, over the real engine. What the user-interface process
// holds may grow with what the windows keep by design (each Go adds a history
// item), at a steady rate: the later rounds cost no more than the earlier ones.
// Run by `make bench`; it prints its figures and fails past its bounds.
#include <algorithm>
#include <cstdio>

#include "FrameworkTest.h"
#include "ProgramFixture.h"
#include "app/ClosedPopups.h"

namespace {

using reliability::Memory;
using reliability::MemoryNow;

// The machine is shared: a soak that goes wrong stops here, well before the
// program could take the memory of others.
constexpr long kProgramPssLimitKib = 1800 * 1024;
// What the program may hold over its twenty closed popups, in popups' worth:
// the page process hands back only part of what a destroyed popup held
// (measured: 9 to 11 popups' worth, reached by the 100th popup, flat after).
constexpr long kMarginInPopups = 14;
// Growth over the second hundred, once that is reached.
constexpr long kLaterGrowthInPopups = 3;

class MemorySoak : public reliability::ProgramFixture {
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

  // False, with a failure, once the whole program holds more than the limit.
  static bool WithinLimit(int round) {
    const long pss = reliability::ProgramPssKib();
    if (pss <= kProgramPssLimitKib) return true;
    ADD_FAILURE() << "stopped at round " << round << ": the program holds " << pss / 1024 << " MiB";
    return false;
  }
};

TEST_F(MemorySoak, HundredPopupsOpenedAndClosed) {
  StartProgram();
  Memory warm, middle;
  ASSERT_NO_FATAL_FAILURE(PopupsOpenedAndClosed(100, [&](int k) {
    if (k == 10) warm = MemoryNow();
    if (k == 55) middle = MemoryNow();
    return WithinLimit(k);
  }));
  ASSERT_FALSE(HasFailure());
  ExpectSteady("100 popups", warm, middle, MemoryNow(), /*allowed_per_round_kib=*/1024, 45);
}

// The closed popups are bounded: past the twenty kept, the whole program holds
// no more than it did with twenty, give or take what a few popups hold.
TEST_F(MemorySoak, TwoHundredPopupsHoldNoMoreThanTheTwentyKept) {
  StartProgram();
  const long start = reliability::ProgramPssKib();
  constexpr int kRounds = 200, kKept = static_cast<int>(app::ClosedPopups::kKept);
  long with_kept = 0, highest_after = 0, at_half = 0, highest_later = 0;
  ASSERT_NO_FATAL_FAILURE(PopupsOpenedAndClosed(kRounds, [&](int k) {
    const long pss = reliability::ProgramPssKib();
    if (k == kKept) with_kept = pss;
    if (k > kKept) highest_after = std::max(highest_after, pss);
    if (k == kRounds / 2) at_half = pss;
    if (k > kRounds / 2) highest_later = std::max(highest_later, pss);
    if (k % 20 == 0) std::printf("after %d popups: whole program PSS %ld MiB\n", k, pss / 1024);
    return WithinLimit(k);
  }));
  ASSERT_FALSE(HasFailure());
  const long per_popup = (with_kept - start) / kKept;
  const long margin = kMarginInPopups * per_popup;
  std::printf("200 popups: whole program PSS at start %ld MiB, with %d kept %ld MiB (%ld KiB a popup), "
              "highest after %ld MiB, at the end %ld MiB; margin allowed %ld MiB\n",
              start / 1024, kKept, with_kept / 1024, per_popup, highest_after / 1024,
              reliability::ProgramPssKib() / 1024, margin / 1024);
  EXPECT_LE(highest_after, with_kept + margin);
  EXPECT_LE(highest_later, at_half + kLaterGrowthInPopups * per_popup) << "still growing in the second hundred";
}

TEST_F(MemorySoak, TenThousandGoCommands) {
  StartProgram();
  constexpr int kCommands = 10000, kWarm = 1000;
  Memory warm, middle;
  ASSERT_NO_FATAL_FAILURE(GoCommands(kCommands, [&](int k) {
    if (k == kWarm) warm = MemoryNow();
    if (k == kWarm + (kCommands - kWarm) / 2) middle = MemoryNow();
    return k % 500 != 0 || WithinLimit(k);
  }));
  ASSERT_FALSE(HasFailure());
  ExpectSteady("10000 Go commands", warm, middle, MemoryNow(), /*allowed_per_round_kib=*/4, (kCommands - kWarm) / 2);
}

}  // namespace
