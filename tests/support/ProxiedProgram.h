#pragma once
// The program's windows over the real engine, with every hidden-mode proxy
// one local fetching proxy: `site` is the product's site, `target` the site
// the user means to hide from.
#include <gtest/gtest.h>

#include <string>

#include "Proxy.h"
#include "Support.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"

namespace testing_support {

class ProxiedProgram : public ::testing::Test {
 protected:
  // The site serves "/" as "Ev" and "/ombrivo.htm" as "Hoş Geldiniz"; the
  // windows are made as the program makes them, none shown yet.
  ProxiedProgram() {
    site.Page("/", "<html><head><title>Ev</title></head></html>");
    site.Page("/ombrivo.htm", "<html><head><title>Hoş Geldiniz</title></head></html>");
    app::CreateForms(fw::Application::Current(), context);
  }
  ~ProxiedProgram() override { fw::Application::Current().DestroyForms(); }

  app::TForm1& f() { return *context.Form1; }

  TempDrive drive;
  Recorders recorders;
  TestServer site;
  TestServer target;
  FetchingProxy proxy;
  browser::Session session{/*sandbox=*/false};
  browser::WebKitBrowserFactory browsers{session};
  const std::string p = proxy.HostPort();
  app::Context context{app::Settings{.home_host = site.HostPort(),
                                     .proxy_hosts = {p, p, p, p, p, p},
                                     .yahoo_host = "y",
                                     .google_host = "g",
                                     .tr_search_host = "t"},
                       browsers};
};

}  // namespace testing_support
