#pragma once
// Message boxes go through one interface so that tests can record and answer them.
#include <glibmm/ustring.h>

namespace fw {

enum class MsgIcon { None, Error, Question };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Modal: returns the button pressed. Timers keep ticking while it is up.
  virtual MsgResult Show(const Glib::ustring& text, const Glib::ustring& caption,
                         MsgButtons buttons, MsgIcon icon) = 0;
};

// The real boxes: GTK message dialogs centred on the screen.
class GtkDialogs : public Dialogs {
 public:
  MsgResult Show(const Glib::ustring& text, const Glib::ustring& caption, MsgButtons buttons,
                 MsgIcon icon) override;
};

// The plain message dialog: one OK button, no icon, captioned with the application title.
void ShowMessage(const Glib::ustring& text);

// A message box with its own caption, buttons and icon; returns the button pressed.
MsgResult MessageBox(const Glib::ustring& text, const Glib::ustring& caption, MsgButtons buttons,
                     MsgIcon icon);

}  // namespace fw
