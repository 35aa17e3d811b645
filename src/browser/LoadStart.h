#pragma once
// How a control's first load starts: ahead of it an empty start document may
// bring up the page process, the first-load gate may hold it, and the load
// must not start before that document has finished, so that the events that
// follow are the load's own. One state, moved by what the control hears;
// the answer is the load to start now. It touches no engine.
#include <glibmm/ustring.h>

#include <functional>
#include <memory>
#include <optional>

#include "browser/FirstLoad.h"

namespace browser {

class LoadStart {
 public:
  enum class State {
    Empty,         // nothing asked for and no start document
    Starting,      // the start document loads
    Started,       // the start document has finished: the page process is up
    Held,          // a load waits at the gate; no start document
    HeldStarting,  // a load waits at the gate while the start document loads
    HeldStarted,   // a load waits at the gate; the start document has finished
    Queued,        // through the gate, a load waits for the start document to finish
    Loading,       // the first load is the engine's; no page has committed yet
    Showing,       // a page has committed: what the view shows is a page's
  };
  // The address the engine is to load, now.
  using LoadNow = std::function<void(const Glib::ustring& address)>;

  explicit LoadStart(LoadNow load_now) : load_now_(std::move(load_now)) {}
  ~LoadStart();
  LoadStart(const LoadStart&) = delete;
  LoadStart& operator=(const LoadStart&) = delete;

  void ShareGate(std::shared_ptr<FirstLoadGate> gate) { gate_ = std::move(gate); }

  // The control would like its page process up. True when it is to load the
  // empty start document for that now.
  bool StartDocument();
  // The user asks for `address`: it loads now or waits; a later request replaces a waiting one.
  void Ask(const Glib::ustring& address);
  // The waiting load, if there is one, will not start. True when one was waiting.
  bool Drop();
  // The start document has finished loading, or its page process has ended.
  void DocumentDone();
  // A page has committed.
  void Committed();
  // A load has ended, with or without a page.
  void Ended();

  State Now() const { return state_; }
  // The loads of the start, this control's and those it shares the gate with, have all ended.
  bool StartIsThrough() const { return !gate_ || gate_->Through(); }
  // The load that reads as asked for while it waits.
  const std::optional<Glib::ustring>& Waiting() const { return waiting_; }
  // The engine's events are the start document's own, not a page's.
  bool StartDocumentEvents() const;
  // The view may show the start document, which no one asked for.
  bool MayShowStartDocument() const { return state_ != State::Empty && state_ != State::Showing; }

 private:
  void ThroughGate();
  void Start();

  LoadNow load_now_;
  std::shared_ptr<FirstLoadGate> gate_;
  State state_ = State::Empty;
  std::optional<Glib::ustring> waiting_;
};

// The address the start document is shown at.
inline constexpr const char* kStartDocumentAddress = "about:blank";

}  // namespace browser
