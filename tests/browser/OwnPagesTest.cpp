// The pages, menus, language and downloads the program brings to the engine
// itself, over the real engine and local servers.
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "Engine.h"
#include "NetworkTrap.h"
#include "Script.h"
#include "Support.h"
#include "browser/BuiltInPages.h"
#include "browser/ContextMenu.h"
#include "browser/Downloads.h"
#include "browser/ErrorPages.h"
#include "browser/PopupLimit.h"
#include "framework/Controls.h"
#include "framework/Form.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ClickAt;
using testing_support::Engine;
using testing_support::IsLoading;
using testing_support::SpinUntil;
using testing_support::TestServer;
using testing_support::ToolkitComplaints;
using testing_support::WaitForTitle;
using testing_support::WaitUntilLoaded;

// A throwaway certificate for 127.0.0.1 that no one trusts.
constexpr const char* kUntrustedPem =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkDCCATagAwIBAgIUEuUMiaWTkq+Pgq5Iy75D900n5RgwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxODIyMTEzN1oYDzIxMjYxMTI0\n"
    "MjIxMTM3WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAASwQHW0u9d6RUk1q4ryFIpylDsr4L46pmEypuZD+ygCbDq2M+mH2eHP\n"
    "2CNxi9U8t8kWbEpFvVcWGMDMjuq1kEv+o2QwYjAdBgNVHQ4EFgQU+ilhTLqPiiWE\n"
    "/zA4wigLLRYYJkowHwYDVR0jBBgwFoAU+ilhTLqPiiWE/zA4wigLLRYYJkowDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
    "ICwqoG3KNyHjEN5ru+X8hZ7VNv2HYPWdiAzBm0wxCJ6PAiEAvMdR8mWk4rDjLHFb\n"
    "EaS1ng5dYWxvwc4fhbfFPT8GLTI=\n"
    "-----END CERTIFICATE-----\n"
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgiKzdMWJW/V7Hmx5c\n"
    "5f0Wrob0rLUugRJ3RqCkHz+TpZqhRANCAASwQHW0u9d6RUk1q4ryFIpylDsr4L46\n"
    "pmEypuZD+ygCbDq2M+mH2eHP2CNxi9U8t8kWbEpFvVcWGMDMjuq1kEv+\n"
    "-----END PRIVATE KEY-----\n";

std::string Page(const std::string& title) {
  return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + title + "</body></html>";
}

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
  GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
  g_socket_bind(socket, any, FALSE, nullptr);
  GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
  const int port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  for (GObject* o : {G_OBJECT(bound), G_OBJECT(any), G_OBJECT(loopback), G_OBJECT(socket)}) g_object_unref(o);
  return port;
}

// Ends the request's connection without a word, as a server that breaks off does.
bool DropConnection(SoupServerMessage* message, const std::string& reply = "") {
  GIOStream* stream = soup_server_message_steal_connection(message);
  if (!reply.empty())
    g_output_stream_write_all(g_io_stream_get_output_stream(stream), reply.data(), reply.size(), nullptr, nullptr,
                              nullptr);
  g_io_stream_close(stream, nullptr, nullptr);
  g_object_unref(stream);
  return true;
}

// The value of a script run in the page, as text.
std::string Evaluate(browser::WebKitBrowser& control, const char* script) {
  return testing_support::ScriptText(control.View(), script).value_or("");
}

// True when the control holds a document that saves.
bool Savable(browser::WebBrowser& control) {
  auto document = control.GetDocument();
  testing_support::StringStream stream;
  return document && document->QueryPersistStreamInit().Save(stream, true) >= 0;
}

// What the page says, as the user reads it.
std::string BodyText(browser::WebKitBrowser& control) { return Evaluate(control, "document.body.innerText"); }

// Navigates and waits for the page that takes the load's place, one that
// `shown` accepts. The address and the title alone would accept the page
// before: until the engine has started the new load, it reads the new address
// with the old title, and one of our pages follows another with the same title.
bool NavigateUntilShown(browser::WebKitBrowser& control, const std::string& url,
                        const std::function<bool(const Glib::ustring& title)>& shown) {
  bool completed = false;
  control.OnDocumentComplete = [&] { completed = true; };
  control.Navigate(url);
  const bool ended = SpinUntil(
      [&] { return completed && control.LocationURL() == url && !IsLoading(control) && shown(control.LocationName()); },
      30s);
  control.OnDocumentComplete = nullptr;
  return ended;
}

// Under load the engine at times gives up a handshake with a plain
// cancellation instead of reporting the certificate (our general error page
// then stands there); a new attempt reports it.
bool ShowsCertificatePage(browser::WebKitBrowser& control, const std::string& url) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const bool ended = NavigateUntilShown(control, url, [](const Glib::ustring& title) {
      return title == browser::kCertificateTitle || title == browser::kErrorTitle;
    });
    if (!ended) return false;
    if (control.LocationName() == browser::kCertificateTitle) return true;
  }
  return false;
}

class OwnPagesTest : public ::testing::Test {
 protected:
  OwnPagesTest() {
    engine.session.SetProgramHosts({"ombrivo.invalid",
                                    {"us.proxy.ombrivo.invalid", "127.0.0.1:" + std::to_string(dead_proxy_port)},
                                    {"arama.ombrivo.invalid"}});
    engine.Show(control);
  }

  int dead_proxy_port = ClosedPort();
  Engine engine;
  TestServer server;
  browser::WebKitBrowser control{engine.session};
};

