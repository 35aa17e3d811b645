// A control's start as a table of transitions: from a fresh control, the
// steps in order; then its state, the loads it let go and the one that waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/LoadStart.h"

namespace {

using State = browser::LoadStart::State;

enum class Step {
  StartDocument,  // the control asks to bring up its page process
  HoldGate,       // another control's first load takes the gate
  AskA,
  AskB,
  Drop,
  DocumentDone,
  Committed,
  FirstCommits,   // the other control's first page commits: the gate stays shut
  FirstSettles,   // the other control's first load ends: the gate opens
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  State state;
  // "doc" where the control was told to load the start document, else the addresses loaded.
  std::vector<std::string> done;
  std::string waiting;  // empty when nothing waits
};

TEST(LoadStartTest, Transitions) {
  using enum Step;
  const Case cases[] = {
      {"a first load with no start document goes at once", {AskA}, State::Loading, {"a"}, ""},
      {"the start document is asked for once", {StartDocument, StartDocument}, State::Starting, {"doc"}, ""},
      {"a load waits for the start document", {StartDocument, AskA}, State::Queued, {"doc"}, "a"},
      {"and goes when it finishes", {StartDocument, AskA, DocumentDone}, State::Loading, {"doc", "a"}, ""},
      {"a load after the start document goes at once", {StartDocument, DocumentDone, AskA}, State::Loading,
       {"doc", "a"}, ""},
      {"another control's first load holds this one", {HoldGate, AskA}, State::Held, {}, "a"},
      {"a held control may start its document", {HoldGate, AskA, StartDocument}, State::HeldStarting, {"doc"}, "a"},
      {"a held control with a document is not given another", {HoldGate, StartDocument, DocumentDone, AskA, StartDocument},
       State::HeldStarted, {"doc"}, "a"},
      {"through the gate, the load still waits for the document", {HoldGate, AskA, StartDocument, FirstSettles},
       State::Queued, {"doc"}, "a"},
      {"through the gate after the document, it goes", {HoldGate, AskA, StartDocument, DocumentDone, FirstSettles},
       State::Loading, {"doc", "a"}, ""},
      {"through the gate with no document, it goes", {HoldGate, AskA, FirstSettles}, State::Loading, {"a"}, ""},
      {"a later request replaces the held one", {HoldGate, AskA, AskB, FirstSettles}, State::Loading, {"b"}, ""},
      {"the first page's commit does not let it go", {HoldGate, AskA, FirstCommits}, State::Held, {}, "a"},
      {"the end of the first load after its commit does", {HoldGate, AskA, FirstCommits, FirstSettles},
       State::Loading, {"a"}, ""},
      {"a held load dropped never goes", {HoldGate, AskA, StartDocument, Drop, DocumentDone, FirstSettles},
       State::Started, {"doc"}, ""},
      {"a queued load dropped never goes", {StartDocument, AskA, Drop, DocumentDone}, State::Started, {"doc"}, ""},
      {"dropping with nothing waiting keeps the first load", {AskA, Drop}, State::Loading, {"a"}, ""},
      {"a commit shows a page", {AskA, Committed}, State::Showing, {"a"}, ""},
      {"a page the engine opened is a page", {Committed}, State::Showing, {}, ""},
      {"a held control's commit is no page of its load", {HoldGate, AskA, Committed}, State::Held, {}, "a"},
      {"past its first load a control is not held", {AskA, Committed, HoldGate, AskB}, State::Showing, {"a", "b"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> done;
    auto gate = std::make_shared<browser::FirstLoadGate>(std::chrono::hours(1));
    browser::LoadStart first([](const Glib::ustring&) {});
    browser::LoadStart control([&](const Glib::ustring& address) { done.push_back(address.raw()); });
    first.ShareGate(gate);
    control.ShareGate(gate);
    for (Step step : c.steps) {
      switch (step) {
        case StartDocument:
          if (control.StartDocument()) done.push_back("doc");
          break;
        case HoldGate:
          first.Ask("first");
          break;
        case AskA:
          control.Ask("a");
          break;
        case AskB:
          control.Ask("b");
          break;
        case Drop:
          control.Drop();
          break;
        case DocumentDone:
          control.DocumentDone();
          break;
        case Committed:
          control.Committed();
          break;
        case FirstCommits:
          first.Committed();
          break;
        case FirstSettles:
          first.Ended();
          break;
      }
    }
    EXPECT_EQ(control.Now(), c.state) << c.name;
    EXPECT_EQ(done, c.done) << c.name;
    EXPECT_EQ(control.Waiting().value_or(""), c.waiting) << c.name;
  }
}

}  // namespace
