#pragma once
// The program's four windows over the real engine, with local servers as the
// product's site and as the three search services.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>

#include "Support.h"
#include "Windows.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"

namespace popup_tests {


inline std::string Page(const std::string& title, const std::string& script = "") {
  return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title><script>" + script +
         "</script></head><body>" + title + "</body></html>";
}

class EngineApp : public ::testing::Test {
 protected:
  EngineApp() {
    site.Page("/", Page("Ana Sayfa"));
    site.Page("/ombrivo.htm", Page("Hoş Geldiniz"));
    fw::Application::Current().SetTitle("Ombrivo");
    app::CreateForms(fw::Application::Current(), context);
  }
  ~EngineApp() override { fw::Application::Current().DestroyForms(); }

  app::TForm1& Form1() { return *context.Form1; }
  app::TForm2& Form2() { return *context.Form2; }

  static browser::WebKitBrowser& Engine(browser::WebBrowser& control) {
    return dynamic_cast<browser::WebKitBrowser&>(control);
  }
  static bool Loaded(browser::WebBrowser& control, const std::string& url) {
    WebKitWebView* view = Engine(control).View();
    return view && control.LocationURL() == url && !webkit_web_view_is_loading(view);
  }
  // Runs a script in the control's page as if the page ran it itself.
  static void RunScript(browser::WebBrowser& control, const std::string& script) {
    webkit_web_view_evaluate_javascript(Engine(control).View(), script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }

  // Shows the main window as the message loop does and waits for its home page.
  void StartProgram() {
    Form1().show();
    ASSERT_TRUE(testing_support::SpinUntil([&] { return Loaded(*Form1().WebBrowser1, site.Url("/")); },
                                           std::chrono::seconds(30)));
  }
  // The user types the address of one of the site's pages and clicks Go.
  void OpenInTab1(const std::string& path) {
    Form1().Edit1.SetText(site.Url(path));
    Form1().BitBtn3.Click();
  }

  testing_support::TempDrive drive;
  testing_support::Recorders recorders;
  testing_support::TestServer site, yahoo, google, tr;
  browser::Session session{/*sandbox=*/false};
  browser::WebKitBrowserFactory browsers{session};
  app::Context context{app::Settings{site.HostPort(),
                                     {"p0.invalid", "p1.invalid", "p2.invalid", "p3.invalid", "p4.invalid",
                                      "p5.invalid"},
                                     yahoo.HostPort(),
                                     google.HostPort(),
                                     tr.HostPort()},
                       browsers};
};

}  // namespace popup_tests