TEST_F(OwnPagesTest, EachFailureGivesOurTitledPageAtTheFailedAddress) {
  GError* error = nullptr;
  GTlsCertificate* certificate = g_tls_certificate_new_from_pem(kUntrustedPem, -1, &error);
  ASSERT_NE(certificate, nullptr) << error->message;
  TestServer https(certificate);
  g_object_unref(certificate);
  https.Page("/", Page("Gizli Site"));
  TestServer breaking;
  breaking.Raw([](SoupServerMessage* message, const std::string&) { return DropConnection(message); });

  struct Row {
    const char* kind;
    std::string url;
    const char* title;
    const char* says;
  };
  const std::vector<Row> rows{
      {.kind = "untrusted certificate",
       .url = https.Url("/"),
       .title = browser::kCertificateTitle,
       .says = "güvenlik sertifikasına güvenilmiyor"},
      {.kind = "host not found", .url = "http://yok.invalid/", .title = browser::kErrorTitle, .says = "Sunucu bulunamadı"},
      {.kind = "connection refused",
       .url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x",
       .title = browser::kErrorTitle,
       .says = "bağlantıyı reddetti"},
      {.kind = "connection dropped", .url = breaking.Url("/y"), .title = browser::kErrorTitle, .says = "kesildi"},
      // The engine shows an empty page for these, with no failure of its own.
      {.kind = "port the engine refuses",
       .url = "http://127.0.0.1:6000/x11",
       .title = browser::kErrorTitle,
       .says = "bağlantı noktasına (port)"},
      {.kind = "hidden browsing server down",
       .url = "http://127.0.0.1:" + std::to_string(dead_proxy_port) + "/cgi-bin/nph-proxy.cgi/000000A/http/site.test/",
       .title = browser::kErrorTitle,
       .says = "Gizli dolaşma sunucusuna (proxy) ulaşılamadı"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    if (row.title == browser::kCertificateTitle) {
      ASSERT_TRUE(ShowsCertificatePage(control, row.url)) << control.LocationName().raw();
    } else {
      ASSERT_TRUE(NavigateUntilShown(control, row.url, [&](const Glib::ustring& title) { return title == row.title; }))
          << control.LocationName().raw() << " at " << control.LocationURL().raw();
    }
    ASSERT_TRUE(WaitUntilLoaded(control, row.url));
    const std::string text = BodyText(control);
    EXPECT_NE(text.find(row.says), std::string::npos) << text;
    EXPECT_NE(text.find(row.url), std::string::npos) << text;
    // Our page is no document of the site's: there is nothing to save.
    EXPECT_FALSE(Savable(control));
  }
  // The certificate page offers no way round: no link, no button, no form.
  ASSERT_TRUE(ShowsCertificatePage(control, https.Url("/"))) << control.LocationName().raw() << ": " << BodyText(control);
  EXPECT_EQ(Evaluate(control, "document.querySelectorAll('a, button, form, input').length"), "0");
  EXPECT_EQ(https.Hits("/"), 0);
}

TEST_F(OwnPagesTest, AWindowAPageOpensGetsOurPagesToo) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/pencere";
  server.Page("/", "<html><body><script>window.open('" + refused + "')</script></body></html>");
  browser::WebKitBrowser popup(engine.session);
  engine.Show(popup);
  control.OnNewWindow2 = [&](browser::WebBrowser*& target, bool&) { target = &popup; };
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitForTitle(popup, browser::kErrorTitle)) << popup.LocationName().raw();
  EXPECT_EQ(popup.LocationURL(), refused);
  EXPECT_FALSE(Savable(popup));
}

TEST_F(OwnPagesTest, BackAndForwardOverARefusedPortStepPastTheEnginesEmptyPage) {
  server.Page("/a", Page("Önceki"));
  control.Navigate(server.Url("/a"));
  ASSERT_TRUE(WaitForTitle(control, "Önceki"));
  control.Navigate("http://127.0.0.1:6000/");
  ASSERT_TRUE(WaitForTitle(control, browser::kErrorTitle));
  ASSERT_TRUE(WaitUntilLoaded(control, "http://127.0.0.1:6000/"));
  // The engine's empty page in between took a place in the history: the steps go past it.
  control.GoBack();
  ASSERT_TRUE(WaitForTitle(control, "Önceki")) << control.LocationURL().raw();
  EXPECT_TRUE(WaitUntilLoaded(control, server.Url("/a")));
  EXPECT_THROW(control.GoBack(), browser::Error);
  control.GoForward();
  EXPECT_TRUE(WaitForTitle(control, browser::kErrorTitle)) << control.LocationURL().raw();
  EXPECT_TRUE(WaitUntilLoaded(control, "http://127.0.0.1:6000/"));
}

// A site's page holds the window it opened; our page in that window is none of the site's.
TEST_F(OwnPagesTest, ASitesScriptCannotReadOrChangeOurPage) {
  server.Page("/", "<html><head><title>Açan</title></head><body><script>var w = window.open('/kopuk')</script></body></html>");
  server.Raw([](SoupServerMessage* message, const std::string& path) {
    return path == "/kopuk" && DropConnection(message);
  });
  browser::WebKitBrowser popup(engine.session);
  engine.Show(popup);
  control.OnNewWindow2 = [&](browser::WebBrowser*& target, bool&) { target = &popup; };
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitForTitle(popup, browser::kErrorTitle)) << popup.LocationName().raw();
  ASSERT_TRUE(WaitUntilLoaded(popup, server.Url("/kopuk")));
  EXPECT_EQ(Evaluate(control, "(function () { try { return String(w.document.body.innerText); } "
                              "catch (e) { return 'engellendi'; } })()"),
            "engellendi");
  EXPECT_EQ(Evaluate(control, "(function () { try { w.document.title = 'Sahte'; return 'yazdı'; } "
                              "catch (e) { return 'engellendi'; } })()"),
            "engellendi");
  EXPECT_EQ(popup.LocationName(), browser::kErrorTitle);
  // The failed address is in the page as text, and stays the window's address.
  EXPECT_NE(BodyText(popup).find(server.Url("/kopuk")), std::string::npos) << BodyText(popup);
  EXPECT_EQ(popup.LocationURL(), server.Url("/kopuk"));
}

