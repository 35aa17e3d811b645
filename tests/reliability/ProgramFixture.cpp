/*
 * Drives the whole program for long-running tests and measures what it costs the system. Process
 * figures are read from /proc: a stat line is split into fields to find child processes and their
 * CPU time, and memory totals come from the kernel's own summaries. The fixture methods work the
 * program through its widgets, against pages served by the test site. StartProgram comes first,
 * since it waits for every tab's first page; the loops over popups and Go commands then run,
 * calling an optional callback after each round that can end them early.
 */
#include "ProgramFixture.h"

#include "FrameworkTest.h"

#include <malloc.h>
#include <unistd.h>

#include <gtkmm/container.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace reliability {

using namespace std::chrono_literals;

namespace {

// Fields of /proc/PID/stat after the command, which may itself hold spaces and parentheses.
std::vector<std::string> StatFields(pid_t pid, std::string* comm = nullptr) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // A process may end between being listed and being read, so a missing file gives an empty
  // result, not an error.
  if (!std::getline(in, line)) return {};
  // The last closing parenthesis ends the command, since the command may contain some: in "12 (a)
  // b) S 1" it is "a) b" and the fields begin at S.
  const auto open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return {};
  if (comm) *comm = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> fields;
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;  // fields[0] is the state, field 3 of the file
}

// The key needs its colon, so that "Pss:" does not match "Pss_Anon:". std::stol skips the blanks
// and stops at the unit: "VmRSS:   1234 kB" gives 1234.
long Kib(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  throw std::runtime_error(key + " not in " + file);
}

}  // namespace

// Finds direct children only, by parent id; ended ones not yet reaped, in state Z, are left out.
std::vector<pid_t> WebProcesses() {
  std::vector<pid_t> found;
  const pid_t self = getpid();
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string comm;
    const auto fields = StatFields(std::stoi(name), &comm);
    // The kernel keeps 15 characters of the command.
    if (fields.size() > 1 && std::stoi(fields[1]) == self && comm == "WebKitWebProces" && fields[0] != "Z")
      found.push_back(std::stoi(name));
  }
  return found;
}

// Counted in clock ticks, not seconds; -1 means the process has ended. An index here is the file's
// field number less 3, so 11 and 12 are fields 14 and 15.
long CpuTicks(pid_t pid) {
  const auto fields = StatFields(pid);
  if (fields.size() < 13 || fields[0] == "Z") return -1;
  return std::stol(fields[11]) + std::stol(fields[12]);  // utime, stime
}

Memory MemoryNow() {
  // Gives freed heap back to the system first, so that it is not counted as held.
  malloc_trim(0);
  Memory m;
  m.rss_kib = Kib("/proc/self/status", "VmRSS:");
  m.pss_kib = Kib("/proc/self/smaps_rollup", "Pss:");
  m.anon_kib = Kib("/proc/self/smaps_rollup", "Pss_Anon:");
  return m;
}

// PSS divides each shared page among the processes that map it, so the sum does not count it
// twice. Only this process and its direct children are added.
long ProgramPssKib() {
  const pid_t self = getpid();
  long total = Kib("/proc/self/smaps_rollup", "Pss:");
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto fields = StatFields(std::stoi(name));
    if (fields.size() < 2 || std::stoi(fields[1]) != self || fields[0] == "Z") continue;
    try {
      total += Kib("/proc/" + name + "/smaps_rollup", "Pss:");
    } catch (const std::runtime_error&) {
      // A child that ended meanwhile holds nothing.
    }
  }
  return total;
}

void ProgramFixture::StartProgram() {
  Form1().show();
  ASSERT_TRUE(testing_support::SpinUntil(
      [&] {
        // The first tab opens the site's root, the other four a page of their own.
        if (!Loaded(*Form1().WebBrowser1, site.Url("/"))) return false;
        for (int tab = 2; tab <= 5; ++tab)
          if (!Loaded(Form1().Browser(tab), site.Url("/ombrivo.htm"))) return false;
        return true;
      },
      30s))
      << "the tabs did not load their first pages";
}

