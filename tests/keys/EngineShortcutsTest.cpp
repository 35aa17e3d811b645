// The keys over the real engine: a page that handles a key keeps it, except
// the few the window keeps for itself; a page that leaves it lets the window
// act; the find bar counts the page's matches; the mouse's back button acts
// over the page.
#include <gdk/gdkkeysyms.h>

#include "EngineProgram.h"
#include "FrameworkTest.h"
#include "app/Unit3.h"
#include "framework/Application.h"

#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::Page;

// Keys typed into the field show in the title. A page that keeps its keys, as
// a page with a dialog or a game of its own does, prevents every key but F6.
std::string FieldPage(const std::string& title, bool keeps_keys) {
  return "<html><head><meta charset=\"utf-8\"><title>" + title +
         "</title></head><body><input id=\"f\" autofocus oninput=\"document.title = this.value\">"
         "<script>document.getElementById('f').focus();" +
         (keeps_keys ? std::string("addEventListener('keydown', e => { if (e.key != 'F6') e.preventDefault(); }, true);")
                     : "") +
         "</script></body></html>";
}

class EngineShortcutsTest : public testing_support::EngineProgram {
 protected:
  void SetUp() override {
    site.Page("/first", Page("Birinci"));
    site.Page("/keeps", FieldPage("Tutar", true));
    site.Page("/leaves", FieldPage("Bırakır", false));
    site.Page("/fruit", "<html><head><meta charset=\"utf-8\"><title>Meyve</title></head>"
                        "<body>Elma, armut, elma ve kiraz; bir ELMA daha.</body></html>");
    Form1().show();
    fwtest::ShowAndWait(Form1());
    ASSERT_TRUE(testing_support::SpinUntil([&] { return Loaded(Tab1(), site.Url("/")); }, 20s));
  }

  browser::WebBrowser& Tab1() { return *Form1().WebBrowser1; }

  // Loads `path` in tab 1 after /first, so that there is a page to go back to,
  // and puts the keyboard into the page.
  void Open(const std::string& path, const std::string& title) {
    Tab1().Navigate(site.Url("/first"));
    ASSERT_TRUE(testing_support::SpinUntil([&] { return Loaded(Tab1(), site.Url("/first")); }, 20s));
    Tab1().Navigate(site.Url(path));
    ASSERT_TRUE(testing_support::SpinUntil([&] { return Loaded(Tab1(), site.Url(path)); }, 20s));
    ASSERT_TRUE(testing_support::SpinUntil([&] { return Tab1().LocationName() == title; }, 10s));
    gtk_widget_grab_focus(GTK_WIDGET(View(Tab1())));
    fwtest::FocusIn(Form1());
  }

  void Press(guint keyval, guint state = 0) {
    fwtest::FocusIn(Form1());
    fwtest::Key(Form1(), keyval, state);
  }
};

TEST_F(EngineShortcutsTest, APageThatKeepsItsKeysGetsThemAllButTheBrowsersOwn) {
  Open("/keeps", "Tutar");
  const int loads = site.Hits("/keeps");
  Press(GDK_KEY_plus, GDK_CONTROL_MASK);
  Press(GDK_KEY_Tab, GDK_CONTROL_MASK);
  Press(GDK_KEY_Escape);
  // The page answers its keys in order: once the window has acted on the F6
  // that the page left, it has had the page's answer to every key before it.
  Press(GDK_KEY_F6);
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().get_focus() == &Form1().Edit1; }, 10s));
  EXPECT_DOUBLE_EQ(Tab1().ZoomLevel(), 1.0);
  EXPECT_EQ(Form1().Edit2.Text(), "1");

  gtk_widget_grab_focus(GTK_WIDGET(View(Tab1())));
  Press(GDK_KEY_F5);
  EXPECT_TRUE(testing_support::SpinUntil([&] { return site.Hits("/keeps") == loads + 1; }, 10s))
      << "F5 reloads whatever the page does with it";
  gtk_widget_grab_focus(GTK_WIDGET(View(Tab1())));
  Press(GDK_KEY_l, GDK_CONTROL_MASK);
  EXPECT_EQ(Form1().get_focus(), &Form1().Edit1);
  EXPECT_FALSE(Form1().Timer2.Enabled()) << "Ctrl+L is the keyboard's click into the address box";

  gtk_widget_grab_focus(GTK_WIDGET(View(Tab1())));
  Press(GDK_KEY_Page_Down, GDK_CONTROL_MASK);
  EXPECT_TRUE(testing_support::SpinUntil([&] { return Form1().Edit2.Text() == "2"; }, 10s));
  Form1().PageControl1.SetActivePageIndex(0);
  gtk_widget_grab_focus(GTK_WIDGET(View(Tab1())));
  Press(GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_TRUE(testing_support::SpinUntil([&] { return Loaded(Tab1(), site.Url("/first")); }, 10s))
      << Tab1().LocationURL();
}

