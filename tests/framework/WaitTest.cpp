// A command that waits keeps the user's input from every other handler.
#include <glibmm/main.h>
#include <gtkmm/box.h>

#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "framework/Buttons.h"
#include "framework/Wait.h"

namespace {

class WaitTest : public fwtest::FrameworkTest {};

TEST_F(WaitTest, AClickDuringAWaitReachesNoHandlerAndTheWindowShowsItIsBusy) {
  Gtk::Window window;
  Gtk::Box box;
  fw::SpeedButton go{"GİT", false}, stop{"DUR", false};
  box.pack_start(go);
  box.pack_start(stop);
  window.add(box);
  box.show_all();
  fwtest::ShowAndWait(window);

  std::vector<std::string> log;
  bool answered = false, busy_meanwhile = false;
  stop.OnClick = [&] { log.push_back("DUR"); };
  go.OnClick = [&] {
    log.push_back("GİT begins");
    // The user clicks while Go waits; the engine answers after that click.
    Glib::signal_idle().connect_once([&] {
      busy_meanwhile = static_cast<bool>(window.get_window()->get_cursor());
      fwtest::Click(stop);
      answered = true;
    });
    EXPECT_TRUE(fw::WaitUntil([&] { return answered; }, g_get_monotonic_time() + 10 * G_USEC_PER_SEC));
    log.push_back("GİT ends");
  };
  fwtest::Click(go);
  EXPECT_EQ(log, (std::vector<std::string>{"GİT begins", "GİT ends"}));
  EXPECT_TRUE(busy_meanwhile);
  EXPECT_FALSE(window.get_window()->get_cursor());
  // Once the command has returned, the window takes clicks again.
  fwtest::Click(stop);
  EXPECT_EQ(log.back(), "DUR");
}

TEST_F(WaitTest, AWaitEndsWhenDoneOrAtItsDeadline) {
  struct Case {
    const char* name;
    bool done_at_once;
    bool done_later;
    bool result;
  } cases[] = {{"done before the wait", true, false, true},
               {"done while it waits", false, true, true},
               {"never done", false, false, false}};
  for (const Case& c : cases) {
    bool done = c.done_at_once;
    sigc::connection later;
    if (c.done_later) later = Glib::signal_idle().connect([&] { return !(done = true); });
    const gint64 deadline = g_get_monotonic_time() + G_USEC_PER_SEC / 5;
    testing_support::ToolkitComplaints complaints;
    EXPECT_EQ(fw::WaitUntil([&] { return done; }, deadline), c.result) << c.name;
    // The input is let go again without releasing what took it twice.
    EXPECT_EQ(complaints.Messages(), std::vector<std::string>{}) << c.name;
    // Only a wait that was never done lasts to its deadline.
    EXPECT_EQ(g_get_monotonic_time() >= deadline, !c.result) << c.name;
    later.disconnect();
  }
}

}  // namespace
