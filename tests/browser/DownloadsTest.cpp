// Files the engine cannot show, over the real engine and local servers: they
// are asked about and kept, in open mode and through a hidden tab's proxy;
// they can be watched and stopped; a hidden tab's menu and the engine fetch
// nothing of them from the site itself.
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "Engine.h"
#include "Proxy.h"
#include "Support.h"
#include "browser/Downloads.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ClickAt;
using testing_support::SpinUntil;
using testing_support::TestServer;

class DownloadsTest : public ::testing::Test {
 protected:
  DownloadsTest() {
    folder = root / "indirilenler";
    g_mkdir(folder.c_str(), 0755);
    engine.session.Downloads().SetFolder(folder);
    engine.Show(control);
    // An archive as servers send one: no word that it is an attachment.
    site.Page("/arsiv.zip", "PK-arsiv", "application/zip");
  }

  std::string Prefix() const { return "http://" + proxy.HostPort() + "/cgi-bin/nph-proxy.cgi/000000A/http/"; }
  bool Asked(const std::string& path) const {
    return std::find(proxy.Asked().begin(), proxy.Asked().end(), path) != proxy.Asked().end();
  }
  // Everything in the download folder, hidden files included.
  std::vector<std::string> Files() const { return testing_support::FileNames(folder); }
  std::string Read(const std::string& name) const { return testing_support::FileText(folder + "/" + name); }
  bool Asks(std::size_t dialogs) {
    return SpinUntil([&] { return recorders.dialogs.size() >= dialogs; }, 20s) && recorders.dialogs.size() == dialogs;
  }
  // The page, through the proxy while the control is confined.
  std::string Address(const std::string& path) const {
    return control.Confinement().empty() ? site.Url(path) : Prefix() + site.HostPort() + path;
  }

  testing_support::TempDir root;
  std::string folder;
  testing_support::Engine engine;
  TestServer site;
  testing_support::FetchingProxy proxy;
  browser::WebKitBrowser control{engine.session};
  testing_support::Recorders recorders;
};

// Left to the engine, a file it cannot show was fetched and dropped without a word.
TEST_F(DownloadsTest, AFileTheEngineCannotShowIsAskedAboutAndKeptInEitherMode) {
  int direct = 0;
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "open");
    if (hidden) control.ConfineTo(Prefix());
    direct = site.DirectHits();
    recorders.dialogs.clear();
    recorders.answers.push_back(fw::MsgResult::Yes);
    control.Navigate(Address("/arsiv.zip"));
    ASSERT_TRUE(Asks(2));
    EXPECT_EQ(recorders.dialogs[0].buttons, fw::MsgButtons::YesNo);
    EXPECT_NE(recorders.dialogs[0].text.raw().find("“arsiv.zip”"), std::string::npos) << recorders.dialogs[0].text;
    EXPECT_NE(recorders.dialogs[1].text.raw().find("indirildi"), std::string::npos) << recorders.dialogs[1].text;
    const std::string kept = hidden ? "arsiv (1).zip" : "arsiv.zip";
    EXPECT_EQ(Read(kept), "PK-arsiv");
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"arsiv (1).zip", "arsiv.zip"}));
  // The hidden one came through the proxy, as its page would have.
  EXPECT_TRUE(Asked("/cgi-bin/nph-proxy.cgi/000000A/http/" + site.HostPort() + "/arsiv.zip"));
  EXPECT_EQ(site.DirectHits(), direct);
}

