#pragma once
// The program's four windows over the real engine, with local servers as the
// product's site and as the three search services, for the tests that drive
// the whole program.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>

#include "Support.h"
#include "app/Addresses.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "browser/WebKitBrowser.h"

namespace testing_support {

// A page with its title and a script that runs while it loads.
std::string Page(const std::string& title, const std::string& script = "");

class EngineProgram : public ::testing::Test {
 protected:
  // The site serves "/" as "Ana Sayfa" and "/ombrivo.htm" as "Hoş Geldiniz";
  // the windows are made as the program makes them, none shown yet.
  EngineProgram();
  ~EngineProgram() override;

  app::TForm1& Form1() { return *context.Form1; }
  app::TForm2& Form2() { return *context.Form2; }

  static WebKitWebView* View(browser::WebBrowser& control);
  // The control shows `url` and has finished loading it.
  static bool Loaded(browser::WebBrowser& control, const std::string& url);
  // Runs a script in the control's page as if the page ran it itself.
  static void RunScript(browser::WebBrowser& control, const std::string& script);
  // The answer to an empty script, which comes back through the control's web
  // process after whatever that process sent before: it still runs, and the
  // engine has handled what the page did so far. False when none comes.
  static bool Answers(browser::WebBrowser& control);

  TempDrive drive;
  Recorders recorders;
  TestServer site, yahoo, google, tr;
  browser::Session session{/*sandbox=*/false};
  browser::WebKitBrowserFactory browsers{session};
  app::Context context{app::Settings{.home_host = site.HostPort(),
                                     .proxy_hosts = {"p0.invalid", "p1.invalid", "p2.invalid", "p3.invalid",
                                                     "p4.invalid", "p5.invalid"},
                                     .yahoo_host = yahoo.HostPort(),
                                     .google_host = google.HostPort(),
                                     .tr_search_host = tr.HostPort()},
                       browsers};
  // The popup window made at start, which nothing shows.
  app::TForm3* start_popup = nullptr;
};

}  // namespace testing_support