TEST_F(OwnPagesTest, RefreshLoadsAgainOnceTheServerIsUpAndBackReturns) {
  bool up = false;
  server.Page("/a", Page("Önceki"));
  server.Raw([&](SoupServerMessage* message, const std::string& path) {
    return path == "/b" && !up && DropConnection(message);
  });
  server.Page("/b", Page("Açıldı"));
  control.Navigate(server.Url("/a"));
  ASSERT_TRUE(WaitForTitle(control, "Önceki"));
  control.Navigate(server.Url("/b"));
  ASSERT_TRUE(WaitForTitle(control, browser::kErrorTitle));
  EXPECT_EQ(control.LocationURL(), server.Url("/b"));

  up = true;
  control.Refresh();
  ASSERT_TRUE(WaitForTitle(control, "Açıldı"));
  EXPECT_EQ(control.LocationURL(), server.Url("/b"));
  EXPECT_TRUE(Savable(control));
  control.GoBack();
  EXPECT_TRUE(WaitForTitle(control, "Önceki"));
  EXPECT_THROW(control.GoBack(), browser::Error);  // the error page took no place of its own in the history
}

TEST_F(OwnPagesTest, AStoppedLoadIsNoFailure) {
  server.Page("/a", Page("Duran"));
  server.Raw([](SoupServerMessage* message, const std::string& path) {
    if (path != "/slow") return false;
    soup_server_message_pause(message);
    return true;
  });
  control.Navigate(server.Url("/a"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/a")));
  control.Navigate(server.Url("/slow"));
  ASSERT_TRUE(SpinUntil([&] { return server.Hits("/slow") == 1; }));
  control.Stop();
  ASSERT_TRUE(SpinUntil([&] { return !IsLoading(control); }));
  // A round trip through the page's process: an error page, were one coming, is on its way by then.
  Evaluate(control, "0");
  EXPECT_EQ(control.LocationName(), "Duran");
  EXPECT_EQ(control.LocationURL(), server.Url("/a"));
}

TEST_F(OwnPagesTest, ReservedHostsGetOurPagesWithoutAskingTheNetwork) {
  testing_support::NetworkTrap trap(engine.session.Context());
  struct Row {
    const char* address;
    const char* url;
    const char* title;
  };
  const Row rows[] = {
      {.address = "ombrivo.invalid", .url = "http://ombrivo.invalid/", .title = browser::kStartTitle},
      {.address = "ombrivo.invalid/ombrivo.htm", .url = "http://ombrivo.invalid/ombrivo.htm", .title = browser::kWelcomeTitle},
      {.address = "http://us.proxy.ombrivo.invalid/cgi-bin/nph-proxy.cgi/000000A/http/site.test",
       .url = "http://us.proxy.ombrivo.invalid/cgi-bin/nph-proxy.cgi/000000A/http/site.test",
       .title = browser::kNoServerTitle},
      {.address = "http://arama.ombrivo.invalid/src/?q=a", .url = "http://arama.ombrivo.invalid/src/?q=a", .title = browser::kNoServerTitle},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    control.Navigate(row.address);
    ASSERT_TRUE(WaitForTitle(control, row.title)) << control.LocationName().raw();
    ASSERT_TRUE(WaitUntilLoaded(control, row.url)) << control.LocationURL().raw();
    EXPECT_FALSE(Savable(control));
  }
  // Refresh shows the built-in page again, still without asking the network.
  control.Refresh();
  EXPECT_TRUE(WaitForTitle(control, browser::kNoServerTitle));
  EXPECT_TRUE(WaitUntilLoaded(control, rows[3].url));
  control.GoBack();
  EXPECT_TRUE(WaitForTitle(control, browser::kNoServerTitle));
  EXPECT_TRUE(trap.proxy.Requests().empty()) << trap.proxy.Requests().front().path;

  // The trap catches what does go to the network: a reserved name the build does not name.
  control.Navigate("http://baska.invalid/");
  EXPECT_TRUE(SpinUntil([&] { return !trap.proxy.Requests().empty(); }));
}

TEST_F(OwnPagesTest, SitesAreAskedForTurkish) {
  server.Page("/", Page("Dil"));
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitForTitle(control, "Dil"));
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string language = server.Requests()[0].headers.at("Accept-Language");
  EXPECT_EQ(language.rfind("tr-TR", 0), 0u) << language;
  EXPECT_NE(language.find(",tr"), std::string::npos) << language;
}

TEST_F(OwnPagesTest, AddressBoxProgressRunsBetweenZeroAndOneWhileLoadingAndIsZeroAfter) {
  SoupServerMessage* held = nullptr;
  server.Raw([&](SoupServerMessage* message, const std::string& path) {
    if (path != "/slow") return false;
    soup_server_message_set_status(message, 200, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_set_content_type(headers, "text/html; charset=utf-8", nullptr);
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    const std::string start = "<html><head><title>Yavaş</title></head><body>" + std::string(4096, ' ');
    soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_COPY, start.data(),
                             start.size());
    held = message;
    return true;
  });
  std::vector<double> seen;
  control.OnProgressChange = [&] { seen.push_back(control.LoadProgress()); };
  control.Navigate(server.Url("/slow"));
  ASSERT_TRUE(SpinUntil([&] { return held && control.LocationName() == "Yavaş"; }))
      << (held != nullptr) << " " << control.LocationName().raw() << " " << control.LoadProgress();
  EXPECT_TRUE(IsLoading(control));
  const double midway = control.LoadProgress();
  EXPECT_GT(midway, 0.0);
  EXPECT_LT(midway, 1.0);
  soup_message_body_append(soup_server_message_get_response_body(held), SOUP_MEMORY_STATIC, "</body></html>", 14);
  soup_message_body_complete(soup_server_message_get_response_body(held));
  soup_server_message_unpause(held);
  ASSERT_TRUE(SpinUntil([&] { return !IsLoading(control); }));
  EXPECT_EQ(control.LoadProgress(), 0.0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 0.0);
}

TEST(ContextMenu, EngineItemsSpeakTurkishAndKeepTheirActions) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  const std::vector<std::pair<WebKitContextMenuAction, const char*>> items{
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, "Bağlantıyı Aç"},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, "Yeni Pencerede Aç"},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, "Bağlantıyı İndir"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, "Bağlantı Adresini Kopyala"},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, "Resmi Yeni Pencerede Aç"},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, "Resmi Kaydet"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, "Resmi Kopyala"},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, "Geri"},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, "İleri"},
      {WEBKIT_CONTEXT_MENU_ACTION_STOP, "Durdur"},
      {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, "Yenile"},
      {WEBKIT_CONTEXT_MENU_ACTION_CUT, "Kes"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, "Kopyala"},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "Yapıştır"},
      {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "Tümünü Seç"},
  };
  for (const auto& [action, label] : items)
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(action));
  GSimpleAction* own = g_simple_action_new("own", nullptr);
  webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(own), "Bizim", nullptr));
  g_object_unref(own);
  // The engine puts its inspector last, after a separator.
  webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT));
  WebKitContextMenu* methods = webkit_context_menu_new();
  webkit_context_menu_append(methods, webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_UNICODE));
  webkit_context_menu_insert(menu, webkit_context_menu_item_new_with_submenu("Input Methods", methods), 0);

  browser::TranslateContextMenu(menu, /*page_loading=*/true);

  GList* translated = webkit_context_menu_get_items(menu);
  ASSERT_EQ(g_list_length(translated), items.size() + 2);  // the submenu first, our own item last
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  auto label = [](WebKitContextMenuItem* item) {
    return std::string(gtk_action_get_label(webkit_context_menu_item_get_action(item)));
  };
  auto* submenu_item = WEBKIT_CONTEXT_MENU_ITEM(g_list_nth_data(translated, 0));
  WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(submenu_item);
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(label(webkit_context_menu_first(submenu)), "Unicode Denetim Karakteri Ekle");
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(g_list_nth_data(translated, i + 1));
    SCOPED_TRACE(items[i].second);
    EXPECT_EQ(webkit_context_menu_item_get_stock_action(item), items[i].first);
    EXPECT_EQ(label(item), items[i].second);
  }
  EXPECT_EQ(label(WEBKIT_CONTEXT_MENU_ITEM(g_list_last(translated)->data)), "Bizim");
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_object_unref(menu);
}

