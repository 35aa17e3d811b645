/*
 * Turns the hosts compiled into the build into the addresses the program opens. For hidden
 * browsing, the prefix from ProxyPrefix goes into ProxyAddress together with the typed address.
 * Search terms pass through QueryValue before they join a service's address.
 */
#include "app/Settings.h"

#include <glib.h>

#include <cstring>

#include "BuildSettings.h"

namespace app {

Settings Settings::FromBuild() {
  // Filled by position from plain strings: reordering the fields would still compile, but swap
  // hosts.
  return Settings{OMBRIVO_HOME_HOST,
                  {OMBRIVO_PROXY_HOST_0, OMBRIVO_PROXY_HOST_1, OMBRIVO_PROXY_HOST_2,
                   OMBRIVO_PROXY_HOST_3, OMBRIVO_PROXY_HOST_4, OMBRIVO_PROXY_HOST_5},
                  OMBRIVO_YAHOO_HOST,
                  OMBRIVO_GOOGLE_HOST,
                  OMBRIVO_TR_SEARCH_HOST};
}

Glib::ustring ProxyPrefix(const Settings& settings, int index) {
  if (index < 0 || index >= static_cast<int>(kProxyTable.size()))
    throw fw::Error("Geçersiz sunucu numarası: " + std::to_string(index));
  return "http://" + settings.proxy_hosts[index] + kProxyTable[index].path;
}

namespace {

bool StartsWithNoCase(const Glib::ustring& text, const char* start) {
  return g_ascii_strncasecmp(text.c_str(), start, std::strlen(start)) == 0;
}

}  // namespace

Glib::ustring ProxyAddress(const Glib::ustring& prefix, const Glib::ustring& address) {
  constexpr const char* kPlain = "http://";
  constexpr const char* kSecure = "https://";
  constexpr const char* kPlainSegment = "http/";
  if (StartsWithNoCase(address, kSecure) && prefix.raw().ends_with(kPlainSegment))
    return prefix.raw().substr(0, prefix.bytes() - std::strlen(kPlainSegment)) + "https/" +
           address.raw().substr(std::strlen(kSecure));
  if (StartsWithNoCase(address, kPlain)) return prefix + address.raw().substr(std::strlen(kPlain));
  return prefix + address;
}

Glib::ustring QueryValue(const Glib::ustring& text) {
  // No reserved character is let through and FALSE encodes non-ASCII too: "a&b ç" becomes
  // "a%26b%20%C3%A7".
  char* escaped = g_uri_escape_string(text.c_str(), nullptr, FALSE);
  Glib::ustring value(escaped);
  g_free(escaped);
  return value;
}

Glib::ustring HomeAddress(const Settings& settings) { return settings.home_host; }

browser::ProgramHosts ProgramHosts(const Settings& settings) {
  return {settings.home_host,
          {settings.proxy_hosts.begin(), settings.proxy_hosts.end()},
          {settings.yahoo_host, settings.google_host, settings.tr_search_host}};
}

Glib::ustring WelcomePage(const Settings& settings) { return settings.home_host + "/ombrivo.htm"; }

}  // namespace app
