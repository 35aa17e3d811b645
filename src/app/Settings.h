#pragma once
// The hosts a build talks to, and the table of the proxies they stand in.
#include <array>
#include <string>

namespace app {

struct Settings {
  // A bare host (a port may follow): the product's web site.
  std::string home_host;
  // One per proxy entry, in the order of the proxy table.
  std::array<std::string, 6> proxy_hosts;
  std::string yahoo_host;
  std::string google_host;
  std::string tr_search_host;

  // The values compiled into this build.
  static Settings FromBuild();
};

struct ProxyEntry {
  const char* label;
  const char* path;
};
// The six CGI web proxies, in the order of the chooser and of its flags.
inline constexpr std::array<ProxyEntry, 6> kProxyTable{{
    {"United States (ABD)", "/cgi-bin/nph-proxy.cgi/000000A/http/"},
    {"Netherlands (Hollanda)", "/cgi-bin/nph-proxy.cgi/000000A/http/"},
    {"United Kingdom (İngiltere)", "/cgi-bin/nph-proxy.cgi/000000A/http/"},
    {"Germany (Almanya)", "/~itcs/proxy/nph-proxy.cgi/000000A/http/"},
    {"Japan (Japonya)", "/nph-proxy.cgi/000000A/http/"},
    {"Canada (Kanada)", "/cgiproxy/nph-proxy.cgi/000000A/http/"},
}};

}  // namespace app