// The engine's items that come without a stock action, known by their English
// labels; Stop, which only a page that loads offers; the program's own items.
TEST(ContextMenu, EngineItemsWithoutATurkishLabelAndAStopThatCannotStopAreLeftOut) {
  struct Row {
    const char* label;
    bool page_loading;
    const char* shown;  // null: left out
  };
  const Row rows[] = {
      {"Copy Link with Highlight", false, nullptr},
      {"LRM _Left-to-right mark", false, "LRM _Left-to-right mark"},
      {"Bizim", false, "Bizim"},
      {"Durdur", true, "Durdur"},
      {"Durdur", false, nullptr},
  };
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.label) + (row.page_loading ? " while loading" : ""));
    WebKitContextMenu* menu = webkit_context_menu_new();
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_RELOAD));
    webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    if (std::string(row.label) == "Durdur") {
      webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_STOP));
    } else {
      GSimpleAction* action = g_simple_action_new("engine", nullptr);
      webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(action), row.label, nullptr));
      g_object_unref(action);
    }
    browser::TranslateContextMenu(menu, row.page_loading);
    std::vector<std::string> labels;
    for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next)
      if (GtkAction* action = webkit_context_menu_item_get_action(WEBKIT_CONTEXT_MENU_ITEM(i->data)))
        labels.push_back(gtk_action_get_label(action));
    std::vector<std::string> expected{"Yenile"};
    if (row.shown) expected.push_back(row.shown);
    EXPECT_EQ(labels, expected);
    // A left-out last item takes its separator with it.
    EXPECT_EQ(g_list_length(webkit_context_menu_get_items(menu)), row.shown ? 3u : 1u);
    g_object_unref(menu);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// The labels of a menu's items, in order, separators left out.
std::vector<std::string> Labels(WebKitContextMenu* menu) {
  std::vector<std::string> labels;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next)
    if (GtkAction* action = webkit_context_menu_item_get_action(WEBKIT_CONTEXT_MENU_ITEM(i->data)))
      labels.push_back(gtk_action_get_label(action));
  G_GNUC_END_IGNORE_DEPRECATIONS
  return labels;
}

// Runs after the control's own handler: keeps the menu's labels as it would
// be shown, and shows nothing.
gulong RecordMenuLabels(WebKitWebView* view, std::vector<std::string>& labels) {
  return g_signal_connect(
      view, "context-menu",
      G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer out) {
        *static_cast<std::vector<std::string>*>(out) = Labels(menu);
        return TRUE;
      }),
      &labels);
}

