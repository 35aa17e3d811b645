// The edit control: char case, clicks, key presses, selection, focus.
#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>

#include <vector>

#include "FrameworkTest.h"
#include "framework/Controls.h"
#include "framework/Form.h"

using fwtest::FrameworkTest;
using testing_support::SpinUntil;

namespace {

struct EditForm : fw::Form {
  EditForm() {
    Client().pack_start(panel, true, true);
    panel.Place(edit, 8, 8, 200, 21);
    panel.Place(other, 8, 40, 200, 21);
    panel.show_all();
    SetClientSize(240, 80);
  }
  fw::Panel panel;
  fw::Edit edit;
  fw::Edit other;
};

// The entry counts presses into one gesture until the double-click time runs
// out on the main loop. At 0 it runs out at the loop's next turn, which a
// zero timeout made after the presses marks; the synthetic presses of one
// double click are sent without a turn between them, so they stay one gesture.
class GesturesEndAtOnce {
 public:
  GesturesEndAtOnce() {
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &saved_, nullptr);
    g_object_set(gtk_settings_get_default(), "gtk-double-click-time", 0, nullptr);
  }
  ~GesturesEndAtOnce() { g_object_set(gtk_settings_get_default(), "gtk-double-click-time", saved_, nullptr); }
  // Returns once the last gesture is over, so that the next press starts a new one.
  static bool EndGesture() {
    bool ended = false;
    Glib::signal_timeout().connect_once([&] { ended = true; }, 0);
    return SpinUntil([&] { return ended; });
  }

 private:
  int saved_ = 0;
};

struct CaseCase {
  const char* in;
  const char* out;
} const kLowerCases[] = {
    {"I", "i"},
    {"İ", "i"},
    {"WWW.ÖRNEK.COM", "www.örnek.com"},
    {"ŞİRKET.COM.TR", "şirket.com.tr"},
    {"HTTP://WWW.Örnek.COM", "http://www.örnek.com"},
    {"http://Abc.Org/Yol", "http://abc.org/Yol"},
    {"http://Site.Test/Sayfa?id=AbC#Bölüm", "http://site.test/Sayfa?id=AbC#Bölüm"},
    {"HTTPS://Site.Test:8080/A", "https://site.test:8080/A"},
    {"Site.Test/Sayfa", "site.test/Sayfa"},
    {"Site.Test?Q=AbC", "site.test?Q=AbC"},
    {"İSTANBUL.example/Yol", "istanbul.example/Yol"},
    {"www.örnek.com/ŞEHİR/Güneş", "www.örnek.com/ŞEHİR/Güneş"},
    {"Site.Test/git?to=HTTP://Öte.Test/X", "site.test/git?to=HTTP://Öte.Test/X"},
    {"DATA:text/plain;base64,SGVsbG8=", "data:text/plain;base64,SGVsbG8="},
    {"data:,Hello World ABC", "data:,Hello World ABC"},
    {"DATA:,Hello World ABC", "data:,Hello World ABC"},
    {"data:text/html;base64,PGI+QUJDPC9iPg==", "data:text/html;base64,PGI+QUJDPC9iPg=="},
    {"JavaScript:Alert('ABC')", "javascript:Alert('ABC')"},
    {"mailto:Ali@Örnek.COM", "mailto:Ali@Örnek.COM"},
    {"about:Blank", "about:Blank"},
    {"Localhost:8080/Yol", "localhost:8080/Yol"},
    {"Site.Test:8080?Q=A", "site.test:8080?Q=A"},
};

}  // namespace

TEST_F(FrameworkTest, LowerCaseEditLowersTextSetByCode) {
  fw::Edit edit;
  edit.SetCharCase(fw::Edit::CharCase::LowerSchemeAndHost);
  for (const auto& c : kLowerCases) {
    edit.SetText(c.in);
    EXPECT_EQ(edit.Text(), c.out) << c.in;
    EXPECT_TRUE(edit.Text().find(U'ı') == Glib::ustring::npos) << c.in;
    EXPECT_TRUE(edit.Text().find(U'\u0307') == Glib::ustring::npos) << c.in;
  }
  // Switching to lower case lowers what is there already.
  fw::Edit later;
  later.SetText("ANKARA/Yol");
  later.SetCharCase(fw::Edit::CharCase::LowerSchemeAndHost);
  EXPECT_EQ(later.Text(), "ankara/Yol");
  // A normal edit keeps capitals.
  fw::Edit normal;
  normal.SetText("WWW.ÖRNEK.COM");
  EXPECT_EQ(normal.Text(), "WWW.ÖRNEK.COM");
}

