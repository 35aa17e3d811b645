#include "framework/Application.h"

#include <glib.h>
#include <glibmm/exceptionhandler.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include "framework/Dispatch.h"
#include "framework/Form.h"
#include "framework/Style.h"
#include "framework/Text.h"

namespace fw {
namespace {

Application* current = nullptr;

void InitGtkOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  // With a font map, fontconfig starts reading its configuration on a thread
  // of its own; asked for first, that overlaps the display's set-up instead
  // of holding up the first control that shows text.
  pango_cairo_font_map_get_default();
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  // Without this gtkmm ends the program on an exception leaving a signal slot.
  Glib::add_exception_handler([] { ReportException(std::current_exception()); });
  InstallBaseStyle();
}

}  // namespace

void ReportException(std::exception_ptr error) noexcept {
  try {
    if (current) {
      current->HandleException(error);
      return;
    }
    g_critical("%s", Application::ErrorText(error).c_str());
  } catch (...) {
    g_critical("the default error report failed");
  }
}

Application::Application()
    : dialogs_(std::make_unique<GtkDialogs>()), shell_(std::make_unique<GioShell>()) {
  InitGtkOnce();
  if (current) throw Error("an application object exists already");
  current = this;
}

Application::~Application() {
  DestroyForms();
  current = nullptr;
}

void Application::DestroyForms() {
  // Later forms may refer to earlier ones (the save window reads the main
  // window), so they go in the reverse order of creation.
  while (!forms_.empty()) forms_.pop_back();
  main_form_ = nullptr;
}

Application& Application::Current() {
  if (!current) throw Error("no application object");
  return *current;
}

bool Application::Exists() { return current != nullptr; }

void Application::SetTitle(const Glib::ustring& title) {
  if (title_.raw() != title.raw()) title_ = title;
}

void Application::AfterCreate(Form& form) { form.DoCreate(); }

void Application::Run() {
  if (!main_form_ || terminated_) return;
  main_form_->show();
  if (terminated_) return;
  loop_ = Glib::MainLoop::create();
  loop_->run();
  loop_.reset();
}

void Application::Terminate() {
  terminated_ = true;
  if (loop_) loop_->quit();
}

Glib::ustring Application::ErrorText(std::exception_ptr error) {
  Glib::ustring text;
  try {
    std::rethrow_exception(error);
  } catch (const Glib::Error& e) {
    text = e.what();
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = "Bilinmeyen hata";
  }
  if (!text.empty() && text[text.size() - 1] > U'.') text += ".";
  return text;
}

void Application::HandleException(std::exception_ptr error) {
  dialogs_->Show(ErrorText(error), title_, MsgButtons::Ok, MsgIcon::Error);
}

}  // namespace fw