// Addresses a script set where the proxy does not rewrite them: the menu's
// download items of a hidden page fetch them through the proxy.
TEST_F(DownloadsTest, TheDownloadItemsOfAHiddenPagesMenuFetchThroughTheProxy) {
  site.Page("/resim.png", "PNG-resim", "image/png");
  const struct {
    const char* what;
    const char* element;  // takes its address from the script
    const char* attribute;
    const char* path;
    const char* label;
    WebKitContextMenuAction engines_own;
  } rows[] = {
      {"link", "<a id=\"e\" style=\"display:block;height:200px\">Arşiv</a>", "href", "/arsiv.zip",
       "Bağlantıyı İndir", WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK},
      {"image", "<img id=\"e\" alt=\"Resim\" style=\"display:block;width:300px;height:200px\">", "src",
       "/resim.png", "Resmi Kaydet", WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK},
  };
  control.ConfineTo(Prefix());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string page = std::string("/") + row.what;
    site.Page(page, std::string("<html><body style=\"margin:0\">") + row.element +
                        "<script>Reflect.set(document.getElementById('e'), '" + row.attribute + "', 'http://" +
                        site.HostPort() + row.path + "'); document.title = 'Hazır " + row.what +
                        "';</script></body></html>");
    control.Navigate(Address(page));
    ASSERT_TRUE(testing_support::WaitForTitle(control, std::string("Hazır ") + row.what));
    // Runs after the control's own handler, takes the item the user would choose and shows nothing.
    struct Seen {
      const char* label;
      WebKitContextMenuAction engines_own;
      GAction* download = nullptr;
      bool engines_item = false;
    } seen{row.label, row.engines_own};
    const gulong handler = g_signal_connect(
        control.View(), "context-menu",
        G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer data) {
          auto* out = static_cast<Seen*>(data);
          for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
            auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
            if (webkit_context_menu_item_get_stock_action(item) == out->engines_own) out->engines_item = true;
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            GtkAction* shown = webkit_context_menu_item_get_action(item);
            G_GNUC_END_IGNORE_DEPRECATIONS
            if (shown && std::string(gtk_action_get_label(shown)) == out->label &&
                webkit_context_menu_item_get_gaction(item))
              out->download = G_ACTION(g_object_ref(webkit_context_menu_item_get_gaction(item)));
          }
          return TRUE;
        }),
        &seen);
    ASSERT_TRUE(SpinUntil([&] {
      if (!seen.download && !seen.engines_item) ClickAt(GTK_WIDGET(control.View()), 40, 40, GDK_BUTTON_SECONDARY);
      return seen.download || seen.engines_item;
    }));
    g_signal_handler_disconnect(control.View(), handler);
    // The engine's own item would fetch the address as it stands, from the site.
    EXPECT_FALSE(seen.engines_item);
    ASSERT_NE(seen.download, nullptr);
    recorders.dialogs.clear();
    recorders.answers.push_back(fw::MsgResult::Yes);
    g_action_activate(seen.download, nullptr);
    g_object_unref(seen.download);
    ASSERT_TRUE(Asks(2));
    EXPECT_TRUE(Asked("/cgi-bin/nph-proxy.cgi/000000A/http/" + site.HostPort() + row.path));
  }
  EXPECT_EQ(Read("arsiv.zip"), "PK-arsiv");
  EXPECT_EQ(Read("resim.png"), "PNG-resim");
  EXPECT_EQ(site.DirectHits(), 0);
}

// A link with the download attribute: through the proxy it is kept; straight
// at the site it is a navigation elsewhere and goes nowhere.
TEST_F(DownloadsTest, ADownloadAHiddenPageStartsComesThroughTheProxyOrNotAtAll) {
  site.Page("/uzak.zip", "PK-uzak", "application/zip");
  site.Page("/", "<html><body><a id=\"far\" download href=\"http://" + site.HostPort() +
                     "/uzak.zip\">uzak</a><a id=\"near\" download href=\"arsiv.zip\">yakın</a>"
                     "<script>document.title = 'Hazır';</script></body></html>");
  control.ConfineTo(Prefix());
  control.Navigate(Address("/"));
  ASSERT_TRUE(testing_support::WaitForTitle(control, "Hazır"));
  recorders.answers.push_back(fw::MsgResult::Yes);
  // In this order: a download of the first would ask first.
  webkit_web_view_evaluate_javascript(control.View(),
                                      "document.getElementById('far').click(); "
                                      "setTimeout(() => document.getElementById('near').click(), 0);",
                                      -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(Asks(2));
  EXPECT_NE(recorders.dialogs[0].text.raw().find("“arsiv.zip”"), std::string::npos) << recorders.dialogs[0].text;
  EXPECT_EQ(Files(), std::vector<std::string>{"arsiv.zip"});
  EXPECT_EQ(site.Hits("/uzak.zip"), 0);
  EXPECT_EQ(site.DirectHits(), 0);
}

// A download the engine starts in a hidden page from elsewhere: its request
// has left by the time the program hears of it (the menu's items and the
// navigation rules stop the ones a page can start before that), but the file
// is not asked about nor kept, and the user hears why.
TEST_F(DownloadsTest, ADownloadOfAHiddenPageFromElsewhereIsNotKept) {
  site.Page("/", "<title>Hazır</title>");
  site.Page("/disari.zip", "PK-disari", "application/zip");
  control.ConfineTo(Prefix());
  control.Navigate(Address("/"));
  ASSERT_TRUE(testing_support::WaitForTitle(control, "Hazır"));
  recorders.answers.push_back(fw::MsgResult::Yes);
  g_object_unref(webkit_web_view_download_uri(control.View(), site.Url("/disari.zip").c_str()));
  ASSERT_TRUE(Asks(1));
  EXPECT_EQ(recorders.dialogs[0].buttons, fw::MsgButtons::Ok);
  EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::Error);
  EXPECT_NE(recorders.dialogs[0].text.raw().find("gizli dolaşmada"), std::string::npos) << recorders.dialogs[0].text;
  // Through the proxy a file comes, asked about as ever.
  g_object_unref(webkit_web_view_download_uri(control.View(), Address("/arsiv.zip").c_str()));
  ASSERT_TRUE(Asks(3));
  EXPECT_EQ(Files(), std::vector<std::string>{"arsiv.zip"});
  EXPECT_EQ(Read("arsiv.zip"), "PK-arsiv");
}

