#include "app/Program.h"

#include <glib.h>
#include <clocale>
#include <cstring>

#include <string>

#include "app/Addresses.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "browser/WebKitBrowser.h"

namespace app {

TForm3& CreateForms(fw::Application& application, Context& context) {
  context.Form1 = &application.CreateForm<TForm1>(context);
  context.Form2 = &application.CreateForm<TForm2>(context);
  TForm3& never_shown = application.CreateForm<TForm3>(context);
  context.Form4 = &application.CreateForm<TForm4>(context);
  return never_shown;
}

void PreferTurkishTexts() {
  const char* languages = g_getenv("LANGUAGE");
  const std::string preferred = languages && *languages ? std::string("tr:") + languages : "tr";
  g_setenv("LANGUAGE", preferred.c_str(), TRUE);
  // Under the bare "C" locale gettext reads no LANGUAGE at all: the messages,
  // and only they, follow C.UTF-8 then, which does; so do those of the page
  // processes, which build the menus of the pages' fields.
  const char* messages = setlocale(LC_MESSAGES, nullptr);
  if (messages && (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)) {
    setlocale(LC_MESSAGES, "C.UTF-8");
    g_setenv("LC_MESSAGES", "C.UTF-8", TRUE);
  }
}

int Run(const Settings& settings) {
  fw::Application Application;
  // Once GTK has set the locale up, and before any page process inherits the environment.
  PreferTurkishTexts();
  Application.SetTitle("Ombrivo");
  browser::Session session(/*sandbox=*/true);
  browser::WebKitBrowserFactory browsers(session);
  Context context{settings, browsers};
  session.SetProgramHosts(ProgramHosts(context.settings));
  session.PrefetchHost(HomeAddress(context.settings));
  CreateForms(Application, context);
  Application.Run();
  Application.DestroyForms();  // before the session their pages live in
  return 0;
}

}  // namespace app
