#pragma once
// A timer that ticks on the user-interface thread.
//  - Turning on a running timer keeps its phase; turning it on starts a full interval.
//  - Turned off during its own tick, it finishes that tick and ticks no more.
//  - A tick that raises is reported by the default error report and the timer goes on.
//
// A timer whose tick only copies state into controls may sleep between
// changes: after a tick that went through, a second one would write what is
// already shown. Such a timer ticks once after being turned on and then only
// after Wake(), at the next time its regular interval would have ticked, so a
// change is shown as soon as a timer that never slept would show it, and an
// idle program does not wake up a hundred times a second for nothing.
#include <glib.h>
#include <sigc++/connection.h>

#include <functional>

namespace fw {

class Timer {
 public:
  explicit Timer(unsigned interval_ms = 1000, bool enabled = true);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned interval_ms);

  // Sleeps between changes (see above); off by default.
  void SetSleepsWhenIdle(bool sleeps);
  // Something the tick reads may have changed. Ignored while the tick itself
  // runs (its own writes change nothing it reads) and while the timer is off.
  void Wake();
  bool Sleeping() const { return enabled_ && sleeping_; }

  std::function<void()> OnTimer;

 private:
  void Start();
  void ArmAfter(unsigned delay_ms);
  bool Tick(unsigned generation);

  unsigned interval_;
  bool enabled_ = false;
  bool sleeps_when_idle_ = false;
  bool sleeping_ = false;
  bool in_tick_ = false;
  gint64 phase_origin_us_ = 0;
  unsigned generation_ = 0;
  sigc::connection connection_;
};

}  // namespace fw