TEST_F(FrameworkTest, LowerCaseEditLowersTypedAndInsertedText) {
  EditForm form;
  form.edit.SetCharCase(fw::Edit::CharCase::LowerSchemeAndHost);
  fwtest::ShowAndWait(form);
  form.edit.SetFocus();
  for (const auto& c : kLowerCases) {
    form.edit.SetText("");
    fwtest::Type(form, c.in);
    EXPECT_EQ(form.edit.Text(), c.out) << "typed " << c.in;
    // The path a paste and an input method take.
    form.edit.SetText("");
    int position = 0;
    form.edit.insert_text(c.in, Glib::ustring(c.in).bytes(), position);
    EXPECT_EQ(form.edit.Text(), c.out) << "inserted " << c.in;
    EXPECT_EQ(position, static_cast<int>(Glib::ustring(c.out).size())) << c.in;
  }
}

// Edits that move the end of the host part lower what they bring into it, and
// leave the caret where it was.
TEST_F(FrameworkTest, LowerCaseEditRecasesWhenTheHostPartGrows) {
  struct Edit {
    const char* name;
    const char* before;
    int start, end;      // characters deleted
    const char* insert;  // then inserted at start
    const char* after;
  } const cases[] = {
      {"slash deleted", "site.test/Yol", 9, 10, "", "site.testyol"},
      {"query mark deleted", "site.test?Q=A", 9, 10, "", "site.testq=a"},
      {"scheme typed before a path", "ab/Cd/Ef", 2, 2, ":/", "ab://cd/Ef"},
      {"path untouched by a host edit", "http://a.test/Yol", 7, 8, "B", "http://b.test/Yol"},
      {"slash typed into the host", "site.test", 4, 4, "/", "site/.test"},
  };
  for (const auto& c : cases) {
    fw::Edit edit;
    edit.SetCharCase(fw::Edit::CharCase::LowerSchemeAndHost);
    edit.SetText(c.before);
    edit.set_position(1);
    if (c.end > c.start) edit.delete_text(c.start, c.end);
    int position = c.start;
    if (*c.insert) edit.insert_text(c.insert, -1, position);
    EXPECT_EQ(edit.Text(), c.after) << c.name;
    EXPECT_EQ(edit.get_position(), 1) << c.name;
  }
}

TEST_F(FrameworkTest, EditClickAndDoubleClickArriveOncePerGesture) {
  EditForm form;
  form.edit.SetText("www.ornek.com");
  std::vector<std::string> events;
  form.edit.OnClick = [&] { events.push_back("click"); };
  form.edit.OnDblClick = [&] { events.push_back("dblclick"); };
  fwtest::ShowAndWait(form);
  GesturesEndAtOnce gestures;

  fwtest::Click(form.edit);
  EXPECT_EQ(events, (std::vector<std::string>{"click"}));
  events.clear();
  ASSERT_TRUE(gestures.EndGesture());
  fwtest::DoubleClick(form.edit);
  EXPECT_EQ(events, (std::vector<std::string>{"click", "dblclick"}));
  // The handler selects the whole text; the entry's own word selection must not undo it.
  events.clear();
  form.edit.OnDblClick = [&] {
    events.push_back("dblclick");
    form.edit.SetSelStart(0);
    form.edit.SetSelLength(static_cast<int>(form.edit.Text().size()));
  };
  ASSERT_TRUE(gestures.EndGesture());
  fwtest::DoubleClick(form.edit);
  // Read at once: another program on the same display that takes the
  // primary selection would clear this one, as X does for every entry.
  EXPECT_EQ(events, (std::vector<std::string>{"click", "dblclick"}));
  EXPECT_EQ(form.edit.SelText(), "www.ornek.com");
}

