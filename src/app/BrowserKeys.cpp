#include "app/BrowserKeys.h"

namespace app {

void AddBrowserKeys(fw::Shortcuts& keys, const BrowserBar& bar) {
  using Order = fw::Shortcuts::Order;
  // F5 and Ctrl+L are the browser's whatever the page does with them. So are
  // Alt+Left and Alt+Right: the engine takes every arrow key that a page
  // leaves as a scroll, and would never let them through.
  keys.Add({"F5"}, bar.refresh, Order::BeforeFocus);
  keys.Add({"<Control>r"}, bar.refresh);
  keys.Add({"<Alt>Left"}, bar.back, Order::BeforeFocus);
  keys.Add({"<Alt>Right"}, bar.forward, Order::BeforeFocus);
  keys.AddMouseButton(8, bar.back);
  keys.AddMouseButton(9, bar.forward);
  auto into_address = [&address = bar.address, click = bar.address_click] {
    click();
    address.FocusAndSelectAll();
  };
  keys.Add({"<Control>l"}, into_address, Order::BeforeFocus);
  keys.Add({"F6", "<Alt>d"}, into_address);
  // Ctrl+0 (no direction) goes back to 100 %.
  auto zoom = [page = bar.page](int direction) {
    return [page, direction] {
      browser::WebBrowser& b = page();
      b.SetZoomLevel(direction == 0 ? 1.0 : browser::NextZoomLevel(b.ZoomLevel(), direction));
    };
  };
  keys.Add({"<Control>plus", "<Control>equal"}, zoom(+1));
  keys.Add({"<Control>minus"}, zoom(-1));
  keys.Add({"<Control>0"}, zoom(0));
  FindBar& find = bar.find;
  keys.Add({"<Control>f"}, [&find] { find.Open(); });
  // The window's state as the window manager reports it: a page's own full
  // screen (a video) puts the window there too, and Escape ends that in the page.
  auto full_screen = [&window = bar.window] {
    Glib::RefPtr<Gdk::Window> w = window.get_window();
    return w && (w->get_state() & Gdk::WINDOW_STATE_FULLSCREEN);
  };
  keys.Add({"F11"}, [&window = bar.window, full_screen] {
    if (full_screen())
      window.unfullscreen();
    else
      window.fullscreen();
  }, Order::BeforeFocus);
  keys.Add({"Escape"}, [&window = bar.window, page = bar.page, escape = bar.escape, full_screen] {
    browser::WebBrowser& b = page();
    Gtk::Widget* focus = window.get_focus();
    const bool in_page = focus && (focus == &b.Widget() || focus->is_ancestor(b.Widget()));
    if (in_page && b.EditingText()) return;
    if (full_screen())
      window.unfullscreen();
    else
      escape();
  });
  keys.Add({"<Control>p"}, [page = bar.page] { page().Print(); });
  keys.Add({"<Control>u"}, [page = bar.page, new_window = bar.new_window] {
    browser::WebBrowser& b = page();
    if (b.LocationURL().empty()) return;  // nothing on show has a source
    new_window()->ShowSourceOf(b);
  });
}

}  // namespace app
