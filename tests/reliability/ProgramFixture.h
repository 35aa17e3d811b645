#pragma once
// The program's four windows over the real engine, its site a local server,
// and what the tests read of the processes: the test process is the
// program's user-interface process, its web processes are its children.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "Support.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit3.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"

namespace reliability {

std::string Page(const std::string& title, const std::string& script = "");

// Children of this process whose command is the engine's web process.
std::vector<pid_t> WebProcesses();
// User plus system CPU time of a process, in clock ticks; -1 once it is gone.
long CpuTicks(pid_t pid);

struct Memory {
  long rss_kib = 0;
  long pss_kib = 0;
  long anon_kib = 0;  // private anonymous pages: the heap
};
// This process, after handing free heap pages back, so that what is counted is what is held.
Memory MemoryNow();

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture();
  ~ProgramFixture() override;

  app::TForm1& Form1() { return *context.Form1; }
  static WebKitWebView* View(browser::WebBrowser& control);
  static bool Loaded(browser::WebBrowser& control, const std::string& url);
  static void RunScript(browser::WebBrowser& control, const std::string& script);

  // Shows the main window and waits until every tab shows its first page.
  void StartProgram();
  // Brings the tab to the front, as a click on its caption does.
  void ShowTab(int tab);
  // The user types the address into the box and clicks Go.
  void Go(const std::string& url);

  testing_support::TempDrive drive;
  testing_support::Recorders recorders;
  testing_support::TestServer site;
  browser::Session session{/*sandbox=*/false};
  browser::WebKitBrowserFactory browsers{session};
  app::Context context{app::Settings{site.HostPort(),
                                     {"p0.invalid", "p1.invalid", "p2.invalid", "p3.invalid", "p4.invalid",
                                      "p5.invalid"},
                                     site.HostPort(),
                                     site.HostPort(),
                                     site.HostPort()},
                       browsers};
};

}  // namespace reliability
