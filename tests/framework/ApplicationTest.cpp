// The application object, the default error report and the message boxes.
#include <gtkmm/stylecontext.h>
#include <atkmm/object.h>
#include <glibmm/fileutils.h>
#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/messagedialog.h>

#include <stdexcept>

#include "FrameworkTest.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Text.h"
#include "framework/Timer.h"

using fwtest::FrameworkTest;
using testing_support::SpinUntil;

namespace {

// Restores the title the test program starts with.
struct TitleGuard {
  // Has to outlive the guard, because the destructor writes the title back through this reference.
  fw::Application& app;
  // Initialised from app, so it must stay declared after it: members are initialised in
  // declaration order.
  Glib::ustring saved = app.Title();
  // Also runs when a failed ASSERT returns from the test early, so a changed title does not leak
  // into the tests that follow.
  ~TitleGuard() { app.SetTitle(saved); }
};

// Counts how often each of the two events runs. The handlers capture this, so the form has to stay
// where it was built; CreateForm makes it in place and hands back a reference.
struct CountingForm : fw::Form {
  CountingForm() {
    OnCreate = [this] { ++created; };
    OnShow = [this] { ++shown; };
  }
  int created = 0;
  int shown = 0;
};

}  // namespace

// Only this test creates forms through the application, so that its first form
// is the first one of the program whether the tests run alone or together.
TEST_F(FrameworkTest, FirstFormIsMainAndClosingItEndsRun) {
  // An ASSERT, because everything below rests on the next CreateForm being the first one. A main
  // form already there would make the rest meaningless.
  ASSERT_EQ(app.MainForm(), nullptr);
  auto& main = app.CreateForm<CountingForm>();
  auto& second = app.CreateForm<CountingForm>();
  // The second CreateForm has not taken over the role: the first form created stays the main one.
  EXPECT_EQ(app.MainForm(), &main);
  // The handler is only assigned in the constructor's body, so a count of 1 shows that OnCreate
  // runs after construction and before CreateForm returns.
  EXPECT_EQ(main.created, 1);
  EXPECT_EQ(second.created, 1);

  bool second_was_closed = false;
  bool closed = false;
  // Closing another form leaves the loop running; closing the main one ends it.
  auto close = Glib::signal_timeout().connect(
      [&] {
        // The timer is connected before Run, so early ticks may find the main form not yet on
        // show. Returning true keeps the timer and tries again 20 ms later.
        if (!main.get_visible()) return true;
        if (!second_was_closed) {
          second.show();
          fwtest::SendDelete(second);
          // Becomes true only if the delete hid the form and left the application running. If it
          // had terminated the application, the flag would stay false and the check after Run
          // would fail.
          second_was_closed = !second.get_visible() && !app.Terminated();
          return true;
        }
        // Reached one tick after the second form is gone, so the two closings are seen apart and
        // the end of the loop can only be put down to this one.
        fwtest::SendDelete(main);
        closed = true;
        return false;
      },
      20);
  // Bounds the test if closing does not end the loop.
  bool gave_up = false;
  auto bound = Glib::signal_timeout().connect_seconds(
      [&] {
        gave_up = true;
        // Makes Run return, so that a loop which does not end by itself shows up as a failed
        // gave_up check and not as a test that hangs.
        app.Terminate();
        return false;
      },
      20);
  app.Run();
  // Both timers hold references to locals of this test. Left connected, the 20 second one could
  // fire in a later test's loop and write to variables that no longer exist.
  bound.disconnect();
  close.disconnect();
  EXPECT_FALSE(gave_up);
  EXPECT_TRUE(second_was_closed);
  EXPECT_TRUE(closed);
  // The test never shows the main form itself, so the single OnShow comes from the application's
  // own start.
  EXPECT_EQ(main.shown, 1);
  EXPECT_FALSE(main.get_visible());
  EXPECT_TRUE(app.Terminated());

  // A terminated application does not start again.
  app.Run();
  EXPECT_FALSE(main.get_visible());
  // A second start would show the main form again and bring the count to 2.
  EXPECT_EQ(main.shown, 1);
}

