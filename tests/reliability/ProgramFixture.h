#pragma once
// The program's four windows over the real engine, its site a local server,
// and what the tests read of the processes: the test process is the
// program's user-interface process, its web processes are its children.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineProgram.h"
#include "Support.h"
#include "app/Unit3.h"

namespace reliability {

using testing_support::Page;

// Children of this process whose command is the engine's web process.
std::vector<pid_t> WebProcesses();
// User plus system CPU time of a process, in clock ticks; -1 once it is gone.
long CpuTicks(pid_t pid);
// The words a control shows in place of its page, while a label of ours is on show there; else empty.
std::string NoticeOf(browser::WebBrowser& control);

struct Memory {
  long rss_kib = 0;
  long pss_kib = 0;
  long anon_kib = 0;  // private anonymous pages: the heap
};
// This process, after handing free heap pages back, so that what is counted is what is held.
Memory MemoryNow();
// The proportional set size of the whole program: this process and the
// engine's processes it started, in KiB.
long ProgramPssKib();

class ProgramFixture : public testing_support::EngineProgram {
 protected:
  // Shows the main window and waits until every tab shows its first page.
  void StartProgram();
  // Brings the tab to the front, as a click on its caption does.
  void ShowTab(int tab);
  // The user types the address into the box and clicks Go.
  void Go(const std::string& url);

  // Long use, for the tests and the memory soak alike; `after(k)` runs after
  // the k-th round and ends the loop by returning false. A click in tab 1's
  // page opens a popup, which loads its page and is closed with the window
  // manager's close button, `rounds` times.
  void PopupsOpenedAndClosed(int rounds, const std::function<bool(int)>& after = {});
  // Go commands in tab 1. Most follow the one before at once, as repeated
  // clicks on Go do, and stop its load; every eighth is waited for to its end.
  void GoCommands(int commands, const std::function<bool(int)>& after = {});
};

}  // namespace reliability
