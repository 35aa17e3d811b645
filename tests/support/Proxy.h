#pragma once
// A local CGI-style web proxy, as the hidden mode's proxies work: it reads
// its target from the path after "/000000A/http/" (or "/000000A/https/"),
// fetches it from there itself and passes the answer on, marked as its own.
#include <libsoup/soup.h>

#include <string>
#include <vector>

namespace testing_support {

class FetchingProxy {
 public:
  FetchingProxy();
  ~FetchingProxy();
  FetchingProxy(const FetchingProxy&) = delete;
  FetchingProxy& operator=(const FetchingProxy&) = delete;

  // "127.0.0.1:PORT"
  std::string HostPort() const;
  // Paths asked of the proxy, in order, as sent.
  const std::vector<std::string>& Asked() const { return asked_; }
  // Put after every HTML page the proxy passes on, so that what it served
  // can be told from what the target holds.
  std::string stamp;

 private:
  static void OnRequest(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer self);
  static void OnFetched(GObject* source, GAsyncResult* result, gpointer data);
  SoupServer* server_;
  SoupSession* session_;
  int port_ = 0;
  std::vector<std::string> asked_;
};

// Counts the connections made to a port nobody answers on: a look-ahead
// connection (preconnect) makes one, as does any request.
class ConnectionCounter {
 public:
  ConnectionCounter();
  ~ConnectionCounter();
  ConnectionCounter(const ConnectionCounter&) = delete;
  ConnectionCounter& operator=(const ConnectionCounter&) = delete;
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  int connections = 0;

 private:
  GSocketService* service_;
  int port_ = 0;
};

// What a page can ask of another host than its own, by the path it asks the
// origin for; `fires_by_default` is false where the engine asks nothing
// unless its settings turn the feature on (ConfinementTest does).
struct Lure {
  const char* name;
  const char* path;
  bool fires_by_default;
};
extern const std::vector<Lure> kLures;
// A page "Tuzaklar" that springs every lure at `origin` ("host:port"), and
// names `second` in a dns-prefetch and a preconnect link. Once every lure has
// had its answer or failed, it asks its own host for "/sentinel". One of its
// windows opens its own address with "window" for "lures": the origin serves
// LureWindowPage there, which asks for "/window-sentinel" once its lure is done.
std::string LurePage(const std::string& origin, const std::string& second);
std::string LureWindowPage(const std::string& origin);

}  // namespace testing_support
