#pragma once
// The application object: its title, its forms (the first one created is the
// main window), the message loop and the default error report.
#include <glibmm/main.h>
#include <glibmm/ustring.h>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/Shell.h"

namespace fw {

class Form;

class Application {
 public:
  // Initialises GTK and gtkmm on first use; one application object at a time.
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& Current();
  static bool Exists();

  const Glib::ustring& Title() const { return title_; }
  void SetTitle(const Glib::ustring& title);

  // Builds a form and runs its create handler; the first form becomes the main window.
  template <class F, class... Args>
  F& CreateForm(Args&&... args) {
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    F& ref = *form;
    forms_.push_back(std::move(form));
    if (!main_form_) main_form_ = &ref;
    AfterCreate(ref);
    return ref;
  }
  Form* MainForm() const { return main_form_; }

  // Shows the main window and dispatches events until it is closed.
  void Run();
  void Terminate();
  // Frees the forms, newest first; the destructor does it too. Before the
  // services the forms use go away, a caller may do it earlier.
  void DestroyForms();
  bool Terminated() const { return terminated_; }

  // The default error report: a message box with the error icon and one OK
  // button, captioned with the title as it stands now.
  void HandleException(std::exception_ptr error);
  // The report's text: the message, with a full stop added when its last
  // character sorts after the full stop.
  static Glib::ustring ErrorText(std::exception_ptr error);

  Dialogs& GetDialogs() { return *dialogs_; }
  // Installs new boxes and hands back the ones they replace.
  std::unique_ptr<Dialogs> SetDialogs(std::unique_ptr<Dialogs> dialogs) {
    std::swap(dialogs_, dialogs);
    return dialogs;
  }
  Shell& GetShell() { return *shell_; }
  std::unique_ptr<Shell> SetShell(std::unique_ptr<Shell> shell) {
    std::swap(shell_, shell);
    return shell;
  }

 private:
  void AfterCreate(Form& form);

  Glib::ustring title_;
  std::vector<std::unique_ptr<Form>> forms_;
  Form* main_form_ = nullptr;
  Glib::RefPtr<Glib::MainLoop> loop_;
  bool terminated_ = false;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<Shell> shell_;
};

}  // namespace fw
