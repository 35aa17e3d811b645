// The keys over the real engine: a page that handles a key keeps it, except
// the few the window keeps for itself; a page that leaves it lets the window
// act; the find bar counts the page's matches; the mouse's back button acts
// over the page.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtkunixprint.h>

#include "EngineProgram.h"
#include "FrameworkTest.h"
#include "Script.h"
#include "WindowManager.h"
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

// How many pixels of the page, as the engine draws it now, are the current
// match's orange and the other matches' yellow. Empty when no picture comes.
struct Marks {
  int current = -1, others = -1;
};
Marks MarksOn(WebKitWebView* view) {
  struct Wait {
    cairo_surface_t* surface = nullptr;
    bool done = false;
  } wait;
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_INCLUDE_SELECTION_HIGHLIGHTING, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* w = static_cast<Wait*>(data);
        w->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        w->done = true;
      },
      &wait);
  if (!testing_support::SpinUntil([&] { return wait.done; }, 10s) || !wait.surface) return {};
  cairo_surface_flush(wait.surface);
  Marks marks{0, 0};
  const int width = cairo_image_surface_get_width(wait.surface), height = cairo_image_surface_get_height(wait.surface);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = cairo_image_surface_get_data(wait.surface) + y * cairo_image_surface_get_stride(wait.surface);
    for (int x = 0; x < width; ++x) {
      const int b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2];
      if (r > 200 && g > 80 && g < 170 && b < 60) ++marks.current;
      if (r > 200 && g > 200 && b < 90) ++marks.others;
    }
  }
  cairo_surface_destroy(wait.surface);
  return marks;
}

TEST_F(EngineShortcutsTest, TheFindBarsCurrentMatchStandsOutAndClosingTheBarClearsEveryMark) {
  Open("/fruit", "Meyve");
  fwtest::Key(Form1(), GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().FindBar1.get_visible(); }, 10s));
  fwtest::Type(Form1(), "elma");
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().FindBar1.Matches.get_text() == "3 eşleşme"; }, 10s));
  Marks shown;
  EXPECT_TRUE(testing_support::SpinUntil([&] {
    shown = MarksOn(View(Tab1()));
    return shown.current > 20 && shown.others > 20;
  }, 10s)) << "the current match in a colour of its own (" << shown.current << " px) beside the others ("
           << shown.others << " px), while the keyboard is in the find bar";
  fwtest::Key(Form1(), GDK_KEY_Escape);
  ASSERT_FALSE(Form1().FindBar1.get_visible());
  Marks left;
  EXPECT_TRUE(testing_support::SpinUntil([&] {
    left = MarksOn(View(Tab1()));
    return left.current == 0 && left.others == 0;
  }, 10s)) << "marks left on the page: " << left.current << " px of the current match, " << left.others
           << " px of the others";
  // Nor is the last match left selected, grey, where the search stopped.
  RunScript(Tab1(), "document.title = '[' + getSelection().toString() + ']'");
  EXPECT_TRUE(testing_support::SpinUntil([&] { return Tab1().LocationName() == "[]"; }, 10s)) << Tab1().LocationName();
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

// A page's own full screen, asked for from a click as a video player does:
// the window fills the screen, and Escape in the page ends it.
TEST_F(EngineShortcutsTest, APagesOwnFullScreenFillsTheWindowAndEscapeEndsIt) {
  testing_support::FullScreenAnswerer window_manager;
  site.Page("/video", "<html><head><meta charset=\"utf-8\"><title>Video</title></head><body style=\"margin:0\">"
                      "<div id=\"v\" style=\"height:3000px;background:#234\" onclick=\"this.requestFullscreen()\"></div>"
                      "<script>document.onfullscreenchange = function () {"
                      "  document.title = document.fullscreenElement ? 'Tam ekran' : 'Pencerede'; };</script>"
                      "</body></html>");
  Open("/video", "Video");
  fwtest::Click(*Glib::wrap(GTK_WIDGET(View(Tab1()))));
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Tab1().LocationName() == "Tam ekran"; }, 10s))
      << Tab1().LocationName();
  EXPECT_TRUE(testing_support::SpinUntil(
      [&] { return testing_support::IsFullScreen(GTK_WIDGET(Form1().gobj())); }, 10s));
  Press(GDK_KEY_Escape);
  EXPECT_TRUE(testing_support::SpinUntil([&] { return Tab1().LocationName() == "Pencerede"; }, 10s))
      << Tab1().LocationName();
  EXPECT_TRUE(testing_support::SpinUntil(
      [&] { return !testing_support::IsFullScreen(GTK_WIDGET(Form1().gobj())); }, 10s));
  EXPECT_EQ(Tab1().LocationURL(), site.Url("/video"));
}

// The text of the page's first <pre>, once the script's answer is back.
std::string PreText(WebKitWebView* view) {
  return testing_support::ScriptText(view, "document.querySelector('pre')?.textContent ?? '(none)'", 10s)
      .value_or("");
}