TEST_F(OwnPagesTest, ARightClickOnALinkInARealPageOffersTurkishCommands) {
  server.Page("/", "<html><body style=\"margin:0\"><a href=\"/b\" style=\"display:block;height:200px\">Bağlantı</a>"
                   "<p id=\"p\" style=\"margin:0;font-size:30px\">Seçilen metin</p></body></html>");
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/")));
  std::vector<std::string> labels;
  const gulong seen = RecordMenuLabels(control.View(), labels);
  struct Row {
    const char* over;
    int y;
    std::vector<std::string> labels;
    const char* before = "";
  };
  const Row rows[] = {
      {.over = "a link", .y = 40, .labels = {"Bağlantıyı Aç", "Yeni Pencerede Aç", "Bağlantıyı İndir", "Bağlantı Adresini Kopyala"}},
      // The page has finished loading: there is nothing to stop.
      {.over = "the page", .y = 400, .labels = {"Geri", "İleri", "Yenile"}},
      // The engine's English item for a link to the selection is left out.
      {.over = "selected text",
       .y = 215,
       .labels = {"Kopyala"},
       .before = "getSelection().selectAllChildren(document.getElementById('p'));"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.over);
    webkit_web_view_evaluate_javascript(control.View(), row.before, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    labels.clear();
    ASSERT_TRUE(SpinUntil([&] {
      if (labels.empty()) ClickAt(GTK_WIDGET(control.View()), 40, row.y, GDK_BUTTON_SECONDARY);
      return !labels.empty();
    }));
    EXPECT_EQ(labels, row.labels);
  }
  g_signal_handler_disconnect(control.View(), seen);
}

// Spelling marks are only in the pixels: the red of the underline the engine
// draws under a word it takes for misspelt.
int RedPixels(WebKitWebView* view) {
  cairo_surface_t* shot = nullptr;
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      +[](GObject* v, GAsyncResult* result, gpointer out) {
        *static_cast<cairo_surface_t**>(out) = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(v), result, nullptr);
      },
      &shot);
  if (!SpinUntil([&] { return shot != nullptr; })) return -1;
  cairo_surface_flush(shot);
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  int red = 0;
  for (int y = 0; y < cairo_image_surface_get_height(shot); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(shot); ++x) {
      const unsigned char* p = data + y * stride + x * 4;  // B, G, R, A
      if (p[2] > 160 && p[1] < 110 && p[0] < 110) ++red;
    }
  cairo_surface_destroy(shot);
  return red;
}

// A word typed into a text area, and the menu a right click on it brings.
TEST_F(OwnPagesTest, AMisspeltTurkishWordInAFieldIsMarkedAndTheMenuOffersTurkishWords) {
  server.Page("/", "<html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">"
                   "<textarea id=\"t\" style=\"width:600px;height:100px;font-size:30px;margin:0;padding:0;border:0\">"
                   "</textarea></body></html>");
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/")));
  std::vector<std::string> labels;
  const gulong seen = RecordMenuLabels(control.View(), labels);
  struct Row {
    const char* typed;
    bool marked;
  };
  const Row rows[] = {{"merhba", true}, {"merhaba", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    // The engine checks a word once the caret has left it: a space after it.
    const std::string type = std::string("var t = document.getElementById('t'); t.value = ''; t.focus();"
                                         "document.execCommand('insertText', false, '") + row.typed + " ');";
    webkit_web_view_evaluate_javascript(control.View(), type.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (row.marked) {
      EXPECT_TRUE(SpinUntil([&] { return RedPixels(control.View()) > 20; }, 10s)) << RedPixels(control.View());
    }
    labels.clear();
    ASSERT_TRUE(SpinUntil([&] {
      if (labels.empty()) ClickAt(GTK_WIDGET(control.View()), 30, 20, GDK_BUTTON_SECONDARY);
      return !labels.empty();
    }));
    if (row.marked) {
      ASSERT_GE(labels.size(), 3u);
      EXPECT_EQ(labels[0], "merhaba") << "the dictionary's first guess";
      EXPECT_NE(std::find(labels.begin(), labels.end(), "Yazımı Yok Say"), labels.end());
      EXPECT_NE(std::find(labels.begin(), labels.end(), "Yazımı Öğren"), labels.end());
    } else {
      EXPECT_EQ(std::find(labels.begin(), labels.end(), "Yazımı Yok Say"), labels.end());
      EXPECT_EQ(RedPixels(control.View()), 0);
    }
  }
  g_signal_handler_disconnect(control.View(), seen);
}

// The labels of the menu items of a shown menu, and of its submenus after
// them, as GTK shows them.
void ShownLabels(GtkMenuShell* menu, std::vector<std::string>& labels) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* i = children; i; i = i->next) {
    if (!GTK_IS_MENU_ITEM(i->data) || GTK_IS_SEPARATOR_MENU_ITEM(i->data)) continue;
    if (const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(i->data))) labels.push_back(label);
    if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(i->data)))
      ShownLabels(GTK_MENU_SHELL(submenu), labels);
  }
  g_list_free(children);
}

GtkMenuItem* FindShownItem(GtkMenuShell* menu, const std::string& label) {
  GtkMenuItem* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* i = children; i && !found; i = i->next) {
    if (!GTK_IS_MENU_ITEM(i->data)) continue;
    const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(i->data));
    if (text && label == text) found = GTK_MENU_ITEM(i->data);
    else if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(i->data)))
      found = FindShownItem(GTK_MENU_SHELL(submenu), label);
  }
  g_list_free(children);
  return found;
}

// The text area's text, once the page has answered.
std::string FieldText(WebKitWebView* view) {
  return testing_support::ScriptText(view, "document.querySelector('textarea').value").value_or("(no answer)");
}