TEST_F(FrameworkTest, EditKeyPressGetsTheTypedCharacter) {
  struct Case {
    const char* name;
    guint keyval;
    guint state;
    char32_t key;
  } cases[] = {
      {"Return", GDK_KEY_Return, 0, fw::kEnter},
      {"KP_Enter", GDK_KEY_KP_Enter, 0, fw::kEnter},
      {"Ctrl+M", GDK_KEY_m, GDK_CONTROL_MASK, fw::kEnter},
      {"a", GDK_KEY_a, 0, U'a'},
      {"ş", gdk_unicode_to_keyval(U'ş'), 0, U'ş'},
      {"BackSpace", GDK_KEY_BackSpace, 0, 8},
      {"Escape", GDK_KEY_Escape, 0, 27},
  };
  EditForm form;
  fwtest::ShowAndWait(form);
  form.edit.SetFocus();
  std::vector<char32_t> seen;
  form.edit.OnKeyPress = [&](char32_t& key) { seen.push_back(key); };
  for (const auto& c : cases) {
    seen.clear();
    fwtest::Key(form, c.keyval, c.state);
    EXPECT_EQ(seen, std::vector<char32_t>{c.key}) << c.name;
  }
  // No character, no event.
  seen.clear();
  fwtest::Key(form, GDK_KEY_Shift_L);
  EXPECT_TRUE(seen.empty());
}

TEST_F(FrameworkTest, EditKeyIsPassedOnUnlessTheHandlerClearsIt) {
  EditForm form;
  fwtest::ShowAndWait(form);
  form.edit.SetFocus();
  int activated = 0;
  form.edit.signal_activate().connect([&] { ++activated; });
  bool swallow = false;
  form.edit.OnKeyPress = [&](char32_t& key) {
    if (swallow) key = 0;
  };
  fwtest::Type(form, "ab");
  fwtest::Key(form, GDK_KEY_Return);
  EXPECT_EQ(form.edit.Text(), "ab");
  EXPECT_EQ(activated, 1);

  swallow = true;
  fwtest::Type(form, "cd");
  fwtest::Key(form, GDK_KEY_Return);
  fwtest::Key(form, GDK_KEY_KP_Enter);
  EXPECT_EQ(form.edit.Text(), "ab");
  EXPECT_EQ(activated, 1);
}

TEST_F(FrameworkTest, EditSelection) {
  fw::Edit edit;
  edit.SetText("abc");
  // A selection longer than the text selects it whole.
  edit.SetSelStart(0);
  edit.SetSelLength(7);
  EXPECT_EQ(edit.SelStart(), 0);
  EXPECT_EQ(edit.SelLength(), 3);
  EXPECT_EQ(edit.SelText(), "abc");

  edit.SetText("www.örnek.com");
  edit.SetSelStart(4);
  edit.SetSelLength(5);
  EXPECT_EQ(edit.SelText(), "örnek");
  edit.SetSelText("test");
  EXPECT_EQ(edit.Text(), "www.test.com");
  EXPECT_EQ(edit.SelStart(), 8);
  EXPECT_EQ(edit.SelLength(), 0);

  // Replacing the selection with nothing leaves the caret at its start.
  edit.SetSelStart(3);
  edit.SetSelLength(5);
  edit.SetSelText("");
  EXPECT_EQ(edit.Text(), "www.com");
  EXPECT_EQ(edit.SelStart(), 3);
  EXPECT_EQ(edit.SelLength(), 0);
  EXPECT_EQ(edit.get_position(), 3);

  // With no selection, the text goes in at the caret.
  edit.SetSelStart(3);
  edit.SetSelText(".ornek");
  EXPECT_EQ(edit.Text(), "www.ornek.com");
  EXPECT_EQ(edit.SelStart(), 9);

  // Inserted into a lower-case edit, the text is lowered and the caret follows it.
  edit.SetCharCase(fw::Edit::CharCase::LowerSchemeAndHost);
  edit.SetSelStart(0);
  edit.SetSelLength(3);
  edit.SetSelText("WİKİ");
  EXPECT_EQ(edit.Text(), "wiki.ornek.com");
  EXPECT_EQ(edit.SelStart(), 4);
}