TEST_F(FrameworkTest, ErrorTextEndsInAFullStopWhenTheLastCharacterSortsAfterIt) {
  // The last character decides by its code. Those up to the full stop, 0x2E, leave the text alone:
  // space 0x20, '!' 0x21, ')' 0x29, '-' 0x2D. Those from '/' 0x2F on get a full stop added, which
  // covers digits, letters and even '?', so "soru?" becomes "soru?.". An empty text stays empty.
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"abc", "abc."},
      {"abc.", "abc."},
      {"hata!", "hata!"},
      {"x)", "x)"},
      {"", ""},
      {"Dosya açılamadı: ş", "Dosya açılamadı: ş."},
      {"liste, ", "liste, "},
      {"tire-", "tire-"},
      {"yol/", "yol/."},
      {"sayı 5", "sayı 5."},
      {"soru?", "soru?."},
  };
  // Through a real click, so the dispatch point is the one the windows use.
  fw::BitBtn button("Git");
  // Captured by reference, so the one handler set below throws the text of whichever case the loop
  // has reached.
  const char* message = "";
  button.OnClick = [&] { throw fw::Error(message); };
  for (const auto& c : cases) {
    recorders.dialogs.clear();
    message = c.message;
    // The exception does not come out of clicked(): it is caught at the dispatch point and turned
    // into a dialog, which the recorder keeps in place of showing it.
    button.clicked();
    ASSERT_EQ(recorders.dialogs.size(), 1u) << c.message;
    EXPECT_EQ(recorders.dialogs[0].text, c.shown) << c.message;
    EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::Error);
    EXPECT_EQ(recorders.dialogs[0].buttons, fw::MsgButtons::Ok);
  }
  // ErrorText gets only an exception_ptr and has to find the message from the type inside. These
  // two check a standard exception and a glibmm one, with the same full stop rule as for
  // fw::Error.
  EXPECT_EQ(fw::Application::ErrorText(std::make_exception_ptr(std::runtime_error("std"))), "std.");
  EXPECT_EQ(fw::Application::ErrorText(std::make_exception_ptr(
                Glib::FileError(Glib::FileError::NO_SUCH_ENTITY, "dosya yok"))),
            "dosya yok.");
}

TEST_F(FrameworkTest, ErrorReportIsCaptionedWithTheTitleOfThatMoment) {
  TitleGuard guard{app};
  fw::BitBtn button;
  button.OnClick = [] { throw fw::Error("olmadı"); };
  // The handler is set once and the title changes afterwards, so a caption stored when the button
  // was made would fail from the first round. The empty title counts as a title too: no other name
  // takes its place.
  for (const char* title : {"Ombrivo", "Başka Başlık", ""}) {
    app.SetTitle(title);
    recorders.dialogs.clear();
    button.clicked();
    ASSERT_EQ(recorders.dialogs.size(), 1u);
    EXPECT_EQ(recorders.dialogs[0].caption, title);
  }
}

TEST_F(FrameworkTest, ErrorsFromEveryDispatchPointAreReportedAndTheProgramGoesOn) {
  struct ThrowsOnCreate : fw::Form {
    ThrowsOnCreate() {
      OnCreate = [] { throw fw::Error("oluşturma"); };
    }
  };
  struct ThrowsOnShow : fw::Form {
    ThrowsOnShow() {
      OnShow = [] { throw fw::Error("gösterme"); };
    }
  };
  fw::Form host;
  // The OnCreate error is reported inside CreateOwned and does not come out of it, so the caller
  // still gets its form and the next one can be created.
  host.CreateOwned<ThrowsOnCreate>();
  auto& shows = host.CreateOwned<ThrowsOnShow>();
  // show() returns normally although OnShow raised, which is why hide() can follow without a try
  // block.
  shows.show();
  shows.hide();
  fw::SpeedButton speed("x");
  speed.OnClick = [] { throw fw::Error("hızlı"); };
  speed.clicked();

  ASSERT_EQ(recorders.dialogs.size(), 3u);
  // The recorder keeps the dialogs in the order they were raised, so the indexes follow the order
  // of the calls above: create, show, click.
  EXPECT_EQ(recorders.dialogs[0].text, "oluşturma.");
  EXPECT_EQ(recorders.dialogs[1].text, "gösterme.");
  EXPECT_EQ(recorders.dialogs[2].text, "hızlı.");
  for (const auto& d : recorders.dialogs) {
    EXPECT_EQ(d.icon, fw::MsgIcon::Error);
    EXPECT_EQ(d.buttons, fw::MsgButtons::Ok);
    EXPECT_EQ(d.caption, app.Title());
  }
}

