#pragma once
// What the engine's tests share: a session without sandbox, a window the
// controls are shown in, and bounded waits on what a page does.
#include <gtkmm/box.h>
#include <gtkmm/offscreenwindow.h>

#include <string>

#include "browser/WebKitBrowser.h"

namespace testing_support {

struct Engine {
  Engine();
  void Show(browser::WebBrowser& control);

  browser::Session session{/*sandbox=*/false};
  Gtk::OffscreenWindow window;
  Gtk::Box controls;
};

// True once the control shows `url` and has finished loading it.
bool WaitUntilLoaded(const browser::WebKitBrowser& control, const std::string& url);
// The title arrives after the load has finished, so it gets its own wait.
bool WaitForTitle(const browser::WebBrowser& control, const std::string& title);
bool IsLoading(const browser::WebKitBrowser& control);

// Collects what a document writes.
struct StringStream : browser::Stream {
  void Write(const void* bytes, std::size_t size) override { data.append(static_cast<const char*>(bytes), size); }
  std::string data;
};

// The message of the browser::Error that `operation` raises, or a note that it raised none.
template <class F>
std::string RaisedMessage(F&& operation) {
  try {
    operation();
  } catch (const browser::Error& e) {
    return e.what();
  }
  return "(no error raised)";
}

}  // namespace testing_support
