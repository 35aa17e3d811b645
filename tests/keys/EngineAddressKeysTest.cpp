// The keys into the address box over the real engine: each is the keyboard's
// click into the box, so what the user types after it is what Enter sends, on
// a followed tab in open mode and in hidden mode, and in a popup window.
#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "ProxiedProgram.h"
#include "Support.h"
#include "app/Addresses.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit3.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SpinUntil;

class EngineAddressKeysTest : public testing_support::ProxiedProgram {
 protected:
  EngineAddressKeysTest() {
    // Each typed address gets a title of its own: one page's title then tells that it has replaced the last.
    target.Fallback([](const std::string& path, const std::string&) {
      return testing_support::TestServer::Response{.body = "<html><head><title>Yazılan " + path +
                                                           "</title></head></html>"};
    });
  }

  // The key, then, once the box has the keyboard (a key the page leaves
  // comes back from the page's process), the address typed over the
  // selection, then, once the timer that would write over the box has ticked
  // if it still runs, Enter.
  void KeyTypeEnter(Gtk::Window& window, fw::Edit& box, fw::Timer& timer, guint keyval, guint state,
                    const std::string& address) {
    fwtest::FocusIn(window);
    fwtest::Key(window, keyval, state);
    ASSERT_TRUE(SpinUntil([&] { return window.get_focus() == &box; }, 10s));
    fwtest::Type(window, address);
    ASSERT_TRUE(SpinUntil([&] { return !timer.Enabled() || timer.Sleeping(); }, 5s));
    fwtest::FocusIn(window);
    fwtest::Key(window, GDK_KEY_Return);
  }
};

struct AddressKey {
  const char* name;
  guint keyval;
  guint state;
};
const std::vector<AddressKey> kAddressKeys = {
    {"ctrl-l", GDK_KEY_l, GDK_CONTROL_MASK},
    {"f6", GDK_KEY_F6, 0},
    {"alt-d", GDK_KEY_d, GDK_MOD1_MASK},
};

TEST_F(EngineAddressKeysTest, TypingAfterTheKeyOnAFollowedTabReachesTheSiteInOpenMode) {
  f().show();
  ASSERT_TRUE(SpinUntil([&] { return f().WebBrowser1->LocationName() == "Ev"; }, 20s));
  for (const AddressKey& key : kAddressKeys) {
    f().TabSheet1Show();  // followed again after the last key paused it
    ASSERT_TRUE(SpinUntil([&] { return f().Timer2.Sleeping() && f().Edit1.Text() == f().WebBrowser1->LocationURL(); }, 5s));
    gtk_widget_grab_focus(GTK_WIDGET(dynamic_cast<browser::WebKitBrowser&>(*f().WebBrowser1).View()));
    const Glib::ustring status = f().StatusBar1.PanelText(1);
    const Glib::ustring caption = f().Caption(), title = fw::Application::Current().Title();
    const std::string path = std::string("/acik-") + key.name;
    const std::string address = "http://" + target.HostPort() + path;
    KeyTypeEnter(f(), f().Edit1, f().Timer2, key.keyval, key.state, address);
    EXPECT_TRUE(SpinUntil([&] { return target.Hits(path) == 1; }, 20s)) << key.name << ": " << f().Edit1.Text().raw();
    // Paused as by a click: the status bar, the caption and the title keep what the last tick wrote,
    // also once the page has come. (Its address alone reads as loaded while the load still waits to start.)
    ASSERT_TRUE(SpinUntil(
        [&] { return f().WebBrowser1->LocationURL() == address && f().WebBrowser1->LocationName() == "Yazılan " + path; },
        20s))
        << key.name << ": " << f().WebBrowser1->LocationName().raw();
    EXPECT_FALSE(f().Timer2.Enabled()) << key.name;
    EXPECT_EQ(f().StatusBar1.PanelText(1), status) << key.name;
    EXPECT_EQ(f().Caption(), caption) << key.name;
    EXPECT_EQ(fw::Application::Current().Title(), title) << key.name;
  }
}

TEST_F(EngineAddressKeysTest, TypingAfterTheKeyOnAFollowedTabReachesTheSiteThroughTheProxyInHiddenMode) {
  f().show();
  ASSERT_TRUE(SpinUntil([&] { return f().WebBrowser1->LocationName() == "Ev"; }, 20s));
  f().RadioButton2.clicked();
  gtk_combo_box_set_active(GTK_COMBO_BOX(f().ComboBoxEx1.gobj()), 3);
  f().Edit1.SetText(target.HostPort() + "/ilk");
  f().BitBtn3.clicked();
  ASSERT_TRUE(SpinUntil([&] { return target.Hits("/ilk") == 1; }, 20s));
  for (const AddressKey& key : kAddressKeys) {
    // Shown again with hidden mode selected, a tab whose flag is "1" stays
    // followed: every tick puts its hidden address back into the box.
    f().TabSheet1Show();
    ASSERT_TRUE(SpinUntil([&] { return f().Timer2.Sleeping() && f().Edit1.Text() == f().TabState(1).hidden_address; }, 5s));
    ASSERT_TRUE(f().RadioButton2.Checked());
    gtk_widget_grab_focus(GTK_WIDGET(dynamic_cast<browser::WebKitBrowser&>(*f().WebBrowser1).View()));
    const std::string path = std::string("/gizli-") + key.name;
    KeyTypeEnter(f(), f().Edit1, f().Timer2, key.keyval, key.state, "http://" + target.HostPort() + path);
    EXPECT_TRUE(SpinUntil([&] { return target.Hits(path) == 1; }, 20s)) << key.name << ": " << f().Edit1.Text().raw();
    EXPECT_EQ(f().TabState(1).hidden_address, target.HostPort() + path) << key.name;
    EXPECT_EQ(target.DirectHits(), 0) << "the site sees only the proxy";
  }
}

TEST_F(EngineAddressKeysTest, TypingAfterTheKeyInAPopupReachesTheSite) {
  f().show();
  browser::WebBrowser* control = app::TForm3::NewWindowFor(f(), context);
  auto& popup = dynamic_cast<app::TForm3&>(*f().Owned().back());
  control->Navigate(site.Url("/"));
  ASSERT_TRUE(SpinUntil([&] { return control->LocationName() == "Ev"; }, 20s));
  GtkWidget* view = GTK_WIDGET(dynamic_cast<browser::WebKitBrowser&>(*control).View());

  for (const AddressKey& key : kAddressKeys) {
    ASSERT_TRUE(popup.Timer1.Enabled()) << "GİT, or Enter, turned it on again";
    gtk_widget_grab_focus(view);
    const std::string path = std::string("/pencere-") + key.name;
    KeyTypeEnter(popup, popup.Edit1, popup.Timer1, key.keyval, key.state, "http://" + target.HostPort() + path);
    EXPECT_TRUE(SpinUntil([&] { return target.Hits(path) == 1; }, 20s)) << key.name << ": " << popup.Edit1.Text().raw();
  }
}

}  // namespace
