#pragma once
// The test double of the browser control: it keeps a log of what the windows
// asked of it and raises the events that a real control raises.
#include <gtkmm/label.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "browser/LoadStart.h"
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
  double LoadProgress() const override { return progress; }
  double ZoomLevel() const override { return zoom_; }
  void SetZoomLevel(double level) override;
  // Counts the matches in `markup`, case aside, and reports them at once.
  void Find(const Glib::ustring& text) override;
  void FindNext() override;
  void FindPrevious() override;
  void EndFind() override;
  bool EditingText() const override { return editing_text; }
  void SetMuted(bool on) override { muted = on; }
  bool muted = false;
  void Print() override;
  // Shows `page`'s markup as this control's page, titled as the engine's is.
  void ShowSourceOf(WebBrowser& page) override;

  void ConfineTo(const Glib::ustring& address) override;
  void Unconfine() override;
  void PrepareConfinement(const Glib::ustring& address) override { prepared.push_back(address.raw()); }
  // The addresses PrepareConfinement was given, in order.
  std::vector<std::string> prepared;
  Glib::ustring Confinement() const override { return confinement_; }
  void ShareFirstLoad(std::shared_ptr<FirstLoadGate> gate) override { start_.ShareGate(std::move(gate)); }

  // What was asked, in order: "Navigate <url>", "GoBack", "Refresh", "Print",
  // "ShowSourceOf <url>",
  // "ConfineTo <address>", "Zoom 110%", "Find <text>", "FindNext", ...
  std::vector<std::string> log;
  // The loads that started, in order, each as the address the engine is given.
  std::vector<std::string> loads;
  // The page of the last load that started has committed.
  void Commit();
  // The last load that started has ended: its page has loaded.
  void Finish();
  // How often the control was asked to start its page process ahead of a load.
  int page_process_starts = 0;
  void StartPageProcess() override { ++page_process_starts; }
  // Reads of LocationName and LocationURL, for tests of polling.
  mutable int property_reads = 0;

  // A property of the page as it stands. Setting it to another value tells
  // the windows, as the engine's notifications do, so a test that moves the
  // page on sees what a window that sleeps between changes shows.
  class PageProperty {
   public:
    explicit PageProperty(FakeBrowser& owner) : owner_(owner) {}
    PageProperty(const PageProperty&) = delete;
    PageProperty& operator=(const Glib::ustring& value);
    PageProperty& operator=(const PageProperty& other) { return *this = other.value_; }
    operator const Glib::ustring&() const { return value_; }
    const std::string& raw() const { return value_.raw(); }
    void clear() { *this = Glib::ustring(); }
    friend bool operator==(const PageProperty& a, const Glib::ustring& b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const PageProperty& p) { return out << p.value_; }

   private:
    FakeBrowser& owner_;
    Glib::ustring value_;
  };

  // A navigation makes the address its URL and the title empty.
  PageProperty title{*this};
  PageProperty url{*this};
  // Markup of the document, absent when the control holds no document.
  bool has_document = false;
  bool html_document = true;
  std::string markup;
  std::int32_t save_result = 0;
  // What LoadProgress reads; SetProgress tells the windows, as the engine does.
  double progress = 0;
  void SetProgress(double fraction);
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
  LoadStart start_{[this](const Glib::ustring& address) { loads.push_back(address.raw()); }};
};

class FakeBrowserFactory : public BrowserFactory {
 public:
  std::unique_ptr<WebBrowser> Create() override;
  // Every control made so far, in order of creation.
  std::vector<FakeBrowser*> made;
};

}  // namespace browser