TEST_F(EngineShortcutsTest, APageThatLeavesAKeyLetsTheWindowActAndTypedTextStaysInTheField) {
  Open("/leaves", "Bırakır");
  for (guint key : {GDK_KEY_a, GDK_KEY_r, GDK_KEY_d, GDK_KEY_0}) fwtest::Key(Form1(), key);
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Tab1().LocationName() == "ard0"; }, 10s))
      << Tab1().LocationName();
  EXPECT_DOUBLE_EQ(Tab1().ZoomLevel(), 1.0);

  Press(GDK_KEY_plus, GDK_CONTROL_MASK);
  EXPECT_TRUE(testing_support::SpinUntil([&] { return Tab1().ZoomLevel() > 1.09; }, 10s)) << Tab1().ZoomLevel();
  Press(GDK_KEY_0, GDK_CONTROL_MASK);
  EXPECT_TRUE(testing_support::SpinUntil([&] { return Tab1().ZoomLevel() == 1.0; }, 10s)) << Tab1().ZoomLevel();
  EXPECT_EQ(Tab1().LocationName(), "ard0") << "Ctrl+0 typed nothing";

}

TEST_F(EngineShortcutsTest, TheFindBarCountsThePagesMatches) {
  Open("/fruit", "Meyve");
  fwtest::Key(Form1(), GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().FindBar1.get_visible(); }, 10s));
  ASSERT_EQ(Form1().get_focus(), &Form1().FindBar1.Text);
  fwtest::Type(Form1(), "elma");
  EXPECT_TRUE(testing_support::SpinUntil([&] { return Form1().FindBar1.Matches.get_text() == "3 eşleşme"; }, 10s))
      << Form1().FindBar1.Matches.get_text();
  fwtest::Type(Form1(), "lı");
  EXPECT_TRUE(testing_support::SpinUntil([&] { return Form1().FindBar1.Matches.get_text() == "Bulunamadı"; }, 10s))
      << Form1().FindBar1.Matches.get_text();
  fwtest::Key(Form1(), GDK_KEY_Escape);
  EXPECT_FALSE(Form1().FindBar1.get_visible());
  EXPECT_EQ(Form1().get_focus(), Glib::wrap(GTK_WIDGET(View(Tab1())))) << "the keyboard is back in the page";
  EXPECT_EQ(Tab1().LocationURL(), site.Url("/fruit"));
}

TEST_F(EngineShortcutsTest, BackAndForwardByKeyAndByTheMouseOverAPage) {
  Open("/fruit", "Meyve");
  Gtk::Widget& view = *Glib::wrap(GTK_WIDGET(View(Tab1())));
  struct Step {
    const char* what;
    std::function<void()> press;
    std::string path;
  };
  const std::vector<Step> steps = {
      {"Alt+Left", [&] { Press(GDK_KEY_Left, GDK_MOD1_MASK); }, "/first"},
      {"forward button", [&] { fwtest::Click(view, 9); }, "/fruit"},
      {"back button", [&] { fwtest::Click(view, 8); }, "/first"},
      {"Alt+Right", [&] { Press(GDK_KEY_Right, GDK_MOD1_MASK); }, "/fruit"},
  };
  for (const Step& step : steps) {
    gtk_widget_grab_focus(GTK_WIDGET(View(Tab1())));
    step.press();
    EXPECT_TRUE(testing_support::SpinUntil([&] { return Loaded(Tab1(), site.Url(step.path)); }, 10s))
        << step.what << ": " << Tab1().LocationURL();
  }
}

TEST_F(EngineShortcutsTest, EscapeInAPopupsFieldStaysWithTheFieldAndElsewhereClosesIt) {
  browser::WebBrowser* control = app::TForm3::NewWindowFor(Form1(), context);
  auto& popup = dynamic_cast<app::TForm3&>(*Form1().Owned().back());
  struct Case {
    const char* path;
    const char* title;
    bool stays;
  };
  for (const Case& c : {Case{"/leaves", "Bırakır", true}, Case{"/fruit", "Meyve", false}}) {
    popup.present();
    control->Navigate(site.Url(c.path));
    ASSERT_TRUE(testing_support::SpinUntil([&] { return control->LocationName() == c.title; }, 20s));
    gtk_widget_grab_focus(GTK_WIDGET(View(*control)));
    // The page tells the window where its caret is once the page has been laid out.
    ASSERT_TRUE(testing_support::SpinUntil([&] { return control->EditingText() == c.stays; }, 10s)) << c.path;
    fwtest::FocusIn(popup);
    fwtest::Key(popup, GDK_KEY_Escape);
    if (c.stays) {
      // Typed after the Escape, a letter reaches the field: the Escape has been answered.
      fwtest::Key(popup, GDK_KEY_x);
      ASSERT_TRUE(testing_support::SpinUntil([&] { return control->LocationName() == "x"; }, 10s));
      EXPECT_TRUE(popup.get_visible()) << c.path;
    } else {
      EXPECT_TRUE(testing_support::SpinUntil([&] { return !popup.get_visible(); }, 10s)) << c.path;
    }
  }
}

}  // namespace
