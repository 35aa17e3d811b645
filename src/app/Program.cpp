#include "app/Program.h"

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

int Run(const Settings& settings) {
  fw::Application Application;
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
