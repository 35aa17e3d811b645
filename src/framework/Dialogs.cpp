#include "framework/Dialogs.h"

#include <atkmm/object.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>

#include "framework/Application.h"

namespace fw {

namespace {

// Room in a title bar beside its caption: the window manager's buttons and margins.
constexpr int kTitleBarRoom = 120;
// Narrower, a box with a short text reads as a scrap beside the window it speaks for.
constexpr int kNarrowest = 300;

// A box comes up as wide as its text; a title bar that wide would cut a longer caption.
void FitTitle(Gtk::Window& box, const Glib::ustring& caption) {
  auto layout = box.create_pango_layout(caption);
  Pango::FontDescription font = box.get_style_context()->get_font();
  font.set_weight(Pango::WEIGHT_BOLD);
  layout->set_font_description(font);
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  box.set_size_request(std::max(kNarrowest, width + kTitleBarRoom), -1);
}

}  // namespace

MsgResult GtkDialogs::Show(const Glib::ustring& text, const Glib::ustring& caption,
                           MsgButtons buttons, MsgIcon icon) {
  Gtk::MessageType type = Gtk::MESSAGE_OTHER;
  if (icon == MsgIcon::Error) type = Gtk::MESSAGE_ERROR;
  if (icon == MsgIcon::Question) type = Gtk::MESSAGE_QUESTION;
  Gtk::MessageDialog dialog(text, false, type, Gtk::BUTTONS_NONE, true);
  // The buttons speak Turkish whatever the desktop's language.
  if (buttons == MsgButtons::YesNo) {
    dialog.add_button("Evet", Gtk::RESPONSE_YES);
    dialog.add_button("Hayır", Gtk::RESPONSE_NO);
    dialog.set_default_response(Gtk::RESPONSE_YES);
  } else {
    dialog.add_button("Tamam", Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
  }
  // GTK 3 draws no picture of its own for the message type.
  Gtk::Image picture;
  if (icon != MsgIcon::None) {
    picture.set_from_icon_name(icon == MsgIcon::Error ? "dialog-error" : "dialog-question",
                               Gtk::ICON_SIZE_DIALOG);
    dialog.set_image(picture);  // which makes the type "other": set it again
    dialog.property_message_type() = type;
    picture.show();
  }
  // A word longer than the screen is wide (a long file name) is broken
  // too, so that the buttons stay on the screen.
  for (Gtk::Widget* child : dialog.get_message_area()->get_children())
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  dialog.set_title(caption);
  FitTitle(dialog, caption);
  // GTK names a message box after its type ("Question"), in English; a
  // screen reader says its caption instead.
  if (auto accessible = dialog.get_accessible()) accessible->set_name(caption);
  dialog.set_position(Gtk::WIN_POS_CENTER);
  dialog.set_keep_above(true);
  const int response = dialog.run();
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
