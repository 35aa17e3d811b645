/*
 * Decides when a control's load may reach load_now_: once the gate has let it through and any
 * start document has finished, in whichever order these come. Ask stores the address and goes to
 * the gate, which calls ThroughGate at once or later. ThroughGate and DocumentDone each start the
 * load when the other condition is already met. From Loading on, Ask skips the gate.
 */
#include "browser/LoadStart.h"

#include <utility>

namespace browser {

LoadStart::~LoadStart() {
  // Its start would reach a control that is gone.
  if (gate_) gate_->Cancel(this);
}

bool LoadStart::StartDocument() {
  switch (state_) {
    case State::Empty:
      state_ = State::Starting;
      return true;
    case State::Held:
      state_ = State::HeldStarting;
      return true;
    default:
      return false;
  }
}

void LoadStart::Ask(const Glib::ustring& address) {
  waiting_ = address;
  switch (state_) {
    case State::Empty:
    case State::Held:
      state_ = State::Held;
      break;
    case State::Starting:
    case State::HeldStarting:
    // A queued load has already passed the gate, so a new address goes to HeldStarting and, within
    // the gate's call, straight back to Queued.
    case State::Queued:
      state_ = State::HeldStarting;
      break;
    case State::Started:
    case State::HeldStarted:
      state_ = State::HeldStarted;
      break;
    case State::Loading:
    case State::Showing:
      // Past its first load: the gate holds first loads only.
      Start();
      return;
  }
  if (gate_)
    gate_->Load(this, [this] { ThroughGate(); });
  else
    ThroughGate();
}

void LoadStart::ThroughGate() {
  if (state_ == State::HeldStarting)
    state_ = State::Queued;
  else if (state_ == State::Held || state_ == State::HeldStarted)
    Start();
}

void LoadStart::Start() {
  // Moved on first: starting the load may end the page process, whose news comes back here.
  state_ = state_ == State::Showing ? State::Showing : State::Loading;
  // An address must be waiting here. It is taken out before the call, so a Drop made during the
  // call finds nothing to drop.
  load_now_(*std::exchange(waiting_, std::nullopt));
}

bool LoadStart::Drop() {
  if (!waiting_) return false;
  if (gate_) gate_->Cancel(this);
  waiting_.reset();
  switch (state_) {
    case State::Held:
      state_ = State::Empty;
      break;
    case State::HeldStarting:
    case State::Queued:
      state_ = State::Starting;
      break;
    case State::HeldStarted:
      state_ = State::Started;
      break;
    default:
      break;
  }
  return true;
}

void LoadStart::DocumentDone() {
  switch (state_) {
    case State::Starting:
      state_ = State::Started;
      break;
    case State::HeldStarting:
      state_ = State::HeldStarted;
      break;
    case State::Queued:
      Start();
      break;
    default:
      break;
  }
}

void LoadStart::Committed() {
  if (state_ == State::Empty || state_ == State::Loading) state_ = State::Showing;
}

void LoadStart::Ended() {
  // The start document's own end must not settle the gate, or the held loads would start before
  // this control's page has loaded.
  if (gate_ && !StartDocumentEvents()) gate_->Settled(this);
}

bool LoadStart::StartDocumentEvents() const {
  switch (state_) {
    case State::Starting:
    case State::Started:
    case State::HeldStarting:
    case State::HeldStarted:
    case State::Queued:
      return true;
    default:
      return false;
  }
}

}  // namespace browser
