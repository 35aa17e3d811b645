#pragma once
// The whole program over the real engine, as the popup and search tests drive it.
#include <gtest/gtest.h>

#include <string>

#include "EngineProgram.h"
#include "Support.h"
#include "Windows.h"
#include "app/Unit3.h"
#include "app/Unit4.h"

namespace popup_tests {

using testing_support::Page;

class EngineApp : public testing_support::EngineProgram {
 protected:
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
};

}  // namespace popup_tests
