// Saving a loaded page through the real engine: the files, their names, the
// question that follows and the opening of the save folder.
#include <gtkmm/messagedialog.h>

#include <fstream>

#include "SaveFixture.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"

namespace save_testing {
namespace {

using fw::MsgResult;

using SavePage = SaveFixture;

TEST_F(SavePage, BothSavesWriteTheServedMarkupAndAskBeforeOpeningAnything) {
  Build(Engine::Real);
  const std::string body = PageWithTitle("Haberler");
  ASSERT_TRUE(LoadPage("/haber", "Haberler", body));

  SaveHtml();
  // The count is asserted before indexing, since reading an element that is not there would be
  // undefined behaviour.
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_TRUE(IsQuestion(recorders.dialogs[0], PageSaved()));
  EXPECT_EQ(FileBytes(InFolder("Haberler.html")), body);

  SaveText();
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsQuestion(recorders.dialogs[1], SourceSaved()));
  // The text save keeps the markup: it differs only in its name.
  EXPECT_EQ(FileBytes(InFolder("Haberler.txt")), body);

  // Comparing the whole listing also catches a leftover temporary file beside the two saves.
  EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{"Haberler.html", "Haberler.txt"}));
  EXPECT_TRUE(OpenFilesUnder(Folder()).empty());
  EXPECT_TRUE(Form4().is_visible());
}

TEST_F(SavePage, SavingAgainReplacesTheWholeFile) {
  Build(Engine::Real);
  const std::string body = PageWithTitle("Tekrar");
  ASSERT_TRUE(LoadPage("/tekrar", "Tekrar", body));
  {
    // Longer than the page, so that a file that was written over but not emptied would show.
    std::ofstream old(InFolder("Tekrar.html"), std::ios::binary);
    // The page is well under 300 bytes, so leftovers of these 20000 could not be missed. The
    // enclosing block closes the stream, which puts the old content in place before the save
    // starts.
    old << std::string(20000, 'x');
  }
  SaveHtml();
  EXPECT_EQ(FileBytes(InFolder("Tekrar.html")), body);
  // This time the save meets its own earlier output; the listing below shows that it takes the
  // same name again instead of adding a second file.
  SaveHtml();
  EXPECT_EQ(FileBytes(InFolder("Tekrar.html")), body);
  EXPECT_EQ(Entries(Folder()), std::vector<std::string>{"Tekrar.html"});
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsQuestion(recorders.dialogs[1], PageSaved()));
}

TEST_F(SavePage, AnsweringNoOpensNothingAndYesOpensTheSaveFolder) {
  Build(Engine::Real);
  ASSERT_TRUE(LoadPage("/soru", "Soru", PageWithTitle("Soru")));
  // One answer for each save below, in order: No for the first, Yes for the next two. The list of
  // opened folders therefore grows from none to one to two.
  recorders.answers = {MsgResult::No, MsgResult::Yes, MsgResult::Yes};

  SaveHtml();
  EXPECT_TRUE(recorders.opened_folders.empty());
  EXPECT_TRUE(Form4().is_visible());

  SaveText();
  EXPECT_EQ(recorders.opened_folders, std::vector<std::string>{Folder()});
  SaveHtml();
  EXPECT_EQ(recorders.opened_folders, (std::vector<std::string>{Folder(), Folder()}));
  EXPECT_EQ(recorders.dialogs.size(), 3u);
  EXPECT_TRUE(Form4().is_visible());
}

// ---------------------------------------------------------------- names from titles

struct TitleCase {
  // Becomes the last part of the test's name through the lambda at the end of the table, so it
  // must be unique and hold only ASCII letters, digits and underscores.
  const char* name;
  std::string markup_title;  // as written in the page
  std::string title;         // as the engine reports it
  // Each refused character becomes one underscore, while dots, spaces and Turkish letters stay.
  // "a/b\c:d" gives "a_b_c_d", and the four characters of "/\/:" give four underscores.
  std::string file;          // the file name without its extension
};

// GoogleTest prints the parameter with this when a case fails.
std::ostream& operator<<(std::ostream& out, const TitleCase& c) { return out << c.name; }

