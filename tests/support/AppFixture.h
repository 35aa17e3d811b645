#pragma once
// The four windows built as the program builds them, over test doubles of the
// browser control, with dialogs and shell recorded and drive C in a temporary folder.
#include <gtest/gtest.h>

#include "Support.h"
#include "app/Addresses.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "browser/FakeBrowser.h"
#include "framework/Application.h"

inline app::Settings TestSettings() {
  return app::Settings{.home_host = "home.test",
                       .proxy_hosts = {"p0.test", "p1.test", "p2.test", "p3.test", "p4.test", "p5.test"},
                       .yahoo_host = "yahoo.test",
                       .google_host = "google.test",
                       .tr_search_host = "tr.test"};
}

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override { start_popup = &app::CreateForms(fw::Application::Current(), context); }
  void TearDown() override { fw::Application::Current().DestroyForms(); }

  app::TForm1& Form1() { return *context.Form1; }
  // The main window's tab controls are the first five made.
  browser::FakeBrowser& Tab(int tab) { return *browsers.made.at(tab - 1); }
  // Shows the main window as the message loop does at start.
  void ShowMainWindow() { Form1().show(); }

  testing_support::TempDrive drive;
  testing_support::Recorders recorders;
  browser::FakeBrowserFactory browsers;
  app::Context context{TestSettings(), browsers};
  // The popup window made at start, which nothing shows.
  app::TForm3* start_popup = nullptr;
};