TEST_F(FrameworkTest, EditSetFocusTakesTheFocusWithoutSelecting) {
  EditForm form;
  form.edit.SetText("www.ornek.com");
  fwtest::ShowAndWait(form);
  form.other.SetFocus();
  EXPECT_TRUE(form.other.is_focus());
  // The caret where the handler put it stays there.
  form.edit.SetSelStart(4);
  form.edit.SetFocus();
  EXPECT_TRUE(form.edit.is_focus());
  EXPECT_FALSE(form.other.is_focus());
  EXPECT_EQ(form.edit.SelLength(), 0);
  EXPECT_EQ(form.edit.SelStart(), 4);
  EXPECT_EQ(form.edit.Text(), "www.ornek.com");
}

TEST_F(FrameworkTest, EditWritingTheShownTextChangesNothing) {
  fw::Edit edit;
  edit.SetText("www.ornek.com");
  int changed = 0;
  edit.signal_changed().connect([&] { ++changed; });
  edit.select_region(4, 9);
  edit.SetText("www.ornek.com");
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(edit.SelStart(), 4);
  EXPECT_EQ(edit.SelLength(), 5);
  // In a lower-case edit, capitals of the shown text are the shown text.
  edit.SetCharCase(fw::Edit::CharCase::LowerSchemeAndHost);
  edit.SetText("WWW.ORNEK.COM");
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(edit.SelLength(), 5);
  // Other text: written once.
  edit.SetText("www.baska.com");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(edit.Text(), "www.baska.com");
  // The rule runs before the comparison: capitals in the host are the shown
  // text, capitals in the path another text.
  edit.SetText("www.baska.com/Yol");
  changed = 0;
  edit.SetText("WWW.BASKA.COM/Yol");
  EXPECT_EQ(changed, 0);
  edit.SetText("www.baska.com/yol");
  EXPECT_EQ(changed, 1);
}

// GTK's own text store cuts at 64 KiB; ours keeps every character.
TEST_F(FrameworkTest, EditHoldsTextBeyondSixtyFourKilobytes) {
  fw::Edit edit;
  const Glib::ustring long_text = "http://uzun.test/" + Glib::ustring(100000, U'ş');
  edit.SetText(long_text);
  EXPECT_EQ(edit.Text(), long_text);
  // Editing in the middle and at both ends keeps the rest intact.
  edit.SetSelStart(7);
  edit.SetSelLength(10);
  EXPECT_EQ(edit.SelText(), "uzun.test/");
  edit.SetSelText("kısa/");
  EXPECT_EQ(edit.Text(), "http://kısa/" + Glib::ustring(100000, U'ş'));
  int position = static_cast<int>(edit.Text().size());
  edit.insert_text("ğ", -1, position);
  EXPECT_EQ(edit.Text().size(), 12u + 100000u + 1u);
  edit.delete_text(0, 7);
  EXPECT_EQ(edit.Text().substr(0, 5), "kısa/");
  edit.SetText("");
  EXPECT_EQ(edit.Text(), "");
}

// Texts that only look alike are different texts: "é" composed and "e" with a combining accent.
TEST_F(FrameworkTest, WritingAnEquivalentButDifferentTextReplacesIt) {
  fw::Edit edit;
  const Glib::ustring decomposed = "caf\u0065\u0301";
  const Glib::ustring composed = "caf\u00e9";
  edit.SetText(decomposed);
  edit.SetText(composed);
  EXPECT_EQ(edit.Text().raw(), composed.raw());
  fw::StatusBar bar({{200, fw::Panel::Bevel::Raised}, {0, fw::Panel::Bevel::Lowered}});
  bar.SetPanelText(1, decomposed);
  bar.SetPanelText(1, composed);
  EXPECT_EQ(bar.PanelText(1).raw(), composed.raw());
}
