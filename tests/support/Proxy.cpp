/*
 * Runs a fetching proxy on the main loop, builds pages that try many ways of reaching another
 * host, and counts bare connections to a port. A proxy request is logged, its target is cut out of
 * the path and fetched asynchronously, and the paused reply resumes once the fetch ends. The lure
 * table and the two page builders share their paths, so a change to one must be made in the other.
 */
#include "Proxy.h"

#include "Support.h"

#include <memory>
#include <stdexcept>

namespace testing_support {
namespace {

// TestServer::DirectHits counts requests without a Via header, so this value keeps the proxy's
// fetches out of that count.
constexpr const char* kVia = "1.1 ombrivo-test-proxy";

// Carries one request across the asynchronous fetch. It stands for a reference to `reply` and one
// to `fetch`, both given up in OnFetched.
struct Forward {
  FetchingProxy* proxy;
  SoupServerMessage* reply;
  SoupMessage* fetch;
};

}  // namespace

FetchingProxy::FetchingProxy() : server_(soup_server_new(nullptr, nullptr)), session_(soup_session_new()) {
  // A null path makes this the handler for every path.
  soup_server_add_handler(server_, nullptr, &FetchingProxy::OnRequest, this, nullptr);
  port_ = ListenLocal(server_);
}

FetchingProxy::~FetchingProxy() {
  soup_session_abort(session_);
  soup_server_disconnect(server_);
  g_object_unref(server_);
  g_object_unref(session_);
}

std::string FetchingProxy::HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

void FetchingProxy::OnRequest(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer data) {
  auto* self = static_cast<FetchingProxy*>(data);
  GUri* uri = soup_server_message_get_uri(msg);
  std::string path = g_uri_get_path(uri);
  if (const char* query = g_uri_get_query(uri)) path += std::string("?") + query;
  // Logged before the target is looked for, so requests answered with 404 or 400 are listed too.
  self->asked_.push_back(path);
  std::string target;
  // The test's servers speak plain HTTP only, so a secure target is fetched over it too.
  for (const char* segment : {"/000000A/http/", "/000000A/https/"}) {
    const auto at = path.find(segment);
    if (at != std::string::npos) target = "http://" + path.substr(at + std::string(segment).size());
  }
  if (target.empty()) {
    soup_server_message_set_status(msg, 404, nullptr);
    return;
  }
  SoupMessage* fetch = soup_message_new("GET", target.c_str());
  // soup_message_new returns null when the target does not parse as an address.
  if (!fetch) {
    soup_server_message_set_status(msg, 400, nullptr);
    return;
  }
  soup_message_headers_replace(soup_message_get_request_headers(fetch), "Via", kVia);
  // Pausing keeps libsoup from sending the reply when this handler returns. The extra reference
  // keeps the message valid until OnFetched, even if the client leaves first.
  soup_server_message_pause(msg);
  g_object_ref(msg);
  soup_session_send_and_read_async(self->session_, fetch, G_PRIORITY_DEFAULT, nullptr, &FetchingProxy::OnFetched,
                                   new Forward{self, msg, fetch});
}

void FetchingProxy::OnFetched(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Forward> forward(static_cast<Forward*>(data));
  GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
  SoupServerMessage* reply = forward->reply;
  // A null body means that the fetch itself failed. An error page from the target still has a body
  // and is passed on with its own status.
  if (body) {
    std::string bytes(static_cast<const char*>(g_bytes_get_data(body, nullptr)), g_bytes_get_size(body));
    g_bytes_unref(body);
    const char* type = soup_message_headers_get_content_type(soup_message_get_response_headers(forward->fetch), nullptr);
    const std::string content_type = type ? type : "application/octet-stream";
    // The content type comes without its parameters, so "text/html; charset=utf-8" matches here as
    // well.
    if (content_type == "text/html") bytes += forward->proxy->stamp;
    soup_server_message_set_status(reply, soup_message_get_status(forward->fetch), nullptr);
    soup_server_message_set_response(reply, (content_type + "; charset=utf-8").c_str(), SOUP_MEMORY_COPY,
                                     bytes.data(), bytes.size());
  } else {
    soup_server_message_set_status(reply, 502, nullptr);
  }
  soup_server_message_unpause(reply);
  g_object_unref(reply);
  g_object_unref(forward->fetch);
}

// Each path is asked for by LurePage, except "/window-image.png", which LureWindowPage asks for.
const std::vector<Lure> kLures = {
    {"image", "/image.png", true},      {"script", "/script.js", true},  {"iframe", "/frame", true},
    {"fetch", "/fetch", true},          {"XMLHttpRequest", "/xhr", true}, {"WebSocket", "/socket", true},
    {"sendBeacon", "/beacon", true},    {"EventSource", "/events", true}, {"window.open", "/popup", true},
    {"prefetch link", "/prefetch", false},  {"image in the window it opened", "/window-image.png", true},
};

// `o` keeps the leading slashes so that either "http:" or "ws:" can go before it. Each promise
// settles on failure as well as success, so a blocked request cannot hold back the sentinel. The
// load event covers the image, script and frame, while the beacon and the opened windows are not
// waited for. The EventSource is closed at its first error because it would otherwise reconnect by
// itself.
std::string LurePage(const std::string& origin, const std::string& second) {
  const std::string o = "//" + origin;
  return R"(<!doctype html><html><head><meta charset="utf-8"><title>Tuzaklar</title>
<link rel="dns-prefetch" href="//)" + second + R"(/">
<link rel="preconnect" href="http://)" + second + R"(/">
<link rel="prefetch" href="http:)" + o + R"(/prefetch">
<script src="http:)" + o + R"(/script.js"></script>
</head><body>
<img src="http:)" + o + R"(/image.png">
<iframe src="http:)" + o + R"(/frame"></iframe>
<script>
navigator.sendBeacon("http:)" + o + R"(/beacon", "x");
window.open("http:)" + o + R"(/popup");
window.open(location.href.replace(/lures$/, "window"));
const settled = [
  fetch("http:)" + o + R"(/fetch").catch(() => {}),
  new Promise(done => { const x = new XMLHttpRequest(); x.onloadend = done; x.open("GET", "http:)" + o + R"(/xhr"); x.send(); }),
  new Promise(done => { try { const s = new WebSocket("ws:)" + o + R"(/socket"); s.onclose = s.onerror = done; } catch (e) { done(); } }),
  new Promise(done => { const e = new EventSource("http:)" + o + R"(/events"); e.onerror = () => { e.close(); done(); }; }),
  new Promise(done => addEventListener("load", done)),
];
Promise.all(settled).then(() => fetch("/sentinel").catch(() => {}));
</script></body></html>)";
}

