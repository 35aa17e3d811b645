#pragma once
// A command that has to wait for the engine runs the main loop meanwhile, so
// that the program keeps drawing. No user input reaches a window then: a
// grab takes it, and the windows show the busy pointer. A click or key
// meanwhile is dropped, as it is on a window that is busy; no handler runs
// inside another.
#include <glib.h>

#include <functional>

namespace fw {

// Runs the main loop until `done` reads true or the monotonic clock
// (g_get_monotonic_time) passes `deadline`. True when `done` reads true.
bool WaitUntil(const std::function<bool()>& done, gint64 deadline);

}  // namespace fw
