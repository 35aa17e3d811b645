#pragma once
// The save window: saves the page of the address box as an HTML or a text
// file into the save folder, and opens the folder on request.
#include <gtkmm/layout.h>

#include <memory>

#include "app/Context.h"
#include "browser/WebBrowser.h"
#include "framework/Controls.h"
#include "framework/Form.h"

namespace app {

// What the save window loads: the address, and the proxy prefix the load must
// keep to (empty when it goes directly).
struct PageToSave {
  Glib::ustring address;
  Glib::ustring proxy_prefix;
};

class TForm4 : public fw::Form {
 public:
  explicit TForm4(Context& context);

  fw::SpeedButton SpeedButton1{"HTML Olarak Kaydet", false};
  fw::SpeedButton SpeedButton2{"TEXT Olarak Kaydet", false};
  fw::SpeedButton SpeedButton4{"Kapat", false};
  std::unique_ptr<browser::WebBrowser> WebBrowser1;  // out of sight below the client area

  // Shows the window modally for `page`; returns when it is closed.
  void ShowFor(const PageToSave& page);
  // The page that every show loads, until another is set.
  void SetPage(const PageToSave& page) { page_ = page; }

  void SpeedButton4Click();
  void SpeedButton1Click();
  void FormShow();
  void SpeedButton2Click();

  // Shows its own messages; true when the page was saved.
  static bool SaveDocumentChecked(browser::WebBrowser& browser, const Glib::ustring& file_name);
  // Shows nothing; true when the page was saved.
  static bool SaveDocument(browser::WebBrowser& browser, const Glib::ustring& file_name);

 private:
  Gtk::Layout area_;
  PageToSave page_;
};

}  // namespace app