TEST_F(FrameworkTest, TimerWhoseTickRaisedKeepsTicking) {
  // Not running yet; it is enabled only once OnTimer is set, so no tick can pass without the
  // handler.
  fw::Timer timer(20, false);
  int ticks = 0;
  timer.OnTimer = [&] {
    // Raised before the throw, so the count survives the error and each message carries its own
    // tick number.
    ++ticks;
    throw fw::Error("tik " + fw::IntToStr(ticks));
  };
  timer.SetEnabled(true);
  // The third tick is the proof. A timer source dropped after its first exception would stop at 1
  // and this wait would fail.
  ASSERT_TRUE(SpinUntil([&] { return ticks >= 3; }));
  timer.SetEnabled(false);
  // At least three and not exactly three, since another tick may get in before the timer is turned
  // off.
  ASSERT_GE(recorders.dialogs.size(), 3u);
  EXPECT_EQ(recorders.dialogs[0].text, "tik 1.");
  EXPECT_EQ(recorders.dialogs[2].text, "tik 3.");
  EXPECT_EQ(recorders.dialogs[2].icon, fw::MsgIcon::Error);
}

TEST_F(FrameworkTest, PlainGtkmmSlotsThatRaiseReachTheReport) {
  // A plain Gtk::Button has no framework wrapper around its slot. The exception leaves the slot,
  // is caught in glibmm's callback and goes to the exception handlers registered there, which is
  // how it gets to the report.
  Gtk::Button button;
  button.signal_clicked().connect([] { throw fw::Error("düğme"); });
  button.clicked();
  bool idle_ran = false;
  Glib::signal_idle().connect_once([&] {
    // Set before the throw, as nothing after it would run and the wait below would never end well.
    idle_ran = true;
    throw std::runtime_error("boşta");
  });
  ASSERT_TRUE(SpinUntil([&] { return idle_ran; }));
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_EQ(recorders.dialogs[0].text, "düğme.");
  EXPECT_EQ(recorders.dialogs[1].text, "boşta.");
  for (const auto& d : recorders.dialogs) {
    EXPECT_EQ(d.icon, fw::MsgIcon::Error);
    EXPECT_EQ(d.caption, app.Title());
  }
  // Still running: the next event is handled as usual.
  bool later = false;
  Glib::signal_idle().connect_once([&] { later = true; });
  EXPECT_TRUE(SpinUntil([&] { return later; }));
}

TEST_F(FrameworkTest, ShowMessageHasOneOkButtonNoIconAndTheTitle) {
  TitleGuard guard{app};
  // Two titles, so that the caption is seen to follow the title of the moment and not the one the
  // program started with.
  for (const char* title : {"Ombrivo", "Kayıt"}) {
    app.SetTitle(title);
    recorders.dialogs.clear();
    fw::ShowMessage("Sayfa kaydedildi");
    ASSERT_EQ(recorders.dialogs.size(), 1u);
    EXPECT_EQ(recorders.dialogs[0].text, "Sayfa kaydedildi");
    EXPECT_EQ(recorders.dialogs[0].caption, title);
    EXPECT_EQ(recorders.dialogs[0].buttons, fw::MsgButtons::Ok);
    EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::None);
  }
}

TEST_F(FrameworkTest, MessageBoxShowsItsOwnCaptionAndReturnsTheAnswer) {
  // Two answers are queued for three boxes. The Yes/No boxes take them in order; the last one,
  // with only an Ok button, gets Ok although nothing is left in the queue.
  recorders.answers = {fw::MsgResult::Yes, fw::MsgResult::No};
  EXPECT_EQ(fw::MessageBox("Açılsın mı?", "Kaydetme", fw::MsgButtons::YesNo, fw::MsgIcon::Question),
            fw::MsgResult::Yes);
  EXPECT_EQ(fw::MessageBox("Açılsın mı?", "Kaydetme", fw::MsgButtons::YesNo, fw::MsgIcon::Question),
            fw::MsgResult::No);
  EXPECT_EQ(fw::MessageBox("Bitti", "Bilgi", fw::MsgButtons::Ok, fw::MsgIcon::None), fw::MsgResult::Ok);
  ASSERT_EQ(recorders.dialogs.size(), 3u);
  EXPECT_EQ(recorders.dialogs[0].caption, "Kaydetme");
  EXPECT_EQ(recorders.dialogs[0].text, "Açılsın mı?");
  EXPECT_EQ(recorders.dialogs[0].buttons, fw::MsgButtons::YesNo);
  EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::Question);
  EXPECT_EQ(recorders.dialogs[2].caption, "Bilgi");
}

