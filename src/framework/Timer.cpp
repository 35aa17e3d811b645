#include "framework/Timer.h"

#include <glibmm/main.h>

#include "framework/Dispatch.h"

namespace fw {

Timer::Timer(unsigned interval_ms, bool enabled) : interval_(interval_ms) { SetEnabled(enabled); }

Timer::~Timer() { connection_.disconnect(); }

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_)
    Start();
  else
    connection_.disconnect();
}

void Timer::SetInterval(unsigned interval_ms) {
  if (interval_ms == interval_) return;
  interval_ = interval_ms;
  if (enabled_) {
    connection_.disconnect();
    Start();
  }
}

void Timer::SetSleepsWhenIdle(bool sleeps) {
  sleeps_when_idle_ = sleeps;
  if (!sleeps && sleeping_ && enabled_) Wake();
}

void Timer::Start() {
  phase_origin_us_ = g_get_monotonic_time();
  sleeping_ = false;
  ArmAfter(interval_);
}

void Timer::ArmAfter(unsigned delay_ms) {
  ++generation_;
  connection_ = Glib::signal_timeout().connect(
      sigc::bind(sigc::mem_fun(*this, &Timer::Tick), generation_), delay_ms);
}

void Timer::Wake() {
  if (!enabled_ || !sleeping_ || in_tick_) return;
  sleeping_ = false;
  // Tick when a timer that never slept would have ticked next.
  const gint64 interval_us = static_cast<gint64>(interval_) * 1000;
  const gint64 elapsed = g_get_monotonic_time() - phase_origin_us_;
  const gint64 until_next = interval_us - elapsed % interval_us;
  ArmAfter(static_cast<unsigned>((until_next + 999) / 1000));
}

bool Timer::Tick(unsigned generation) {
  bool went_through = !OnTimer;
  in_tick_ = true;
  if (OnTimer) Dispatch([&] {
      OnTimer();
      went_through = true;
    });
  in_tick_ = false;
  // Turned off, or off and on again (a new source), during the tick: this source ends.
  if (!enabled_ || generation != generation_) return false;
  if (sleeps_when_idle_ && went_through) {
    sleeping_ = true;
    return false;
  }
  if (sleeps_when_idle_) {
    // A tick that raised is tried again at the regular interval.
    ArmAfter(interval_);
    return false;
  }
  return true;
}

}  // namespace fw
