#include "framework/Dialogs.h"

#include <gtkmm/messagedialog.h>

#include "framework/Application.h"

namespace fw {

MsgResult GtkDialogs::Show(const Glib::ustring& text, const Glib::ustring& caption,
                           MsgButtons buttons, MsgIcon icon) {
  Gtk::MessageType type = Gtk::MESSAGE_OTHER;
  if (icon == MsgIcon::Error) type = Gtk::MESSAGE_ERROR;
  if (icon == MsgIcon::Question) type = Gtk::MESSAGE_QUESTION;
  Gtk::MessageDialog dialog(text, false, type,
                            buttons == MsgButtons::YesNo ? Gtk::BUTTONS_YES_NO : Gtk::BUTTONS_OK,
                            true);
  dialog.set_title(caption);
  dialog.set_position(Gtk::WIN_POS_CENTER);
  dialog.set_keep_above(true);
  int response = dialog.run();
  if (buttons == MsgButtons::Ok) return MsgResult::Ok;
  return response == Gtk::RESPONSE_YES ? MsgResult::Yes : MsgResult::No;
}

void ShowMessage(const Glib::ustring& text) {
  Application& app = Application::Current();
  app.GetDialogs().Show(text, app.Title(), MsgButtons::Ok, MsgIcon::None);
}

MsgResult MessageBox(const Glib::ustring& text, const Glib::ustring& caption, MsgButtons buttons,
                     MsgIcon icon) {
  return Application::Current().GetDialogs().Show(text, caption, buttons, icon);
}

}  // namespace fw