namespace {

// What AnswerDialog saw of a box. Show does not hand out the dialog it runs, so everything the
// tests check has to be copied from it while it is up.
struct SeenDialog {
  Glib::ustring title, text, accessible_name;
  Gtk::MessageType type = Gtk::MESSAGE_OTHER;
  bool has_ok = false, has_yes = false, has_no = false, modal = false;
  int width = 0;          // as the box comes up
  int caption_width = 0;  // of its caption, bold, in the box's font
};

// Answers the first message dialog that comes up, from the main loop the box runs.
sigc::connection AnswerDialog(int response, SeenDialog& seen, bool& answered) {
  // Has to be connected before the box is opened: Show blocks until there is an answer, so only a
  // source in the running loop can give it. The caller keeps seen and answered alive until it has
  // disconnected the returned connection.
  return Glib::signal_timeout().connect(
      [&seen, &answered, response] {
        for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
          auto* dialog = dynamic_cast<Gtk::MessageDialog*>(w);
          // Until the box is mapped its allocated width says nothing about how it appears, so such
          // a box is passed over and looked at again on the next tick.
          if (!dialog || !dialog->get_mapped()) continue;
          seen.title = dialog->get_title();
          seen.accessible_name = dialog->get_accessible()->get_name();
          seen.text = dialog->property_text().get_value();
          seen.type = dialog->property_message_type().get_value();
          // Gives null when no button carries that response, so the three flags tell which buttons
          // the box has without searching its children.
          seen.has_ok = dialog->get_widget_for_response(Gtk::RESPONSE_OK) != nullptr;
          seen.has_yes = dialog->get_widget_for_response(Gtk::RESPONSE_YES) != nullptr;
          seen.has_no = dialog->get_widget_for_response(Gtk::RESPONSE_NO) != nullptr;
          seen.modal = dialog->get_modal();
          seen.width = dialog->get_allocated_width();
          // Measures the title as one bold line in the dialog's own font, giving the width that
          // the caption needs when nothing is cut off.
          auto layout = dialog->create_pango_layout(dialog->get_title());
          Pango::FontDescription font = dialog->get_style_context()->get_font();
          font.set_weight(Pango::WEIGHT_BOLD);
          layout->set_font_description(font);
          int height = 0;
          layout->get_pixel_size(seen.caption_width, height);
          // Tells the test that a box really came up, as opposed to Show returning without one.
          answered = true;
          // Ends the wait inside Show. Returning false then removes the timer, so one connection
          // answers one box and each further box needs its own.
          dialog->response(response);
          return false;
        }
        return true;
      },
      20);
}

}  // namespace

// A title bar shows the caption beside the window manager's buttons: a box as
// narrow as its short text would cut a page title with " / Ombrivo" after it.
TEST_F(FrameworkTest, ARealMessageBoxIsWideEnoughForItsWholeCaption) {
  // Replaces the recording dialogs with the GTK ones. From here on Show blocks on a real window,
  // so each call needs an AnswerDialog connected beforehand.
  app.SetDialogs(std::make_unique<fw::GtkDialogs>());
  // The first case has a caption far longer than its text and tests the room for the caption. The
  // second is short in both and tests the smallest width.
  struct Case {
    const char* text;
    const char* caption;
  } cases[] = {
      {"Lütfen Server Seçiniz!", "Sunucu Seçimi Gereken Çok Uzun Bir Sayfa Başlığı / Ombrivo"},
      {"Tamam.", "Başarılı Kaydetme!"},
  };
  for (const auto& c : cases) {
    SeenDialog seen;
    bool answered = false;
    auto answer = AnswerDialog(Gtk::RESPONSE_OK, seen, answered);
    app.GetDialogs().Show(c.text, c.caption, fw::MsgButtons::Ok, fw::MsgIcon::None);
    // Does nothing after an answer, as the timer has already removed itself. If Show came back
    // without one, it keeps the timer from writing to this round's locals later.
    answer.disconnect();
    ASSERT_TRUE(answered) << c.caption;
    // Three buttons of 32 pixels make 96, so a caption 400 pixels wide needs a box of at least
    // 496.
    EXPECT_GE(seen.width, seen.caption_width + 3 * 32) << c.caption << ": room for the caption and three buttons";
    // This bound is the stricter one for captions under 204 pixels: one of 130 would need only 226
    // by the check above.
    EXPECT_GE(seen.width, 300) << c.caption;
  }
}