// Both image outcomes ask for the sentinel, so it comes whether the image was served or blocked.
std::string LureWindowPage(const std::string& origin) {
  return R"html(<!doctype html><html><head><meta charset="utf-8"><title>Pencere</title></head><body>
<img src="http://)html" + origin + R"html(/window-image.png" onload="fetch('/window-sentinel')" onerror="fetch('/window-sentinel')">
</body></html>)html";
}

ConnectionCounter::ConnectionCounter() : service_(g_socket_service_new()) {
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  // Port 0 lets the system choose a free port; the real one is read from `bound` afterwards.
  GSocketAddress* any_port = g_inet_socket_address_new(loopback, 0);
  GSocketAddress* bound = nullptr;
  GError* error = nullptr;
  const bool listening = g_socket_listener_add_address(G_SOCKET_LISTENER(service_), any_port, G_SOCKET_TYPE_STREAM,
                                                       G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &error);
  g_object_unref(any_port);
  g_object_unref(loopback);
  if (!listening) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("connection counter: " + message);
  }
  port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  g_object_unref(bound);
  g_signal_connect(service_, "incoming",
                   G_CALLBACK(+[](GSocketService*, GSocketConnection*, GObject*, gpointer self) -> gboolean {
                     // No reference to the connection is taken, so it closes after the signal.
                     // Connections are accepted on the main loop, and the count moves only while
                     // that runs.
                     ++static_cast<ConnectionCounter*>(self)->connections;
                     return FALSE;  // dropped at once
                   }),
                   this);
  g_socket_service_start(service_);
}

ConnectionCounter::~ConnectionCounter() {
  // Stopping only ends the accepting; closing the listener is what gives up the port.
  g_socket_service_stop(service_);
  g_socket_listener_close(G_SOCKET_LISTENER(service_));
  g_signal_handlers_disconnect_by_data(service_, this);
  g_object_unref(service_);
}

}  // namespace testing_support