// SaveFixture derives from the plain Test class, so the parameter support has to be mixed in here.
class TitleNames : public SaveFixture, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleNames, GiveOneFileDirectlyInTheSaveFolder) {
  const TitleCase& c = GetParam();
  Build(Engine::Real);
  const std::string body = PageWithTitle(c.markup_title);
  // Waits for the title as the engine reports it, so a title the engine changed fails here and is
  // not mistaken for a wrong file name.
  ASSERT_TRUE(LoadPage("/baslik", c.title, body)) << Form4().WebBrowser1->LocationName();

  SaveHtml();
  SaveText();

  // The extension is added even to odd names: the empty title gives ".html" and ".txt", and ".."
  // gives "...html" and "...txt".
  EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{c.file + ".html", c.file + ".txt"}));
  EXPECT_EQ(FileBytes(InFolder(c.file + ".html")), body);
  EXPECT_EQ(FileBytes(InFolder(c.file + ".txt")), body);
  // Nothing got out of the folder.
  EXPECT_EQ(Entries(drive.Root().Path()), std::vector<std::string>{"Ombrivo"});
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsQuestion(recorders.dialogs[0], PageSaved()));
  EXPECT_TRUE(IsQuestion(recorders.dialogs[1], SourceSaved()));
}

// The control characters stand in separate literals because a \x escape takes in every hex digit
// that follows: "\x01b" would be the single character 0x1B, not 0x01 and then b.
INSTANTIATE_TEST_SUITE_P(
    SavePage, TitleNames,
    ::testing::Values(
        TitleCase{"separators", "a/b\\c:d", "a/b\\c:d", "a_b_c_d"},
        TitleCase{"refused_marks", "&quot;x&quot; &lt;y&gt; | * ?", "\"x\" <y> | * ?", "_x_ _y_ _ _ _"},
        TitleCase{"climbing_out", "../../dışarı", "../../dışarı", ".._.._dışarı"},
        TitleCase{"climbing_out_backwards", "..\\..\\..\\kaçış", "..\\..\\..\\kaçış", ".._.._.._kaçış"},
        TitleCase{"dot_dot", "..", "..", ".."},
        TitleCase{"only_refused", "/\\/:", "/\\/:", "____"},
        TitleCase{"control_characters", "a&#1;b&#27;c&#31;d", "a\x01" "b\x1b" "c\x1f" "d", "a_b_c_d"},
        TitleCase{"empty", "", "", ""},
        TitleCase{"turkish_letters", "Çağrı Şöğüt İğdır ılık", "Çağrı Şöğüt İğdır ılık",
                  "Çağrı Şöğüt İğdır ılık"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the modal window

TEST_F(SavePage, WhileShownModallyItsButtonsSaveAndOnlyKapatClosesIt) {
  Build(Engine::Real);
  const std::string body = PageWithTitle("Kalıcı");
  site.Page("/kalici", body);
  // The address is typed by hand because ShowSaveWindowFor would show the window without its modal
  // loop, which is what this test is about.
  Form1().Edit1Click();
  Form1().Edit1.SetText(site.Url("/kalici"));

  // The window's own loop holds the thread: the test acts from inside it.
  enum class Step { WaitForPage, Saved, GaveUp } step = Step::WaitForPage;
  // Filled inside the callback and judged after the loop: ASSERT macros return void and cannot
  // stand in a lambda that returns bool.
  bool modal_while_up = false, visible_after_saves = false;
  // Monotonic time is in microseconds, so this lies 30,000,000 ahead. Without a limit, a page that
  // never loads would leave the modal loop running for good.
  const gint64 deadline = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
  sigc::connection driver = Glib::signal_timeout().connect(
      [&] {
        app::TForm4& f = Form4();
        const bool loaded = PageReady("Kalıcı");
        // Returning true keeps the timer, which looks again 20 ms later.
        if (!loaded && g_get_monotonic_time() < deadline) return true;
        if (loaded) {
          modal_while_up = f.Modal() && f.get_modal();
          Press(f.SpeedButton1);
          Press(f.SpeedButton2);
          // Read before Kapat is pressed, to show that neither save closed the window or ended its
          // modal state.
          visible_after_saves = f.is_visible() && f.Modal();
          step = Step::Saved;
        } else {
          step = Step::GaveUp;
        }
        // Pressed on success and on timeout alike, because the call that opened the window returns
        // only once it closes.
        Press(f.SpeedButton4);
        return false;
      },
      20);

  Press(Form1().SpeedButton1);  // "Kaydetme Seçenekleri": returns when the window closes
  // The callback holds references to this test's locals, so it must not outlive them if the window
  // closed before it had finished.
  driver.disconnect();

  // After a timeout the flags below were never set, so the test stops here.
  ASSERT_EQ(step, Step::Saved);
  EXPECT_TRUE(modal_while_up);
  EXPECT_TRUE(visible_after_saves);
  EXPECT_FALSE(Form4().is_visible());
  EXPECT_FALSE(Form4().Modal());
  EXPECT_EQ(FileBytes(InFolder("Kalıcı.html")), body);
  EXPECT_EQ(FileBytes(InFolder("Kalıcı.txt")), body);
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsQuestion(recorders.dialogs[0], PageSaved()));
  EXPECT_TRUE(IsQuestion(recorders.dialogs[1], SourceSaved()));
}

// ---------------------------------------------------------------- the real message box

struct SeenBox {
  // The box's properties are copied out while it is up, since the checks run after it has been
  // answered.
  bool found = false;
  Glib::ustring title, text;
  Gtk::MessageType type = Gtk::MESSAGE_OTHER;
  bool yes = false, no = false, ok = false, modal = false;
};

TEST_F(SavePage, TheRealQuestionBoxComesUpModallyAndItsYesOpensTheFolder) {
  Build(Engine::Real);
  ASSERT_TRUE(LoadPage("/kutu", "Kutu", PageWithTitle("Kutu")));
  // From here questions go to a real GTK box and not to the recorder, while opened folders are
  // still recorded.
  fw::Application::Current().SetDialogs(std::make_unique<fw::GtkDialogs>());

  // Polls only while the save below runs, so it needs no bound of its own.
  SeenBox seen;
  sigc::connection answerer = Glib::signal_timeout().connect(
      [&] {
        for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
          auto* box = dynamic_cast<Gtk::MessageDialog*>(window);
          // The toplevel list also holds the program's own windows, which fail the cast. A box not
          // yet on screen is left for the next tick.
          if (!box || !box->get_mapped()) continue;
          seen.found = true;
          seen.title = box->get_title();
          seen.text = box->property_text();
          seen.type = box->property_message_type();
          // GTK gives null when no button carries the response, so these three flags show which
          // buttons the box has.
          seen.yes = box->get_widget_for_response(Gtk::RESPONSE_YES) != nullptr;
          seen.no = box->get_widget_for_response(Gtk::RESPONSE_NO) != nullptr;
          seen.ok = box->get_widget_for_response(Gtk::RESPONSE_OK) != nullptr;
          seen.modal = box->get_modal();
          // Answers as a click on Yes would. Everything has to be read before this, and the return
          // that follows ends both the walk over the windows and the timer.
          box->response(Gtk::RESPONSE_YES);
          return false;
        }
        return true;
      },
      20);

  SaveHtml();  // returns once the box has been answered
  answerer.disconnect();

  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.title, "Başarılı Kaydetme!");
  EXPECT_EQ(seen.text, PageSaved());
  // The field starts as MESSAGE_OTHER, so a type that was never read cannot pass for a question.
  EXPECT_EQ(seen.type, Gtk::MESSAGE_QUESTION);
  EXPECT_TRUE(seen.yes && seen.no && !seen.ok);
  EXPECT_TRUE(seen.modal);
  // The Yes given to the real box leads to one opening of the save folder, just as a recorded Yes
  // does.
  EXPECT_EQ(recorders.opened_folders, std::vector<std::string>{Folder()});
  EXPECT_TRUE(FileBytes(InFolder("Kutu.html")).has_value());
  EXPECT_TRUE(Form4().is_visible());
}

}  // namespace
}  // namespace save_testing