void ProgramFixture::ShowTab(int tab) {
  // Tabs are numbered from 1, the control's pages from 0. Edit2 shows the number and so confirms
  // the switch.
  Form1().PageControl1.SetActivePageIndex(tab - 1);
  ASSERT_EQ(Form1().Edit2.Text(), std::to_string(tab));
}

// Returns without waiting for the load; callers that need the page must wait for it themselves.
void ProgramFixture::Go(const std::string& url) {
  Form1().Edit1.SetText(url);
  Form1().BitBtn3.Click();
}

// Empty if no label is visible; with several, the last one counts.
std::string NoticeOf(browser::WebBrowser& control) {
  std::string text;
  for (Gtk::Widget* child : dynamic_cast<Gtk::Container&>(control.Widget()).get_children())
    if (auto* label = dynamic_cast<Gtk::Label*>(child); label && label->get_visible()) text = label->get_text();
  return text;
}

// A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
void ProgramFixture::PopupsOpenedAndClosed(int rounds, const std::function<bool(int)>& after) {
  // The whole page is one target for the user's click, which opens the next popup.
  site.Page("/acan.htm", Page("Açan", "var n = 0;") +
                            "<div style=\"position:fixed;left:0;top:0;right:0;bottom:0\" "
                            "onclick=\"window.open('/acilir' + (++n) + '.htm')\"></div>");
  site.Fallback([](const std::string& path, const std::string&) {
    return testing_support::TestServer::Response{200, "text/html; charset=utf-8", Page("Açılır " + path)};
  });
  app::TForm1& f = Form1();
  Go(site.Url("/acan.htm"));
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Loaded(*f.WebBrowser1, site.Url("/acan.htm")); }, 20s));
  for (int k = 1; k <= rounds; ++k) {
    // The page counts its clicks from 1 as this loop does, so one click a round keeps both at the
    // same path.
    const std::string path = "/acilir" + std::to_string(k) + ".htm";
    app::TForm3* popup = nullptr;
    auto opened = [&] {
      // Closed popups may still be owned but are hidden, so the visible one is this round's.
      for (auto& window : f.Owned())
        if (auto* p = dynamic_cast<app::TForm3*>(window.get()); p && p->get_visible()) popup = p;
      return popup != nullptr;
    };
    fwtest::Click(*Glib::wrap(GTK_WIDGET(View(*f.WebBrowser1))));
    ASSERT_TRUE(testing_support::SpinUntil(opened, 20s)) << "popup " << k << " did not open";
    ASSERT_TRUE(testing_support::SpinUntil(
        [&] { return Loaded(*popup->WebBrowser1, site.Url(path)) && popup->get_mapped(); }, 20s))
        << "popup " << k << " did not load";
    // The window manager's close button.
    fwtest::SendDelete(*popup);
    ASSERT_TRUE(testing_support::SpinUntil([&] { return !popup->get_visible(); }, 5s))
        << "popup " << k << " did not close";
    if (after && !after(k)) return;
  }
}

void ProgramFixture::GoCommands(int commands, const std::function<bool(int)>& after) {
  site.Fallback([](const std::string&, const std::string& query) {
    return testing_support::TestServer::Response{200, "text/html; charset=utf-8", Page("Sayfa " + query)};
  });
  // Rounds 8, 16 and so on wait for their page; the others are overtaken by the next command.
  constexpr int kWaitEvery = 8;
  app::TForm1& f = Form1();
  for (int k = 1; k <= commands; ++k) {
    const std::string url = site.Url("/sayfa?" + std::to_string(k));
    Go(url);
    if (k % kWaitEvery == 0) {
      ASSERT_TRUE(testing_support::SpinUntil([&] { return Loaded(*f.WebBrowser1, url); }, 20s))
          << "Go " << k << " did not load";
    } else {
      // Handles what is pending without blocking, and at most 1000 events, so that a steady stream
      // of them cannot hold up the next command.
      for (int n = 0; n < 1000 && g_main_context_iteration(nullptr, FALSE); ++n) {
      }
    }
    if (after && !after(k)) return;
  }
}

}  // namespace reliability
