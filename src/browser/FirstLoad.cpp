/*
 * Lets the first control that asks load at once and queues the others, one entry per control,
 * until that load settles, is cancelled or outlasts the timer. The state only moves from Fresh to
 * Holding to Open, so once open the gate holds nothing again. Controls are compared by address and
 * never dereferenced.
 */
#include "browser/FirstLoad.h"

#include <glibmm/main.h>

#include <algorithm>
#include <utility>

#include "framework/Dispatch.h"

namespace browser {

FirstLoadGate::FirstLoadGate(std::chrono::milliseconds bound) : bound_(bound) {}

FirstLoadGate::~FirstLoadGate() { bound_timer_.disconnect(); }

void FirstLoadGate::Load(const void* control, std::function<void()> start) {
  if (state_ == State::Fresh) {
    state_ = State::Holding;
    first_ = control;
    // A first page that never commits must not keep the others from loading.
    bound_timer_ = Glib::signal_timeout().connect(
        [this] {
          fw::Dispatch([this] { Open(); });
          return false;
        },
        static_cast<unsigned>(bound_.count()));
  }
  if (state_ == State::Open || control == first_) {
    start();
    return;
  }
  auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiter& w) { return w.control == control; });
  if (it != waiting_.end())
    it->start = std::move(start);
  else
    waiting_.push_back({control, std::move(start)});
}

void FirstLoadGate::Cancel(const void* control) {
  std::erase_if(waiting_, [&](const Waiter& w) { return w.control == control; });
  std::erase(released_, control);
  // With the first load gone no Settled may follow, and the others would wait out the whole bound.
  if (state_ == State::Holding && control == first_) Open();
}

void FirstLoadGate::Settled(const void* control) {
  std::erase(released_, control);
  if (state_ == State::Holding && control == first_) Open();
}

void FirstLoadGate::Open() {
  state_ = State::Open;
  first_ = nullptr;
  bound_timer_.disconnect();
  if (auto then = std::exchange(through_, nullptr)) then();
  // A start may ask for another load; by now that one goes through at once.
  std::vector<Waiter> held = std::exchange(waiting_, {});
  // All are listed before any starts: with two held, a first start that settles at once still
  // leaves one entry, so Through stays false.
  for (const Waiter& w : held) released_.push_back(w.control);
  for (Waiter& w : held) w.start();
}

}  // namespace browser