GtkMenu* ShownMenu() {
  GtkMenu* shown = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* i = toplevels; i; i = i->next) {
    GtkWidget* child = GTK_IS_BIN(i->data) ? gtk_bin_get_child(GTK_BIN(i->data)) : nullptr;
    if (child && GTK_IS_MENU(child) && gtk_widget_get_visible(GTK_WIDGET(i->data))) shown = GTK_MENU(child);
  }
  g_list_free(toplevels);
  return shown;
}

// A shown menu is made transient for the window of the page it belongs to,
// which GDK can do only for a window on the screen, as the program's are: the
// control moves from the engine's window into one while this lives.
class OnScreen {
 public:
  OnScreen(Engine& engine, Gtk::Widget& control) : control_(control), engine_(engine) {
    engine_.controls.remove(control_);
    window_.set_default_size(800, 600);
    window_.add(control_);
    window_.show_all();
  }
  ~OnScreen() {
    window_.remove();
    engine_.controls.pack_start(control_, Gtk::PACK_EXPAND_WIDGET);
  }
  OnScreen(const OnScreen&) = delete;
  OnScreen& operator=(const OnScreen&) = delete;

 private:
  Gtk::Widget& control_;
  Engine& engine_;
  Gtk::Window window_;
};

// The menu of a text field as it is shown, submenus too: the program's
// labels are Turkish, and GTK's Unicode marks, left as they are, still insert
// their mark.
TEST_F(OwnPagesTest, TheMenuOfAFieldAsShownIsTurkishAndItsMarksStillWork) {
  ToolkitComplaints complaints;
  OnScreen on_screen(engine, control.Widget());
  server.Page("/", "<html><body style=\"margin:0\"><textarea style=\"width:400px;height:100px\"></textarea></body></html>");
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/")));
  ASSERT_TRUE(SpinUntil([&] {
    if (!ShownMenu()) ClickAt(GTK_WIDGET(control.View()), 30, 20, GDK_BUTTON_SECONDARY);
    return ShownMenu() != nullptr;
  }));
  GtkMenu* menu = ShownMenu();
  std::vector<std::string> labels;
  ShownLabels(GTK_MENU_SHELL(menu), labels);
  for (const char* turkish : {"Yapıştır", "Tümünü Seç", "Unicode Denetim Karakteri Ekle"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), turkish), labels.end()) << turkish;
  for (const std::string& label : labels)
    for (const char* english : {"Paste", "Select", "Insert", "Input", "Highlight"})
      EXPECT_EQ(label.find(english), std::string::npos) << label;
  GtkMenuItem* mark = nullptr;
  for (const char* label : {"LRM _Left-to-right mark", "LRM _Soldan sağa imi"})
    if (!mark) mark = FindShownItem(GTK_MENU_SHELL(menu), label);
  ASSERT_NE(mark, nullptr);
  gtk_menu_item_activate(mark);
  gtk_menu_popdown(menu);
  EXPECT_TRUE(SpinUntil([&] { return FieldText(control.View()) == "\u200e"; })) << FieldText(control.View());
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});
}

// The menu's new window is the user's asking, however many windows the page opened itself.
TEST_F(OwnPagesTest, TheMenusNewWindowOpensWithThePagesShareSpent) {
  ToolkitComplaints complaints;
  OnScreen on_screen(engine, control.Widget());
  server.Page("/", "<html><body style=\"margin:0\"><a href=\"/b\" style=\"display:block;height:200px\">Bağlantı</a>"
                   "<script>for (var i = 0; i < 30; i++) window.open('/p' + i);</script></body></html>");
  server.Page("/b", Page("Yeni Pencere"));
  std::vector<std::unique_ptr<browser::WebKitBrowser>> windows;
  control.OnNewWindow2 = [&](browser::WebBrowser*& target, bool&) {
    windows.push_back(std::make_unique<browser::WebKitBrowser>(engine.session));
    engine.Show(*windows.back());
    target = windows.back().get();
  };
  control.Navigate(server.Url("/"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/")));
  ASSERT_TRUE(SpinUntil([&] { return windows.size() == browser::kPopupsWithoutGesturePerPageLoad; }));
  // The user chooses the item in the menu as it is shown.
  ASSERT_TRUE(SpinUntil([&] {
    if (!ShownMenu()) ClickAt(GTK_WIDGET(control.View()), 40, 40, GDK_BUTTON_SECONDARY);
    return ShownMenu() != nullptr;
  }));
  GtkMenu* menu = ShownMenu();
  GtkWidget* item = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* i = children; i; i = i->next)
    if (GTK_IS_MENU_ITEM(i->data) && g_strcmp0(gtk_menu_item_get_label(GTK_MENU_ITEM(i->data)), "Yeni Pencerede Aç") == 0)
      item = GTK_WIDGET(i->data);
  g_list_free(children);
  ASSERT_NE(item, nullptr);
  gtk_menu_item_activate(GTK_MENU_ITEM(item));
  gtk_menu_popdown(menu);
  ASSERT_TRUE(SpinUntil([&] { return windows.size() == browser::kPopupsWithoutGesturePerPageLoad + 1; }));
  EXPECT_TRUE(WaitForTitle(*windows.back(), "Yeni Pencere"));
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});
}

