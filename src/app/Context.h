#pragma once
// What the windows share.
#include "app/ClosedPopups.h"
#include "app/Settings.h"
#include "browser/WebBrowser.h"

namespace app {

class TForm1;
class TForm2;
class TForm4;

// The build's settings, where the browser controls come from, the windows
// that others reach (filled in as the program creates them), and the popups
// that were closed, whoever owns them.
struct Context {
  Settings settings;
  browser::BrowserFactory& browsers;
  TForm1* Form1 = nullptr;
  TForm2* Form2 = nullptr;
  TForm4* Form4 = nullptr;
  ClosedPopups closed_popups{};
};

}  // namespace app
