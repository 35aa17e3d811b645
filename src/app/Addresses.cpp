/*
 * Composes addresses from the settings passed in and keeps no state of its own. For a proxied
 * page, ProxyPrefix gives the front part for a table entry, and ProxyAddress joins the target to
 * it, moving a secure scheme into the path. ProxyTarget drops a plain scheme beforehand, and
 * QueryValue prepares text typed by the user for a query.
 */
#include "app/Addresses.h"

#include <glib.h>
#include <glibmm/uriutils.h>

#include <cstring>

#include "framework/Text.h"

namespace app {

Glib::ustring ProxyPrefix(const Settings& settings, int index) {
  // Checked before either array is read: the same index picks the host and the path.
  if (index < 0 || index >= static_cast<int>(kProxyTable.size()))
    throw fw::Error("Geçersiz sunucu numarası: " + std::to_string(index));
  return "http://" + settings.proxy_hosts[index] + kProxyTable[index].path;
}

namespace {

bool StartsWithNoCase(const Glib::ustring& text, const char* start) {
  return g_ascii_strncasecmp(text.c_str(), start, std::strlen(start)) == 0;
}

}  // namespace

Glib::ustring ProxyAddress(const Glib::ustring& prefix, const Glib::ustring& target) {
  constexpr const char* kSecure = "https://";
  constexpr const char* kPlainSegment = "http/";
  if (StartsWithNoCase(target, kSecure) && prefix.raw().ends_with(kPlainSegment))
    return prefix.raw().substr(0, prefix.bytes() - std::strlen(kPlainSegment)) + "https/" +
           target.raw().substr(std::strlen(kSecure));
  return prefix + target;
}

Glib::ustring ProxyTarget(const Glib::ustring& address) {
  constexpr const char* kPlain = "http://";
  if (StartsWithNoCase(address, kPlain)) return address.raw().substr(std::strlen(kPlain));
  return address;
}

Glib::ustring QueryValue(const Glib::ustring& text) {
  // No reserved character is let through, and false has letters outside ASCII encoded too: "&"
  // becomes "%26", "ö" becomes "%C3%B6".
  return Glib::uri_escape_string(text, {}, false);
}

Glib::ustring HomeAddress(const Settings& settings) { return settings.home_host; }

browser::ProgramHosts ProgramHosts(const Settings& settings) {
  return {settings.home_host,
          {settings.proxy_hosts.begin(), settings.proxy_hosts.end()},
          {settings.yahoo_host, settings.google_host, settings.tr_search_host}};
}

Glib::ustring WelcomePage(const Settings& settings) { return settings.home_host + "/ombrivo.htm"; }

}  // namespace app
