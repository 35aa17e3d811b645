#pragma once
// Host settings of a build, and the fixed places the program starts from or writes to.
#include <glibmm/ustring.h>

#include <array>
#include <string>

#include "browser/BuiltInPages.h"
#include "browser/WebBrowser.h"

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

// "http://", the host of entry `index`, its path. The target follows as it stands:
// the proxy reads it from the path. Raises fw::Error for an index outside the table.
Glib::ustring ProxyPrefix(const Settings& settings, int index);

// What a proxy with `prefix` is asked for `address`. The proxy reads the
// target's scheme from the segment before it: a plain target follows the
// prefix without its "http://", a secure one ("https://", any case) follows it
// without "https://" after the "http/" segment turned into "https/".
Glib::ustring ProxyAddress(const Glib::ustring& prefix, const Glib::ustring& address);

// Percent-encoded as one URL query value (UTF-8).
Glib::ustring QueryValue(const Glib::ustring& text);

Glib::ustring HomeAddress(const Settings& settings);
// The hosts of the build as the browser controls know them.
browser::ProgramHosts ProgramHosts(const Settings& settings);
Glib::ustring WelcomePage(const Settings& settings);

inline constexpr const char* kSaveFolder = "c:\\Ombrivo";

class TForm1;
class TForm2;
class TForm3;
class TForm4;

// What the windows share: the build's settings, where their browser controls
// come from, and each other (filled in as the program creates them).
struct Context {
  Settings settings;
  browser::BrowserFactory& browsers;
  TForm1* Form1 = nullptr;
  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;
  TForm4* Form4 = nullptr;
};

}  // namespace app
