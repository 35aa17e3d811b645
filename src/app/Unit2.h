#pragma once
// The search window: three result pages stacked, one per search service.
#include <memory>

#include "app/Context.h"
#include "browser/WebBrowser.h"
#include "framework/Controls.h"
#include "framework/Form.h"

namespace app {

class TForm2 : public fw::Form {
 public:
  explicit TForm2(Context& context);

  fw::Panel Panel1{fw::Panel::Bevel::Lowered};  // top pane
  fw::Panel Panel3{fw::Panel::Bevel::Lowered};  // middle pane
  fw::Panel Panel2{fw::Panel::Bevel::Lowered};  // bottom pane
  Gtk::Label Panel4;                            // the advice strip in front of the top pane
  fw::Notice PaneNotice;                        // tells a screen reader the pane the focus comes into
  std::unique_ptr<browser::WebBrowser> WebBrowser1, WebBrowser2, WebBrowser3;

  // Sends `term` to the three services, top to bottom, then shows the window
  // modally; returns when it is closed.
  void Search(const Glib::ustring& term);

  void WebBrowser1NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);
  void WebBrowser2NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);
  void WebBrowser3NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);

 protected:
  void on_show() override;

 private:
  Context& context_;
  fw::Layers top_;
  const Gtk::Widget* pane_with_focus_ = nullptr;
};

}  // namespace app
