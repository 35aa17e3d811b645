// The timer. The box running these is loaded, so the checks rest on the order
// of events and on lower bounds of gaps, which load can only make longer.
#include <glib.h>
#include <glibmm/main.h>

#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "framework/Text.h"
#include "framework/Timer.h"

using fwtest::FrameworkTest;
using testing_support::SpinForTicks;
using testing_support::SpinUntil;

namespace {
gint64 NowUs() { return g_get_monotonic_time(); }
}  // namespace

TEST_F(FrameworkTest, TimerTurnedOnWhileOnKeepsItsPhase) {
  // GLib dispatches sources that are due together in the order they were made,
  // so the re-enabling source goes first even when the loop falls behind.
  std::vector<std::string> order;
  fw::Timer* timer_ptr = nullptr;
  Glib::signal_timeout().connect_once(
      [&] {
        order.push_back("re-enable");
        timer_ptr->SetEnabled(true);
      },
      300);
  fw::Timer timer(400, true);
  timer_ptr = &timer;
  timer.OnTimer = [&] {
    order.push_back("tick");
    timer.SetEnabled(false);
  };
  // A timer restarted at 300 would tick at 700, after this one.
  Glib::signal_timeout().connect_once([&] { order.push_back("reference"); }, 550);
  ASSERT_TRUE(SpinUntil([&] { return order.size() >= 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"re-enable", "tick", "reference"}));
}

TEST_F(FrameworkTest, TimerTurnedOnStartsAFullInterval) {
  fw::Timer timer(200, false);
  gint64 enabled_at = 0, ticked_at = 0;
  timer.OnTimer = [&] {
    ticked_at = NowUs();
    timer.SetEnabled(false);
  };
  // Off and on again later, part way into what would have been an interval.
  // Made before the timer's source, it goes first should the loop fall behind both.
  Glib::signal_timeout().connect_once(
      [&] {
        timer.SetEnabled(false);
        Glib::signal_timeout().connect_once(
            [&] {
              enabled_at = NowUs();
              timer.SetEnabled(true);
            },
            50);
      },
      120);
  timer.SetEnabled(true);
  ASSERT_TRUE(SpinUntil([&] { return ticked_at != 0; }));
  ASSERT_NE(enabled_at, 0) << "ticked on the interval it was turned off in";
  EXPECT_GE(ticked_at - enabled_at, 200 * 1000 - 1000);
}

TEST_F(FrameworkTest, TimerTurnedOffDuringItsTickFinishesTheTickAndStops) {
  fw::Timer timer(20, true);
  std::vector<std::string> log;
  timer.OnTimer = [&] {
    log.push_back("tick");
    timer.SetEnabled(false);
    log.push_back("after");
  };
  ASSERT_TRUE(SpinUntil([&] { return !log.empty(); }));
  ASSERT_TRUE(SpinForTicks(std::chrono::milliseconds(timer.Interval()), 5));
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "after"}));
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(FrameworkTest, TimerTurnedOffAndOnDuringItsTickTicksOnOneSourceOnly) {
  const int interval_ms = 100;
  fw::Timer timer(interval_ms, true);
  std::vector<gint64> ticks;
  timer.OnTimer = [&] {
    ticks.push_back(NowUs());
    if (ticks.size() == 1 || ticks.size() == 3) {
      timer.SetEnabled(false);
      timer.SetEnabled(true);
    }
  };
  ASSERT_TRUE(SpinUntil([&] { return ticks.size() >= 6; }));
  // Two sources would tick moments apart; one never ticks sooner than its interval.
  for (size_t i = 1; i < ticks.size(); ++i)
    EXPECT_GE(ticks[i] - ticks[i - 1], interval_ms * 1000 * 9 / 10) << "gap before tick " << i;
  EXPECT_TRUE(timer.Enabled());
}

TEST_F(FrameworkTest, TimerIntervalChangeRestartsAndDisabledTimerIsSilent) {
  fw::Timer timer(5000, true);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(20);
  EXPECT_EQ(timer.Interval(), 20u);
  ASSERT_TRUE(SpinUntil([&] { return ticks >= 2; }));
  timer.SetEnabled(false);
  const int stopped_at = ticks;
  timer.SetInterval(10);
  ASSERT_TRUE(SpinForTicks(std::chrono::milliseconds(timer.Interval()), 5));
  EXPECT_EQ(ticks, stopped_at);
}

// ---------------------------------------------------------------- sleeping between changes

TEST_F(FrameworkTest, SleepingTimerTicksOnceAfterTurnedOnThenOnlyWhenWoken) {
  fw::Timer timer(10, false);
  timer.SetSleepsWhenIdle(true);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetEnabled(true);
  ASSERT_TRUE(SpinUntil([&] { return ticks == 1; }));
  ASSERT_TRUE(SpinForTicks(std::chrono::milliseconds(timer.Interval()), 5));
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(timer.Sleeping());
  EXPECT_TRUE(timer.Enabled());
  // Several changes before the next regular time make one tick.
  timer.Wake();
  timer.Wake();
  ASSERT_TRUE(SpinUntil([&] { return ticks == 2; }));
  ASSERT_TRUE(SpinForTicks(std::chrono::milliseconds(timer.Interval()), 5));
  EXPECT_EQ(ticks, 2);
}

TEST_F(FrameworkTest, SleepingTimerWokenTicksOnItsRegularPhase) {
  fw::Timer timer(200, false);
  timer.SetSleepsWhenIdle(true);
  std::vector<std::string> order;
  gint64 woken_tick_at = 0;
  const gint64 start = g_get_monotonic_time();
  timer.OnTimer = [&] {
    order.push_back("tick");
    if (order.size() > 1) {
      woken_tick_at = g_get_monotonic_time();
      return;
    }
    // Woken part way into the second interval, about 250 ms after the start.
    Glib::signal_timeout().connect_once(
        [&] {
          timer.Wake();
          // Due after the tick on the phase (150 ms from now) and before one a
          // full interval from the wake; made after the timer's source, it
          // goes after it should the loop fall behind both.
          Glib::signal_timeout().connect_once([&] { order.push_back("reference"); }, 180);
        },
        50);
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(SpinUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"tick", "tick", "reference"}));
  // At the next multiple of the interval: about 400 ms after the start.
  EXPECT_GE(woken_tick_at - start, 400000 - 2000);
}

TEST_F(FrameworkTest, SleepingTimerIgnoresWakesFromItsOwnTickAndWhileOff) {
  fw::Timer timer(10, false);
  timer.SetSleepsWhenIdle(true);
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    timer.Wake();  // the tick's own writes
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(SpinUntil([&] { return ticks == 1; }));
  ASSERT_TRUE(SpinForTicks(std::chrono::milliseconds(timer.Interval()), 5));
  EXPECT_EQ(ticks, 1);
  timer.SetEnabled(false);
  timer.Wake();
  ASSERT_TRUE(SpinForTicks(std::chrono::milliseconds(timer.Interval()), 5));
  EXPECT_EQ(ticks, 1);
}

TEST_F(FrameworkTest, SleepingTimerWhoseTickRaisedTriesAgain) {
  fw::Timer timer(10, false);
  timer.SetSleepsWhenIdle(true);
  int ticks = 0;
  timer.OnTimer = [&] {
    if (++ticks < 3) throw fw::Error("geçici hata");
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(SpinUntil([&] { return ticks == 3; }));
  ASSERT_TRUE(SpinForTicks(std::chrono::milliseconds(timer.Interval()), 5));
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(recorders.dialogs.size(), 2u);
}
