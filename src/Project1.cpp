// Program entry: the application, its four windows, the message loop.
#include "app/Program.h"
#include "app/Settings.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"

int main() {
  fw::Application Application;
  Application.SetTitle("Ombrivo");
  browser::Session session(/*sandbox=*/true);
  browser::WebKitBrowserFactory browsers(session);
  app::Context context{app::Settings::FromBuild(), browsers};
  session.SetProgramHosts(app::ProgramHosts(context.settings));
  session.PrefetchHost(app::HomeAddress(context.settings));
  app::CreateForms(Application, context);
  Application.Run();
  Application.DestroyForms();  // before the session their pages live in
  return 0;
}
