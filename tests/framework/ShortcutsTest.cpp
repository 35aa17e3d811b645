// A form's key table: which key matches which shortcut, and the order between
// the shortcuts and the focused control, over a plain entry that keeps some
// keys for itself (Ctrl+A selects its text, Left moves its caret).
#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "framework/Controls.h"
#include "framework/Form.h"
#include "framework/Text.h"

using fwtest::FrameworkTest;

namespace {

// Shortcuts and the button append to ran, so a test can check both what ran and in which order.
struct KeyForm : fw::Form {
  KeyForm() {
    Client().pack_start(entry, false, false);
    Client().pack_start(button, false, false);
    Client().show_all();
    SetClientSize(200, 60);
    button.OnClick = [this] { ran.push_back("button"); };
  }
  // The key string doubles as the text recorded. It is captured by value because the handler
  // outlives this call.
  void Add(const std::string& keys, fw::Shortcuts::Order order = fw::Shortcuts::Order::AfterFocus) {
    Keys().Add({keys}, [this, keys] { ran.push_back(keys); }, order);
  }
  fw::Edit entry;
  fw::BitBtn button{"Tamam"};
  std::vector<std::string> ran;
};

TEST_F(FrameworkTest, ShortcutsMatchTheirKeysWithTheModifiersThatMakeNoCharacter) {
  KeyForm form;
  for (const char* keys : {"F5", "<Control>r", "<Alt>Left", "<Control>plus", "<Control>Tab", "<Control><Shift>Tab",
                           "<Control>0", "<Control>Page_Down"})
    form.Add(keys);
  fwtest::ShowAndWait(form);
  // With the focus on the button, the entry cannot take a key such as Left for itself.
  form.button.grab_focus();
  struct Case {
    const char* pressed;
    guint keyval;
    guint state;
    std::string ran;  // empty: nothing
  };
  const guint ctrl = GDK_CONTROL_MASK, shift = GDK_SHIFT_MASK, alt = GDK_MOD1_MASK;
  // Shift counts for keys that make no character, so Shift+F5 does not match "F5". It is ignored
  // where it only helped to type the character, as with plus or a capital R. An extra Ctrl or Alt
  // always prevents a match here, while Caps Lock and Num Lock do not. Keypad keys stand for their
  // main counterparts, and Shift+Tab arrives as its own key, ISO_Left_Tab.
  const std::vector<Case> cases = {
      {"F5", GDK_KEY_F5, 0, "F5"},
      {"Shift+F5", GDK_KEY_F5, shift, ""},
      {"Ctrl+F5", GDK_KEY_F5, ctrl, ""},
      {"Ctrl+R", GDK_KEY_r, ctrl, "<Control>r"},
      {"Ctrl+Shift+R (a capital R)", GDK_KEY_R, ctrl | shift, "<Control>r"},
      {"Ctrl+R with Caps Lock and Num Lock", GDK_KEY_r, ctrl | GDK_LOCK_MASK | GDK_MOD2_MASK, "<Control>r"},
      {"Ctrl+Alt+R", GDK_KEY_r, ctrl | alt, ""},
      {"Alt+Left", GDK_KEY_Left, alt, "<Alt>Left"},
      {"Alt+keypad Left", GDK_KEY_KP_Left, alt, "<Alt>Left"},
      {"Left", GDK_KEY_Left, 0, ""},
      {"Ctrl+plus, typed with Shift", GDK_KEY_plus, ctrl | shift, "<Control>plus"},
      {"Ctrl+keypad plus", GDK_KEY_KP_Add, ctrl, "<Control>plus"},
      {"Ctrl+Tab", GDK_KEY_Tab, ctrl, "<Control>Tab"},
      {"Ctrl+Shift+Tab", GDK_KEY_ISO_Left_Tab, ctrl | shift, "<Control><Shift>Tab"},
      {"Ctrl+0", GDK_KEY_0, ctrl, "<Control>0"},
      {"Ctrl+keypad 0", GDK_KEY_KP_0, ctrl, "<Control>0"},
      {"Ctrl+Page Down", GDK_KEY_Page_Down, ctrl, "<Control>Page_Down"},
  };
  for (const Case& c : cases) {
    form.ran.clear();
    fwtest::Key(form, c.keyval, c.state);
    // Comparing the whole list also catches a press that runs two shortcuts.
    EXPECT_EQ(form.ran, c.ran.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.ran}) << c.pressed;
  }
}

TEST_F(FrameworkTest, AFocusedControlGetsItsKeysBeforeTheShortcutsExceptThoseThatComeFirst) {
  KeyForm form;
  form.Add("<Control>a");
  form.Add("<Control>l", fw::Shortcuts::Order::BeforeFocus);
  form.Add("<Control>k");
  fwtest::ShowAndWait(form);
  form.entry.SetText("metin");
  form.entry.SetFocus();
  // Starts with nothing selected, so the length of 5 below can only come from Ctrl+A selecting all
  // of "metin".
  form.entry.SetSelStart(0);

  fwtest::Key(form, GDK_KEY_a, GDK_CONTROL_MASK);
  EXPECT_EQ(form.ran, std::vector<std::string>{}) << "the entry selects its text with Ctrl+A";
  EXPECT_EQ(form.entry.SelLength(), 5);
  fwtest::Key(form, GDK_KEY_k, GDK_CONTROL_MASK);
  EXPECT_EQ(form.ran, std::vector<std::string>{"<Control>k"}) << "a key the entry leaves";
  form.entry.SetSelStart(0);
  form.ran.clear();
  // Ctrl+A is now in the table twice. Only this handler runs: it takes the key before the focus
  // does, and the earlier entry gets no turn.
  form.Keys().Add({"<Control>a"}, [&] { form.ran.push_back("first"); }, fw::Shortcuts::Order::BeforeFocus);
  fwtest::Key(form, GDK_KEY_a, GDK_CONTROL_MASK);
  EXPECT_EQ(form.ran, std::vector<std::string>{"first"});
  EXPECT_EQ(form.entry.SelLength(), 0) << "a shortcut that comes first takes the key from the entry";
}

TEST_F(FrameworkTest, AShortcutOntoAButtonClicksItAndItsErrorReachesTheReport) {
  KeyForm form;
  // Given a button instead of a function, the table runs the button's own OnClick, which records
  // "button".
  form.Keys().Add({"F5"}, form.button);
  form.Keys().Add({"F6"}, [] { throw fw::Error("Kısayol hatası"); });
  form.Keys().AddMouseButton(8, form.button);
  fwtest::ShowAndWait(form);
  fwtest::Key(form, GDK_KEY_F5);
  fwtest::Click(form.entry, 8);
  // Mouse button 1 has no shortcut, so only F5 and mouse button 8 are recorded.
  fwtest::Click(form.entry, 1);
  EXPECT_EQ(form.ran, (std::vector<std::string>{"button", "button"}));
  fwtest::Key(form, GDK_KEY_F6);
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  // The report adds the closing period; the error was thrown without one.
  EXPECT_EQ(recorders.dialogs[0].text, "Kısayol hatası.");
}

TEST_F(FrameworkTest, AKeyTableRefusesAKeyItCannotRead) {
  KeyForm form;
  // The key is parsed when it is added, so a bad name fails here and not at a later key press.
  EXPECT_THROW(form.Keys().Add({"<Control>nokey"}, [] {}), fw::Error);
}

}  // namespace
