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

void Timer::Start() {
  ++generation_;
  connection_ = Glib::signal_timeout().connect(
      sigc::bind(sigc::mem_fun(*this, &Timer::Tick), generation_), interval_);
}

bool Timer::Tick(unsigned generation) {
  if (OnTimer) Dispatch(OnTimer);
  // Turned off, or off and on again (a new source), during the tick: this source ends.
  return enabled_ && generation == generation_;
}

}  // namespace fw
