#include "framework/Shortcuts.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include "framework/Dispatch.h"
#include "framework/Text.h"

namespace fw {
namespace {

constexpr guint kModifiers = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK | GDK_SUPER_MASK;

// The keypad's keys and Shift+Tab stand for the main keys they repeat.
guint MainKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
      return GDK_KEY_Tab;
    case GDK_KEY_KP_Add:
      return GDK_KEY_plus;
    case GDK_KEY_KP_Subtract:
      return GDK_KEY_minus;
    case GDK_KEY_KP_0:
      return GDK_KEY_0;
    case GDK_KEY_KP_Page_Up:
      return GDK_KEY_Page_Up;
    case GDK_KEY_KP_Page_Down:
      return GDK_KEY_Page_Down;
    case GDK_KEY_KP_Left:
      return GDK_KEY_Left;
    case GDK_KEY_KP_Right:
      return GDK_KEY_Right;
    default:
      return gdk_keyval_to_lower(keyval);
  }
}

// Shift that typed the character ("+" on many layouts, a capital letter) is
// part of the character, not a modifier of its own.
guint Modifiers(guint key, guint state) {
  guint modifiers = state & kModifiers;
  const gunichar c = gdk_keyval_to_unicode(key);
  if (c > 0x20 && c != 0x7f) modifiers &= ~GDK_SHIFT_MASK;
  return modifiers;
}

}  // namespace

void Shortcuts::Add(std::initializer_list<std::string> keys, std::function<void()> command, Order order) {
  for (const std::string& name : keys) {
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accelerator_parse(name.c_str(), &key, &modifiers);
    if (key == 0) throw Error("Geçersiz kısayol: " + name);
    key = MainKey(key);
    entries_.push_back({key, Modifiers(key, modifiers), order, command});
  }
}

void Shortcuts::Add(std::initializer_list<std::string> keys, Gtk::Button& button, Order order) {
  Add(keys, [&button] { button.clicked(); }, order);
}

void Shortcuts::AddMouseButton(guint mouse_button, Gtk::Button& button) {
  auto gesture = Gtk::GestureMultiPress::create(window_);
  gesture->set_button(mouse_button);
  // In the capture phase the window sees the press before the page under the
  // pointer, which would take it as its own.
  gesture->set_propagation_phase(Gtk::PHASE_CAPTURE);
  Gtk::GestureMultiPress* self = gesture.get();
  gesture->signal_pressed().connect([self, &button](int, double, double) {
    self->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    button.clicked();
  });
  mouse_buttons_.push_back(gesture);
}

bool Shortcuts::Run(const GdkEventKey& event, Order order) {
  const guint key = MainKey(event.keyval);
  const guint modifiers = Modifiers(key, event.state);
  for (const Entry& entry : entries_) {
    if (entry.order != order || entry.key != key || entry.modifiers != modifiers) continue;
    Dispatch(entry.command);
    return true;
  }
  return false;
}

}  // namespace fw
