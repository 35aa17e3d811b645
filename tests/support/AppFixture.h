#pragma once
// The four windows built as the program builds them, over test doubles of the
// browser control, with dialogs and shell recorded and drive C in a temporary folder.
#include <gtest/gtest.h>

#include "Support.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "browser/FakeBrowser.h"
#include "framework/Application.h"

inline app::Settings TestSettings() {
  return app::Settings{"home.test",
                       {"p0.test", "p1.test", "p2.test", "p3.test", "p4.test", "p5.test"},
                       "yahoo.test",
                       "google.test",
                       "tr.test"};
}

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override { app::CreateForms(fw::Application::Current(), context); }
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
};
