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

bool WaitUntilLoaded(const browser::WebKitBrowser& control, const std::string& url) {
  // A loaded machine may take long over a secure connection's first handshake.
  return SpinUntil([&] { return control.View() && control.LocationURL() == url && !IsLoading(control); },
                   std::chrono::seconds(30));
}

bool WaitForTitle(const browser::WebBrowser& control, const std::string& title) {
  return SpinUntil([&] { return control.LocationName() == title; }, std::chrono::seconds(30));
}

}  // namespace testing_support