// The folder went away after start: the user hears why in Turkish, and nothing is left.
TEST_F(DownloadsTest, AFolderThatCannotBeWrittenIsNamedInTurkish) {
  engine.session.Downloads().SetFolder(root / "silinmis");
  recorders.answers.push_back(fw::MsgResult::Yes);
  control.Navigate(site.Url("/arsiv.zip"));
  ASSERT_TRUE(Asks(2));
  EXPECT_EQ(recorders.dialogs[1].icon, fw::MsgIcon::Error);
  EXPECT_NE(recorders.dialogs[1].text.raw().find("Klasör bulunamadı."), std::string::npos)
      << recorders.dialogs[1].text;
  EXPECT_TRUE(engine.session.Downloads().Running().empty());
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

// Two files arrive at once, each watched; the one stopped leaves nothing, the other is kept.
TEST_F(DownloadsTest, SeveralArriveAtOnceEachWatchedAndOneStoppedLeavesNothing) {
  auto& downloads = engine.session.Downloads();
  int changes = 0;
  downloads.OnChange = [&] { ++changes; };
  const std::string head(64 * 1024, 'b');
  site.Hold("/bir.zip", head, 1000000, "application/zip");
  site.Hold("/iki.zip", head, 1000000, "application/zip");
  recorders.answers = {fw::MsgResult::Yes, fw::MsgResult::Yes};
  control.Navigate(site.Url("/bir.zip"));
  ASSERT_TRUE(SpinUntil([&] { return downloads.Running().size() == 1; }, 20s));
  control.Navigate(site.Url("/iki.zip"));
  const auto both_arriving = [&] {
    const auto running = downloads.Running();
    return running.size() == 2 && std::all_of(running.begin(), running.end(), [&](const auto& d) {
             return d.received >= head.size() && d.total == 1000000;
           });
  };
  ASSERT_TRUE(SpinUntil(both_arriving, 20s));
  const auto running = downloads.Running();
  EXPECT_EQ(running[0].name, "bir.zip");
  EXPECT_EQ(running[1].name, "iki.zip");
  EXPECT_GE(changes, 2);
  // Each file is written under a hidden name of its own meanwhile.
  const auto meanwhile = Files();
  EXPECT_GE(meanwhile.size(), 2u);
  for (const auto& name : meanwhile) EXPECT_TRUE(g_str_has_prefix(name.c_str(), ".ombrivo-")) << name;

  downloads.Cancel(running[0].id);
  ASSERT_TRUE(SpinUntil([&] { return downloads.Running().size() == 1; }, 20s));
  EXPECT_EQ(downloads.Running()[0].name, "iki.zip");
  site.Release("/iki.zip", std::string(1000000 - head.size(), 'k'));
  ASSERT_TRUE(SpinUntil([&] { return downloads.Running().empty(); }, 20s));
  ASSERT_TRUE(Asks(3));
  // No word of failure for the one the user stopped.
  EXPECT_NE(recorders.dialogs[2].text.raw().find("“iki.zip” dosyası indirildi"), std::string::npos)
      << recorders.dialogs[2].text;
  EXPECT_EQ(Files(), std::vector<std::string>{"iki.zip"});
  EXPECT_EQ(Read("iki.zip").size(), 1000000u);
  downloads.OnChange = nullptr;
}

// A file without end: the bytes so far keep being told while the window keeps
// running, and stopping it leaves nothing.
TEST_F(DownloadsTest, ALongTransferTellsItsProgressAsItGoesAndStopsClean) {
  auto& downloads = engine.session.Downloads();
  std::set<std::uint64_t> told;
  downloads.OnChange = [&] {
    for (const auto& d : downloads.Running()) told.insert(d.received);
  };
  site.Endless("/sonsuz.bin", std::string(256 * 1024, 's'), "application/octet-stream");
  recorders.answers.push_back(fw::MsgResult::Yes);
  control.Navigate(site.Url("/sonsuz.bin"));
  ASSERT_TRUE(SpinUntil([&] { return told.size() >= 4; }, 30s));
  ASSERT_EQ(downloads.Running().size(), 1u);
  EXPECT_EQ(downloads.Running()[0].total, 0u);
  downloads.Cancel(downloads.Running()[0].id);
  ASSERT_TRUE(SpinUntil([&] { return downloads.Running().empty() && Files().empty(); }, 20s));
  EXPECT_EQ(recorders.dialogs.size(), 1u);
  downloads.OnChange = nullptr;
}

}  // namespace
