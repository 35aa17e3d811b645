// Where a link opens when the user asks for a window (middle button, Ctrl or
// Shift with the click), and the address shown while the pointer is over a
// link: over the real engine and a local server.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

#include "Engine.h"
#include "Support.h"
#include "browser/LinkHint.h"
#include "browser/PopupLimit.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ClickAt;
using testing_support::Engine;
using testing_support::SpinUntil;
using testing_support::TestServer;
using testing_support::WaitForTitle;
using testing_support::WaitUntilLoaded;

GdkDevice* Pointer(GtkWidget* view) {
  return gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(view)));
}

void MoveTo(GtkWidget* view, int x, int y) {
  GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
  event->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(view)));
  event->motion.x = x;
  event->motion.y = y;
  event->motion.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, Pointer(view));
  gtk_widget_event(view, event);
  gdk_event_free(event);
}

std::string Page(const std::string& title, const std::string& body = "") {
  return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body style=\"margin:0\">" + body +
         "</body></html>";
}

// The link fills the top 200 pixels of the page.
const std::string kLink = "<a href=\"/hedef.htm\" style=\"display:block;height:200px\">Hedef</a>";

class LinksTest : public ::testing::Test {
 protected:
  LinksTest() {
    server.Page("/", Page("Liste", kLink));
    server.Page("/hedef.htm", Page("Hedef"));
    engine.Show(control);
    // Every window the page asks for: a control of its own, which loads off screen.
    control.OnNewWindow2 = [this](browser::WebBrowser*& target, bool& cancel) {
      ++requests;
      if (refuse) {
        cancel = true;
        return;
      }
      opened.push_back(std::make_unique<browser::WebKitBrowser>(engine.session));
      target = opened.back().get();
    };
  }

  GtkWidget* View() { return GTK_WIDGET(control.View()); }

  Engine engine;
  TestServer server;
  browser::WebKitBrowser control{engine.session};
  std::vector<std::unique_ptr<browser::WebKitBrowser>> opened;
  int requests = 0;
  bool refuse = false;
};

TEST_F(LinksTest, MiddleCtrlAndShiftClickOpenTheLinkInANewWindowAndThePageStays) {
  struct Row {
    const char* click;
    guint button;
    guint state;
  };
  const Row rows[] = {{"middle button", 2, 0}, {"Ctrl+click", 1, GDK_CONTROL_MASK}, {"Shift+click", 1, GDK_SHIFT_MASK}};
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/")));
  int x = 40;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.click);
    const std::size_t before = opened.size();
    // Clicks at one place in quick succession would make a double click.
    x += 60;
    ClickAt(View(), x, 40, row.button, row.state);
    ASSERT_TRUE(SpinUntil([&] { return opened.size() == before + 1; }, 10s));
    browser::WebKitBrowser& window = *opened.back();
    EXPECT_TRUE(WaitUntilLoaded(window, server.Url("/hedef.htm")));
    EXPECT_TRUE(WaitForTitle(window, "Hedef"));
    EXPECT_EQ(control.LocationURL(), server.Url("/")) << "the list stays where it was";
  }
  EXPECT_EQ(server.Hits("/hedef.htm"), 3);

  // A plain click follows the link in the same window.
  ClickAt(View(), x + 60, 40);
  EXPECT_TRUE(WaitUntilLoaded(control, server.Url("/hedef.htm")));
  EXPECT_EQ(opened.size(), 3u);
}

TEST_F(LinksTest, AConfinedPagesLinkOpensConfinedAndTheShareOfWindowsWithoutAClickDoesNotCount) {
  // The page spends its whole share of windows opened without the user asking.
  server.Page("/", Page("Liste", kLink + "<script>for (var i = 0; i < 100; i++) window.open('/hedef.htm');</script>"));
  refuse = true;
  control.ConfineTo(server.Url("/"));
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/")));
  ASSERT_TRUE(SpinUntil([&] { return requests == browser::kPopupsWithoutGesturePerPageLoad; }, 10s)) << requests;
  refuse = false;
  ClickAt(View(), 40, 40, 2, 0);
  ASSERT_TRUE(SpinUntil([&] { return opened.size() == 1; }, 10s)) << "the user's own window still opens";
  EXPECT_EQ(opened[0]->Confinement(), server.Url("/"));
  EXPECT_TRUE(WaitUntilLoaded(*opened[0], server.Url("/hedef.htm")));
}

TEST_F(LinksTest, AControlWithoutNewWindowsFollowsTheLinkItself) {
  control.OnNewWindow2 = nullptr;
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/")));
  ClickAt(View(), 40, 40, 2, 0);
  EXPECT_TRUE(WaitUntilLoaded(control, server.Url("/hedef.htm")));
}

TEST_F(LinksTest, TheHoveredLinksAddressShowsAtTheBottomLeftOfThePage) {
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/")));
  const browser::LinkHint& hint = control.Hint();
  EXPECT_EQ(hint.Shown(), "");
  MoveTo(View(), 40, 40);
  ASSERT_TRUE(SpinUntil([&] { return hint.Shown() == server.Url("/hedef.htm"); }, 10s)) << hint.Shown();
  ASSERT_TRUE(testing_support::SpinUntilLaidOut(const_cast<Gtk::Label&>(hint.Label())));
  int x = -1, y = -1;
  ASSERT_TRUE(gtk_widget_translate_coordinates(GTK_WIDGET(hint.Label().gobj()), GTK_WIDGET(control.Widget().gobj()),
                                               0, 0, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y + hint.Label().get_allocated_height(), control.Widget().get_allocated_height());
  EXPECT_LT(hint.Label().get_allocated_width(), control.Widget().get_allocated_width());
  MoveTo(View(), 40, 400);
  EXPECT_TRUE(SpinUntil([&] { return hint.Shown().empty(); }, 10s)) << hint.Shown();

  // Followed, the link's page takes the old page's hint with it, the pointer unmoved.
  MoveTo(View(), 50, 40);
  ASSERT_TRUE(SpinUntil([&] { return !hint.Shown().empty(); }, 10s));
  ClickAt(View(), 50, 40);
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/hedef.htm")));
  EXPECT_EQ(hint.Shown(), "");
}

}  // namespace
