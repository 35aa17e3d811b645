// Hidden browsing against the real engine: a local CGI-style web proxy reads
// its target from the path and fetches it from a second local server.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include "Support.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SpinUntil;

// Answers the proxy paths by fetching "http://" + the rest of the path.
class FetchingProxy {
 public:
  FetchingProxy() : server_(soup_server_new(nullptr, nullptr)), session_(soup_session_new()) {
    soup_server_add_handler(server_, nullptr, &FetchingProxy::OnRequest, this, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
      std::string message = error->message;
      g_error_free(error);
      throw std::runtime_error(message);
    }
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }
  ~FetchingProxy() {
    soup_server_disconnect(server_);
    g_object_unref(server_);
    g_object_unref(session_);
  }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> asked;

 private:
  struct Pending {
    SoupServerMessage* msg;
  };
  static void OnRequest(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer data) {
    auto* self = static_cast<FetchingProxy*>(data);
    const std::string path = g_uri_get_path(soup_server_message_get_uri(msg));
    self->asked.push_back(path);
    const std::string marker = "/000000A/http/";
    const auto at = path.find(marker);
    if (at == std::string::npos) {
      soup_server_message_set_status(msg, 404, nullptr);
      return;
    }
    const std::string target = "http://" + path.substr(at + marker.size());
    SoupMessage* fetch = soup_message_new("GET", target.c_str());
    soup_server_message_pause(msg);
    g_object_ref(msg);
    soup_session_send_and_read_async(self->session_, fetch, G_PRIORITY_DEFAULT, nullptr, &FetchingProxy::OnFetched,
                                     msg);
    g_object_unref(fetch);
  }
  static void OnFetched(GObject* source, GAsyncResult* result, gpointer data) {
    auto* msg = static_cast<SoupServerMessage*>(data);
    GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
    if (body) {
      soup_server_message_set_status(msg, 200, nullptr);
      soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_COPY,
                                       static_cast<const char*>(g_bytes_get_data(body, nullptr)),
                                       g_bytes_get_size(body));
      g_bytes_unref(body);
    } else {
      soup_server_message_set_status(msg, 502, nullptr);
    }
    soup_server_message_unpause(msg);
    g_object_unref(msg);
  }
  SoupServer* server_;
  SoupSession* session_;
  int port_ = 0;
};

TEST(EngineProxy, HiddenAddressGoesThroughTheChosenProxyAndTheTabShowsIt) {
  testing_support::TempDrive drive;
  testing_support::Recorders recorders;
  testing_support::TestServer site;
  site.Page("/", "<html><head><title>Ev</title></head></html>");
  site.Page("/ombrivo.htm", "<html><head><title>Hoş Geldiniz</title></head></html>");
  testing_support::TestServer target;
  target.Page("/gizli/sayfa", "<html><head><title>Gizli Sayfa</title></head><body>içerik</body></html>");
  FetchingProxy proxy;

  browser::Session session(/*sandbox=*/false);
  browser::WebKitBrowserFactory browsers(session);
  const std::string p = proxy.HostPort();
  app::Context context{app::Settings{site.HostPort(), {p, p, p, p, p, p}, "y", "g", "t"}, browsers};
  fw::Application& application = fw::Application::Current();
  app::CreateForms(application, context);
  app::TForm1& f = *context.Form1;
  f.show();
  ASSERT_TRUE(SpinUntil([&] { return f.WebBrowser1->LocationName() == "Ev"; }, 20s));

  f.RadioButton2.clicked();
  gtk_combo_box_set_active(GTK_COMBO_BOX(f.ComboBoxEx1.gobj()), 3);  // Germany, as the user picks it
  f.Edit1.SetText("http://" + target.HostPort() + "/gizli/sayfa");
  f.BitBtn3.clicked();

  const std::string expected_path = "/~itcs/proxy/nph-proxy.cgi/000000A/http/" + target.HostPort() + "/gizli/sayfa";
  ASSERT_TRUE(SpinUntil([&] { return f.WebBrowser1->LocationName() == "Gizli Sayfa"; }, 20s));
  ASSERT_EQ(proxy.asked, std::vector<std::string>{expected_path});
  EXPECT_EQ(target.Hits("/gizli/sayfa"), 1);
  EXPECT_EQ(f.WebBrowser1->LocationURL(), "http://" + p + expected_path);

  // The hidden-mode selection paused the tab; showing it again synchronises it once.
  f.PageControl1.SetActivePageIndex(1);
  f.PageControl1.SetActivePageIndex(0);
  ASSERT_TRUE(SpinUntil([&] { return f.Caption() == "Gizli Sayfa / Ombrivo"; }, 5s));
  EXPECT_EQ(f.Edit1.Text(), target.HostPort() + "/gizli/sayfa");
  EXPECT_EQ(f.StatusBar1.PanelText(1), "http://" + p + expected_path + " Dolaşma Durumu: Gizli!");
  EXPECT_EQ(f.StatusBar1.PanelText(0), "Gizli Sayfa");
  EXPECT_TRUE(f.RadioButton2.Checked());
  EXPECT_TRUE(recorders.dialogs.empty());
  application.DestroyForms();
}

}  // namespace