// Ctrl+U over pages in UTF-8 and in the Turkish code page: a popup shows the
// bytes that arrived as text, characters whole, without asking the site again.
TEST_F(EngineShortcutsTest, CtrlUShowsTheBytesThatArrivedAsTextInAPopup) {
  const std::string utf8 = "<html><head><meta charset=\"utf-8\"><title>Kaynaklı</title></head>"
                           "<body><p class=\"x\">Şişli &amp; Üsküdar</p><script>var a = 1 < 2;</script></body></html>";
  site.Page("/utf8", utf8);
  // "Işık" in Windows-1254, named by the server's header.
  const std::string cp1254 = "<html><head><title>Eski</title></head><body>I\xfe\xfdk</body></html>";
  site.Page("/1254", cp1254, "text/html; charset=windows-1254");
  struct Case {
    const char* path;
    const char* title;
    std::string source;
  };
  for (const Case& c : {Case{"/utf8", "Kaynaklı", utf8},
                        Case{"/1254", "Eski", "<html><head><title>Eski</title></head><body>Işık</body></html>"}}) {
    SCOPED_TRACE(c.path);
    Open(c.path, c.title);
    const int hits = site.Hits(c.path);
    const std::size_t popups = Form1().Owned().size();
    Press(GDK_KEY_u, GDK_CONTROL_MASK);
    // The page has its say on the key first.
    ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().Owned().size() == popups + 1; }, 10s));
    auto& popup = dynamic_cast<app::TForm3&>(*Form1().Owned().back());
    browser::WebBrowser& shown = *popup.WebBrowser1;
    EXPECT_TRUE(testing_support::SpinUntil(
        [&] { return popup.Caption() == std::string("Kaynak: ") + c.title; }, 10s))
        << popup.Caption();
    EXPECT_EQ(shown.LocationURL(), "view-source:" + site.Url(c.path));
    EXPECT_EQ(PreText(View(shown)), c.source);
    EXPECT_EQ(site.Hits(c.path), hits) << "the source comes from the bytes the engine holds";
    // YENİLE keeps it: there is nothing to fetch again.
    popup.SpeedButton5.Click();
    // A load asked for shows at once: the view would be loading now.
    EXPECT_FALSE(webkit_web_view_is_loading(View(shown)));
    EXPECT_TRUE(Answers(shown));
    EXPECT_EQ(shown.LocationURL(), "view-source:" + site.Url(c.path));
    EXPECT_EQ(PreText(View(shown)), c.source);
    popup.hide();
  }
}

// Ctrl+P opens the engine's print dialog; printed to a file through it, the
// page becomes a PDF with the page's text.
TEST_F(EngineShortcutsTest, CtrlPPrintsThePageToAPdfThroughThePrintDialog) {
  site.Page("/print", "<html><head><meta charset=\"utf-8\"><title>Baskı</title></head>"
                      "<body><h1>Yazdırılan sayfa</h1><p>Elma armut kiraz</p></body></html>");
  Open("/print", "Baskı");
  const std::string pdf = drive.Root() / "sayfa.pdf";
  bool answered = false, answered_once = false;
  int ticks = 0;
  // The dialog runs its own loop inside the key's handler: the user's part is
  // played from a timer that runs in that loop. It picks the printer that
  // writes files, names the file, and prints; after 20 s it gives up.
  sigc::connection user = Glib::signal_timeout().connect(
      [&] {
        GtkPrintUnixDialog* dialog = nullptr;
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* i = toplevels; i; i = i->next)
          if (GTK_IS_PRINT_UNIX_DIALOG(i->data)) dialog = GTK_PRINT_UNIX_DIALOG(i->data);
        g_list_free(toplevels);
        if (!dialog) return ++ticks < 200;
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
        const bool to_file = printer && gtk_printer_is_virtual(printer) && gtk_printer_accepts_pdf(printer);
        // The printer's options take the file's name a tick after the printer is chosen.
        const bool ready = to_file && answered_once;
        if (!ready) {
          GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
          gtk_print_settings_set_printer(settings, "Print to File");
          gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, ("file://" + pdf).c_str());
          gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
          gtk_print_unix_dialog_set_settings(dialog, settings);
          g_object_unref(settings);
          answered_once = to_file;
        }
        answered = ready;
        if (ready || ++ticks >= 200)
          gtk_dialog_response(GTK_DIALOG(dialog), ready ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
        return !ready && ticks < 200;
      },
      100);
  Press(GDK_KEY_p, GDK_CONTROL_MASK);
  // The page has its say on the key first; the dialog comes after.
  testing_support::SpinUntil([&] { return answered || ticks >= 200; }, 30s);
  user.disconnect();
  ASSERT_TRUE(answered) << "no print dialog with the file printer came up";
  std::string text;
  EXPECT_TRUE(testing_support::SpinUntil(
      [&] {
        // Read once it is whole: until then the reader finds no trailer and fails.
        gchar *out = nullptr, *err = nullptr;
        int status = 1;
        const std::string command = "pdftotext -enc UTF-8 '" + pdf + "' -";
        if (g_file_test(pdf.c_str(), G_FILE_TEST_EXISTS) &&
            g_spawn_command_line_sync(command.c_str(), &out, &err, &status, nullptr) && status == 0 && out)
          text = out;
        g_free(out);
        g_free(err);
        return text.find("Elma armut kiraz") != std::string::npos;
      },
      20s))
      << text;
  EXPECT_NE(text.find("Yazdırılan sayfa"), std::string::npos) << text;
}

}  // namespace