TEST(DownloadNames, ANameFromTheServerIsOnePlainComponent) {
  const std::pair<const char*, const char*> rows[] = {
      {"rapor.zip", "rapor.zip"},     {"../rapor.zip", "_rapor.zip"}, {"a/b\\c.tar.gz", "a_b_c.tar.gz"},
      {"..", "indirilen dosya"},      {"", "indirilen dosya"},        {".gizli", "gizli"},
      {"şirket raporu.pdf", "şirket raporu.pdf"},
  };
  for (const auto& [suggested, kept] : rows) EXPECT_EQ(browser::Downloads::PlainName(suggested), kept) << suggested;
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

TEST(DownloadNames, ALongNameFitsItsRoomWithItsExtensionAndWholeCharacters) {
  const struct {
    std::string name;
    std::size_t limit;
    std::string fitted;
  } rows[] = {
      {"rapor.zip", 20, "rapor.zip"},
      {"rapor.zip", 9, "rapor.zip"},
      {Repeat("a", 300) + ".zip", 248, Repeat("a", 244) + ".zip"},
      {Repeat("ğ", 140) + ".pdf", 248, Repeat("ğ", 122) + ".pdf"},
      // Two bytes a character and an odd room: the last one does not fit whole.
      {Repeat("ğ", 140), 9, Repeat("ğ", 4)},
      {"€€€€.txt", 10, "€€.txt"},
      {"€€€€.txt", 9, "€.txt"},
      {Repeat("a", 20) + ".tar.gz", 10, "aaaaaaa.gz"},
      // An extension longer than half the room is cut with the rest.
      {"a." + Repeat("b", 30), 10, "a." + Repeat("b", 8)},
      {Repeat("x", 30), 5, "xxxxx"},
  };
  for (const auto& row : rows) {
    const std::string fitted = browser::Downloads::FitName(row.name, row.limit);
    EXPECT_EQ(fitted, row.fitted) << row.name << " in " << row.limit;
    EXPECT_LE(fitted.size(), row.limit) << row.name;
    EXPECT_TRUE(g_utf8_validate(fitted.c_str(), -1, nullptr)) << row.name;
  }
}

class DownloadTest : public OwnPagesTest {
 protected:
  DownloadTest() {
    folder = root / "indirilenler";
    g_mkdir(folder.c_str(), 0755);
    engine.session.Downloads().SetFolder(folder);
    server.Page("/", Page("Sayfa"));
    server.Fallback([](const std::string& path, const std::string&) {
      return TestServer::Response{200, "application/zip", "ZIP:" + path};
    });
    server.Raw([this](SoupServerMessage* message, const std::string& path) {
      if (path == "/kirik.zip")
        return DropConnection(message,
                              "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Disposition: attachment; "
                              "filename=\"kirik.zip\"\r\nContent-Length: 100000\r\n\r\n" +
                                  std::string(1000, 'k'));
      if (!g_str_has_suffix(path.c_str(), ".zip")) return false;
      soup_message_headers_append(soup_server_message_get_response_headers(message), "Content-Disposition",
                                  ("attachment; filename=\"" + disposition_name + "\"").c_str());
      return false;
    });
    control.Navigate(server.Url("/"));
    WaitForTitle(control, "Sayfa");
  }

  std::vector<std::string> Files(const std::string& dir) const { return testing_support::FileNames(dir); }
  std::string Read(const std::string& name) const { return testing_support::FileText(folder + "/" + name); }

  testing_support::TempDir root;
  std::string folder;
  std::string disposition_name = "rapor.zip";
  testing_support::Recorders recorders;
};

TEST_F(DownloadTest, YesKeepsTheFileUnderAFreeNameAndSaysSo) {
  g_file_set_contents((folder + "/rapor.zip").c_str(), "eski", -1, nullptr);
  recorders.answers.push_back(fw::MsgResult::Yes);
  control.Navigate(server.Url("/rapor.zip"));
  ASSERT_TRUE(SpinUntil([&] { return recorders.dialogs.size() == 2; }, 15s));
  EXPECT_EQ(recorders.dialogs[0].buttons, fw::MsgButtons::YesNo);
  EXPECT_NE(recorders.dialogs[0].text.raw().find("“rapor.zip”"), std::string::npos) << recorders.dialogs[0].text;
  EXPECT_NE(recorders.dialogs[1].text.raw().find("indirildi"), std::string::npos) << recorders.dialogs[1].text;
  EXPECT_EQ(Files(folder), (std::vector<std::string>{"rapor (1).zip", "rapor.zip"}));
  EXPECT_EQ(Read("rapor.zip"), "eski");
  EXPECT_EQ(Read("rapor (1).zip"), "ZIP:/rapor.zip");
  // The page on show stays: a download is no failure.
  EXPECT_EQ(control.LocationName(), "Sayfa");
}

TEST_F(DownloadTest, NoKeepsNothing) {
  // Heard after the program's own handlers, which were connected first.
  bool ended = false;
  const gulong started = g_signal_connect(
      engine.session.Context(), "download-started",
      G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, bool* flag) {
        g_signal_connect_swapped(download, "finished", G_CALLBACK(+[](bool* f) { *f = true; }), flag);
      }),
      &ended);
  recorders.answers.push_back(fw::MsgResult::No);
  control.Navigate(server.Url("/rapor.zip"));
  ASSERT_TRUE(SpinUntil([&] { return ended; }, 15s));
  g_signal_handler_disconnect(engine.session.Context(), started);
  // The question only: no failure message for the refusal's cancel.
  EXPECT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_TRUE(Files(folder).empty());
}

TEST_F(DownloadTest, ANameWithAPathStaysInTheFolder) {
  disposition_name = "../../kacak.zip";
  recorders.answers.push_back(fw::MsgResult::Yes);
  control.Navigate(server.Url("/kacak.zip"));
  ASSERT_TRUE(SpinUntil([&] { return recorders.dialogs.size() == 2; }, 15s));
  const auto kept = Files(folder);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(g_str_has_suffix(kept[0].c_str(), "kacak.zip")) << kept[0];
  EXPECT_EQ(Files(root.Path()), std::vector<std::string>{"indirilenler"});
}

