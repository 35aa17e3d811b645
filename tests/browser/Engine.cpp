#include "Engine.h"

#include <webkit2/webkit2.h>

#include "Support.h"

namespace testing_support {

Engine::Engine() : controls(Gtk::ORIENTATION_VERTICAL) {
  window.set_default_size(800, 600);
  window.add(controls);
}

void Engine::Show(browser::WebBrowser& control) {
  controls.pack_start(control.Widget(), Gtk::PACK_EXPAND_WIDGET);
  window.show_all();
}

bool IsLoading(const browser::WebKitBrowser& control) {
  return control.View() && webkit_web_view_is_loading(control.View());
}

namespace {
std::string EngineUri(const browser::WebKitBrowser& control) {
  const char* uri = webkit_web_view_get_uri(control.View());
  return uri ? uri : "";
}
}  // namespace

bool WaitUntilLoaded(const browser::WebKitBrowser& control, const std::string& url) {
  // A loaded machine may take long over a secure connection's first handshake.
  // The engine's own address: a load that waits reads as asked for, but has not loaded.
  return SpinUntil([&] { return control.View() && EngineUri(control) == url && !IsLoading(control); },
                   std::chrono::seconds(30));
}

bool WaitForTitle(const browser::WebBrowser& control, const std::string& title) {
  return SpinUntil([&] { return control.LocationName() == title; }, std::chrono::seconds(30));
}

}  // namespace testing_support
