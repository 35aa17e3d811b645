#pragma once
// A timer that ticks on the user-interface thread.
//  - Turning on a running timer keeps its phase; turning it on starts a full interval.
//  - Turned off during its own tick, it finishes that tick and ticks no more.
//  - A tick that raises is reported by the default error report and the timer goes on.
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

  std::function<void()> OnTimer;

 private:
  void Start();
  bool Tick(unsigned generation);

  unsigned interval_;
  bool enabled_ = false;
  unsigned generation_ = 0;
  sigc::connection connection_;
};

}  // namespace fw
