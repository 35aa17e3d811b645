#pragma once
// The test double of the browser control: it keeps a log of what the windows
// asked of it and raises the events that a real control raises.
#include <gtkmm/label.h>

#include <deque>
#include <string>
#include <vector>

#include "browser/WebBrowser.h"

namespace browser {

class FakeBrowser : public WebBrowser {
 public:
  FakeBrowser();

  Gtk::Widget& Widget() override { return widget_; }
  void Navigate(const Glib::ustring& url) override;
  void GoBack() override;
  void GoForward() override;
  void Refresh() override;
  void Stop() override;
  Glib::ustring LocationName() const override;
  Glib::ustring LocationURL() const override;
  std::unique_ptr<Document> GetDocument() override;
  double ZoomLevel() const override { return zoom_; }
  void SetZoomLevel(double level) override;
  // Counts the matches in `markup`, case aside, and reports them at once.
  void Find(const Glib::ustring& text) override;
  void FindNext() override;
  void FindPrevious() override;
  void EndFind() override;
  bool EditingText() const override { return editing_text; }

  void ConfineTo(const Glib::ustring& address) override;
  void Unconfine() override;
  Glib::ustring Confinement() const override { return confinement_; }

  // What was asked, in order: "Navigate <url>", "GoBack", "Refresh",
  // "ConfineTo <address>", "Zoom 110%", "Find <text>", "FindNext", ...
  std::vector<std::string> log;
  // Reads of LocationName and LocationURL, for tests of polling.
  mutable int property_reads = 0;

  // The page as it stands; a navigation makes the address its URL and the title empty.
  Glib::ustring title;
  Glib::ustring url;
  // Markup of the document, absent when the control holds no document.
  bool has_document = false;
  bool html_document = true;
  std::string markup;
  std::int32_t save_result = 0;
  // The page's caret is in a field.
  bool editing_text = false;

  // Tells the windows that `title` or `url` changed, as the engine does.
  void Changed();

  // The next call of the named operation ("Navigate", "GoBack", "LocationName", ...) raises this message.
  void FailNext(const std::string& operation, const std::string& message);

  // Raises the new-window request as a page would; returns the control that
  // the handler handed back (nullptr when none or cancelled), confined as this one is.
  WebBrowser* RaiseNewWindow();

 private:
  void MaybeFail(const std::string& operation) const;
  Gtk::Label widget_;
  Glib::ustring confinement_;
  std::vector<Glib::ustring> history_;
  int position_ = -1;
  double zoom_ = 1.0;
  mutable std::deque<std::pair<std::string, std::string>> failures_;
};

class FakeBrowserFactory : public BrowserFactory {
 public:
  std::unique_ptr<WebBrowser> Create() override;
  // Every control made so far, in order of creation.
  std::vector<FakeBrowser*> made;
};

}  // namespace browser
