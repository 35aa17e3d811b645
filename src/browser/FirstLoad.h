#pragma once
// The first page a run loads is the one the user waits for. Until its load
// has ended (its page has loaded, or the load ended without one), the loads
// that other controls ask for wait, and they start in the order they were
// asked once it has, or once a bound has passed. A commit is not enough: the
// page still has its parts to fetch and lay out, and on a machine of few cores
// the other loads would share them.
#include <sigc++/connection.h>

#include <chrono>
#include <functional>
#include <vector>

namespace browser {

class FirstLoadGate {
 public:
  explicit FirstLoadGate(std::chrono::milliseconds bound = std::chrono::seconds(1));
  ~FirstLoadGate();
  FirstLoadGate(const FirstLoadGate&) = delete;
  FirstLoadGate& operator=(const FirstLoadGate&) = delete;

  // Runs `start` now, or once the first load is through when `control` has to
  // wait. A later request of a waiting control replaces its waiting load.
  void Load(const void* control, std::function<void()> start);
  // The control's waiting load, if it has one, will not start.
  void Cancel(const void* control);
  // The control's load has ended, with or without a page.
  void Settled(const void* control);
  // The first load and every load it held have ended: the start is through.
  bool Through() const { return state_ == State::Open && released_.empty(); }
  // Runs `then` once, when the first load is through.
  void WhenThrough(std::function<void()> then) { through_ = std::move(then); }

 private:
  void Open();

  struct Waiter {
    const void* control;
    std::function<void()> start;
  };
  enum class State { Fresh, Holding, Open };
  State state_ = State::Fresh;
  const void* first_ = nullptr;
  std::chrono::milliseconds bound_;
  std::vector<Waiter> waiting_;
  // Controls whose held loads have gone and not yet ended.
  std::vector<const void*> released_;
  sigc::connection bound_timer_;
  std::function<void()> through_;
};

}  // namespace browser
