#pragma once
// A popup window: a small browser window of the program's own, for every page
// that asks for a new window.
#include <memory>

#include "app/FindBar.h"
#include "app/Context.h"
#include "browser/WebBrowser.h"
#include "framework/Controls.h"
#include "framework/Form.h"
#include "framework/Timer.h"

namespace app {

class TForm3 : public fw::Form {
 public:
  explicit TForm3(Context& context);
  ~TForm3() override;

  // The answer to every new-window request: a new popup owned by `owner`,
  // shown at once, whose control is to receive the new page.
  static browser::WebBrowser* NewWindowFor(fw::Form& owner, Context& context);

  fw::Panel Panel1{fw::Panel::Bevel::None};
  fw::SpeedButton SpeedButton1{"GERİ", false};
  fw::SpeedButton SpeedButton2{"İLERİ", false};
  fw::SpeedButton SpeedButton5{"YENİLE", false};
  fw::Edit Edit1;
  fw::SpeedButton SpeedButton3{"GİT", false};
  fw::SpeedButton SpeedButton4{"DUR", false};
  std::unique_ptr<browser::WebBrowser> WebBrowser1;
  fw::Timer Timer1{1000, true};
  FindBar FindBar1{[this]() -> browser::WebBrowser& { return *WebBrowser1; }};

  void WebBrowser1NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);
  void Timer1Timer();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void Edit1Click();
  void Edit1KeyPress(char32_t& key);
  void SpeedButton4Click();
  void SpeedButton5Click();

 private:
  Context& context_;
};

}  // namespace app