TEST_F(FrameworkTest, RealMessageBoxesComeUpAndReturnTheAnswer) {
  app.SetDialogs(std::make_unique<fw::GtkDialogs>());
  {
    SeenDialog seen;
    bool answered = false;
    auto answer = AnswerDialog(Gtk::RESPONSE_OK, seen, answered);
    fw::ShowMessage("Merhaba");
    answer.disconnect();
    ASSERT_TRUE(answered);
    // ShowMessage is given no caption, so the title on the window is the application's.
    EXPECT_EQ(seen.title, app.Title());
    EXPECT_EQ(seen.accessible_name, app.Title()) << "a screen reader says the caption";
    EXPECT_EQ(seen.text, "Merhaba");
    EXPECT_EQ(seen.type, Gtk::MESSAGE_OTHER);
    EXPECT_TRUE(seen.has_ok);
    EXPECT_FALSE(seen.has_yes);
    EXPECT_TRUE(seen.modal);
  }
  // Each GTK response is paired with the result that Show has to make of it.
  struct Case {
    int response;
    fw::MsgResult result;
  } cases[] = {{Gtk::RESPONSE_YES, fw::MsgResult::Yes}, {Gtk::RESPONSE_NO, fw::MsgResult::No}};
  for (const auto& c : cases) {
    SeenDialog seen;
    bool answered = false;
    auto answer = AnswerDialog(c.response, seen, answered);
    fw::MsgResult result =
        app.GetDialogs().Show("Kapatılsın mı?", "Soru", fw::MsgButtons::YesNo, fw::MsgIcon::Question);
    answer.disconnect();
    ASSERT_TRUE(answered);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(seen.title, "Soru");
    EXPECT_EQ(seen.accessible_name, "Soru") << "not GTK's English name of the box's type";
    EXPECT_EQ(seen.text, "Kapatılsın mı?");
    EXPECT_EQ(seen.type, Gtk::MESSAGE_QUESTION);
    EXPECT_TRUE(seen.has_yes);
    EXPECT_TRUE(seen.has_no);
    EXPECT_FALSE(seen.has_ok);
  }
  // Closed with the window's close button, a question counts as No.
  {
    SeenDialog seen;
    bool answered = false;
    // GTK gives this response when a dialog receives a delete event, so the close button need not
    // be pressed for real.
    auto answer = AnswerDialog(Gtk::RESPONSE_DELETE_EVENT, seen, answered);
    EXPECT_EQ(app.GetDialogs().Show("?", "Soru", fw::MsgButtons::YesNo, fw::MsgIcon::Question),
              fw::MsgResult::No);
    answer.disconnect();
  }
  {
    // The error report through the real box.
    SeenDialog seen;
    bool answered = false;
    auto answer = AnswerDialog(Gtk::RESPONSE_OK, seen, answered);
    fw::BitBtn button;
    button.OnClick = [] { throw fw::Error("Bağlantı kurulamadı"); };
    // Blocks until the box is answered: the handler throws, the dispatch point opens the error box
    // from inside clicked(), and the timer connected above responds to it.
    button.clicked();
    answer.disconnect();
    ASSERT_TRUE(answered);
    // The message ends in a letter, which sorts after the full stop, so one is added here as well.
    EXPECT_EQ(seen.text, "Bağlantı kurulamadı.");
    EXPECT_EQ(seen.type, Gtk::MESSAGE_ERROR);
    EXPECT_EQ(seen.title, app.Title());
    EXPECT_TRUE(seen.has_ok);
    EXPECT_FALSE(seen.has_no);
  }
}