// More bytes than a name of the file system may have: kept, shortened, after the question names it.
TEST_F(DownloadTest, ALongNameIsShortenedBeforeTheQuestionAndTheFileKept) {
  for (const std::string& long_name : {Repeat("u", 300) + ".zip", Repeat("ğ", 140) + ".zip"}) {
    std::filesystem::remove_all(folder);
    g_mkdir(folder.c_str(), 0755);
    recorders.dialogs.clear();
    disposition_name = long_name;
    recorders.answers.push_back(fw::MsgResult::Yes);
    control.Navigate(server.Url("/uzun.zip"));
    ASSERT_TRUE(SpinUntil([&] { return recorders.dialogs.size() == 2; }, 15s));
    EXPECT_NE(recorders.dialogs[1].text.raw().find("indirildi"), std::string::npos) << recorders.dialogs[1].text;
    const auto kept = Files(folder);
    ASSERT_EQ(kept.size(), 1u) << long_name;
    EXPECT_TRUE(g_str_has_suffix(kept[0].c_str(), ".zip")) << kept[0];
    EXPECT_LT(kept[0].size(), long_name.size());
    EXPECT_TRUE(g_str_has_prefix(long_name.c_str(), kept[0].substr(0, kept[0].size() - 4).c_str())) << kept[0];
    EXPECT_TRUE(g_utf8_validate(kept[0].c_str(), -1, nullptr));
    // The question named the file as it is kept.
    EXPECT_NE(recorders.dialogs[0].text.raw().find("“" + kept[0] + "”"), std::string::npos);
    EXPECT_EQ(Read(kept[0]), "ZIP:/uzun.zip");
    // Room is left for a second copy beside it.
    recorders.answers.push_back(fw::MsgResult::Yes);
    control.Navigate(server.Url("/uzun.zip"));
    ASSERT_TRUE(SpinUntil([&] { return recorders.dialogs.size() == 4; }, 15s));
    EXPECT_EQ(Files(folder).size(), 2u) << recorders.dialogs[3].text;
  }
}

TEST_F(DownloadTest, ABrokenTransferLeavesNoPartialFile) {
  recorders.answers.push_back(fw::MsgResult::Yes);
  control.Navigate(server.Url("/kirik.zip"));
  ASSERT_TRUE(SpinUntil([&] { return recorders.dialogs.size() == 2; }, 15s));
  EXPECT_NE(recorders.dialogs[1].text.raw().find("indirilemedi"), std::string::npos) << recorders.dialogs[1].text;
  EXPECT_EQ(recorders.dialogs[1].icon, fw::MsgIcon::Error);
  EXPECT_TRUE(Files(folder).empty());
}

}  // namespace

namespace {

// The first widget under `widget`, internal parts included, that `match` picks.
GtkWidget* Find(GtkWidget* widget, const std::function<bool(GtkWidget*)>& match) {
  if (match(widget)) return widget;
  GtkWidget* found = nullptr;
  if (GTK_IS_CONTAINER(widget)) {
    std::pair<const std::function<bool(GtkWidget*)>*, GtkWidget**> search{&match, &found};
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
          auto* s = static_cast<std::pair<const std::function<bool(GtkWidget*)>*, GtkWidget**>*>(data);
          if (!*s->second) *s->second = Find(child, *s->first);
        },
        &search);
  }
  return found;
}

int FontSize(GtkWidget* widget) {
  PangoFontDescription* font = nullptr;
  gtk_style_context_get(gtk_widget_get_style_context(widget), gtk_widget_get_state_flags(widget), "font", &font,
                        nullptr);
  const int size = pango_font_description_get_size(font);
  pango_font_description_free(font);
  return size;
}

int PaddingLeft(GtkWidget* widget) {
  GtkBorder padding{};
  gtk_style_context_get_padding(gtk_widget_get_style_context(widget), gtk_widget_get_state_flags(widget), &padding);
  return padding.left;
}

}  // namespace

TEST(EngineDialogs, KeepTheThemesSizesInsideTheProgramsWindows) {
  Engine engine;
  TestServer server;
  server.Page("/", "<html><body><script>setTimeout(() => alert('Uyarı metni'), 0)</script></body></html>");
  fw::Form form;
  fw::PageControl pages;
  fw::TabSheet sheet("Sayfa");
  browser::WebKitBrowser control(engine.session);
  sheet.Fill(control.Widget());
  pages.AddPage(sheet);
  form.Client().pack_start(pages, true, true);
  form.set_default_size(600, 400);
  form.show_all();
  control.Navigate(server.Url("/"));
  GtkWidget* text = nullptr;
  ASSERT_TRUE(SpinUntil([&] {
    text = control.View() ? Find(GTK_WIDGET(control.View()), [](GtkWidget* w) {
      return GTK_IS_LABEL(w) && std::string(gtk_label_get_text(GTK_LABEL(w))) == "Uyarı metni";
    })
                          : nullptr;
    return text != nullptr;
  }));
  GtkWidget* button = Find(GTK_WIDGET(control.View()), [](GtkWidget* w) { return GTK_IS_BUTTON(w); });
  ASSERT_NE(button, nullptr);

  // A label in a window of no form of ours has the theme's own font.
  Gtk::Window plain;
  Gtk::Box box(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label label("metin");
  box.add(label);
  plain.add(box);
  plain.show_all();
  EXPECT_EQ(FontSize(text), FontSize(GTK_WIDGET(label.gobj())));
  // The theme pads a dialog's buttons its own way; our small controls have none.
  EXPECT_GT(PaddingLeft(button), 0);
  // Our own controls beside it keep their small sizes.
  EXPECT_EQ(FontSize(GTK_WIDGET(sheet.TabLabel().gobj())), 8 * PANGO_SCALE);
}
