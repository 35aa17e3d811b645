#pragma once
// The browser control as the windows use it. One per tab, search pane, popup
// window and save window. Operations raise browser::Error on failure.
#include <gtkmm/widget.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "browser/FirstLoad.h"
#include "framework/Text.h"

namespace browser {

class Error : public fw::Error {
 public:
  using fw::Error::Error;
};

// Where a document writes itself.
class Stream {
 public:
  virtual ~Stream() = default;
  virtual void Write(const void* data, std::size_t size) = 0;
};

// A document that can write its markup to a stream.
class PersistStreamInit {
 public:
  virtual ~PersistStreamInit() = default;
  // Result codes: negative for failure, anything else for success.
  virtual std::int32_t Save(Stream& stream, bool clear_dirty) = 0;
};

class Document {
 public:
  virtual ~Document() = default;
  // Raises browser::Error when the document is no HTML document.
  virtual PersistStreamInit& QueryPersistStreamInit() = 0;
};

class WebBrowser {
 public:
  virtual ~WebBrowser();

  // The widget that shows the page, to be placed in a window.
  virtual Gtk::Widget& Widget() = 0;

  // Starts loading and returns at once. An address without a scheme gets "http://".
  virtual void Navigate(const Glib::ustring& url) = 0;
  // A step in the control's own history; raises when there is no such page.
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Refresh() = 0;
  virtual void Stop() = 0;

  // Each read asks the page afresh. Empty while nothing is loaded.
  virtual Glib::ustring LocationName() const = 0;
  virtual Glib::ustring LocationURL() const = 0;
  // Empty while the control holds no document.
  virtual std::unique_ptr<Document> GetDocument() = 0;
  // How far the load under way has come, from 0 to 1; 0 while nothing loads.
  virtual double LoadProgress() const = 0;

  // The page's zoom: 1.0 is 100 %. It lasts as long as the control.
  virtual double ZoomLevel() const = 0;
  virtual void SetZoomLevel(double level) = 0;

  // Marks every match of `text` in the page, case aside, and selects the
  // first; OnMatchesCounted tells how many there are, once the page has
  // counted them. An empty text ends the search.
  virtual void Find(const Glib::ustring& text) = 0;
  // The next or the previous match of the last Find, round past the end.
  virtual void FindNext() = 0;
  virtual void FindPrevious() = 0;
  // Takes the marks off the page.
  virtual void EndFind() = 0;

  // Silences the page's sound, or lets it be heard again. Lasts over later loads.
  virtual void SetMuted(bool muted) = 0;
  // Opens the engine's print dialog for the page on show, over the window
  // that holds the control; returns once the dialog is answered.
  virtual void Print() = 0;
  // Shows, as plain text, the markup that `page`'s document arrived with: the
  // bytes the engine holds, not fetched again. The text comes once they are
  // read; its title names the page.
  virtual void ShowSourceOf(WebBrowser& page) = 0;

  // True while the page's caret is in one of its fields or other editable
  // text, where keys such as Escape are the field's.
  virtual bool EditingText() const = 0;
  std::function<void(int matches)> OnMatchesCounted;
  // Keeps every request of the page, and of the windows it opens, to the
  // origin (scheme, host and port) of `address`: other requests fail quietly,
  // as a blocked resource does, and no other host is looked up. Lasts over
  // later loads until Unconfine. Raises when `address` names no host.
  virtual void ConfineTo(const Glib::ustring& address) = 0;
  virtual void Unconfine() = 0;
  // The address given to ConfineTo; empty while the control is not confined.
  virtual Glib::ustring Confinement() const = 0;
  // A later ConfineTo may name `address`: what it needs is made ready now,
  // without waiting, so that it need not wait then.
  virtual void PrepareConfinement(const Glib::ustring& /*address*/) {}

  // A page asks for a new window. The handler stores into `target` the
  // control that must receive the new page, or leaves it empty to follow the
  // control's default; setting `cancel` refuses the request.
  using NewWindowHandler = std::function<void(WebBrowser*& target, bool& cancel)>;
  NewWindowHandler OnNewWindow2;

  // The page's title or address has changed, so LocationName or LocationURL
  // may read differently now. Lets a window that polls them sleep meanwhile.
  std::function<void()> OnLocationChange;
  // LoadProgress may read differently now: a load started, went on or ended.
  std::function<void()> OnProgressChange;
  // A page has loaded: a load that committed its page has ended. A load that
  // fails before any page arrives does not raise it; the page shown in its
  // place does.
  std::function<void()> OnDocumentComplete;

  // The control is to load soon: it may start its page process now, ahead of
  // its first Navigate, which then waits for no process. Reads stay as they were.
  virtual void StartPageProcess() {}

  // The loads of the controls that share `gate` wait for the first of them
  // to load (FirstLoad.h). A waiting load reads as one just asked for.
  virtual void ShareFirstLoad(std::shared_ptr<FirstLoadGate> gate) = 0;
};

class DownloadList;

// Makes the controls of the windows: the real engine in the program, the test double in tests.
class BrowserFactory {
 public:
  virtual ~BrowserFactory() = default;
  virtual std::unique_ptr<WebBrowser> Create() = 0;
  // The files arriving in the controls' pages; null where none can arrive.
  virtual DownloadList* Downloads() { return nullptr; }
};

// The zoom one step in or out (direction +1 or -1) from `level`, along the
// steps desktop browsers use, from 30 % to 300 %.
double NextZoomLevel(double level, int direction);

// True when `url` begins with a scheme. "localhost:8080/x" and "127.0.0.1:80"
// have none: what stands before the colon there is a host, followed by a port.
bool HasScheme(const Glib::ustring& url);
// The address the engine is given: "http://" is put before one without a scheme.
Glib::ustring AddressToLoad(const Glib::ustring& url);
// Scheme, host and port of an address, written as the engine writes its
// addresses ("http://host:port/": lower case, no default port), so that an
// address of that origin begins with it. Raises browser::Error when it names no host.
std::string OriginOf(const Glib::ustring& address);

}  // namespace browser
