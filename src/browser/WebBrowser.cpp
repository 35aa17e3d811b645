/*
 * Holds the address and zoom rules that the browser controls share. AddressToLoad relies on
 * HasScheme to decide whether to complete an address, and OriginOf parses the completed form, so a
 * bare host gets an origin as well.
 */
#include "browser/WebBrowser.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

namespace browser {

WebBrowser::~WebBrowser() = default;

bool HasScheme(const Glib::ustring& url) {
  const std::string& s = url.raw();
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  std::size_t i = 1;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                          s[i] == '-' || s[i] == '.'))
    ++i;
  if (i >= s.size() || s[i] != ':') return false;
  // host:port — digits up to the end of the authority.
  std::size_t j = i + 1;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
  // Digits must fill everything up to the end or a delimiter: "localhost:8080/x" has a port,
  // "mailto:x" has no digits and so a scheme.
  const bool port = j > i + 1 && (j == s.size() || s[j] == '/' || s[j] == '?' || s[j] == '#');
  return !port;
}

double NextZoomLevel(double level, int direction) {
  static constexpr std::array<double, 14> kSteps{0.3, 0.5, 0.67, 0.8, 0.9, 1.0, 1.1,
                                                 1.2, 1.33, 1.5, 1.7, 2.0, 2.4, 3.0};
  // A level between two steps goes to the nearer step in the asked direction.
  constexpr double kSame = 0.005;
  // Going up, 1.0 gives 1.1 and 1.05 also gives 1.1; at 3.0 no step is left and the level stays
  // there.
  if (direction > 0) {
    auto it = std::find_if(kSteps.begin(), kSteps.end(), [&](double step) { return step > level + kSame; });
    return it == kSteps.end() ? kSteps.back() : *it;
  }
  auto it = std::find_if(kSteps.rbegin(), kSteps.rend(), [&](double step) { return step < level - kSame; });
  return it == kSteps.rend() ? kSteps.front() : *it;
}

Glib::ustring AddressToLoad(const Glib::ustring& url) {
  if (url.empty() || HasScheme(url)) return url;
  return "http://" + url;
}

std::string OriginOf(const Glib::ustring& address) {
  std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(
      g_uri_parse(AddressToLoad(address).c_str(), G_URI_FLAGS_NONE, nullptr), &g_uri_unref);
  const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
  if (!host || !*host) throw Error("Adreste sunucu yok: " + address.raw());
  // An international host name is compared in its ASCII form; one that cannot be converted is
  // refused like a missing host.
  std::unique_ptr<char, decltype(&g_free)> ascii(g_hostname_to_ascii(host), &g_free);
  if (!ascii) throw Error("Adreste sunucu yok: " + address.raw());
  std::unique_ptr<char, decltype(&g_free)> lower(g_ascii_strdown(ascii.get(), -1), &g_free);
  std::unique_ptr<char, decltype(&g_free)> scheme(g_ascii_strdown(g_uri_get_scheme(uri.get()), -1), &g_free);
  std::string origin = std::string(scheme.get()) + "://";
  // An IPv6 address is written in brackets, as in the address itself.
  origin += std::strchr(lower.get(), ':') ? "[" + std::string(lower.get()) + "]" : std::string(lower.get());
  const int port = g_uri_get_port(uri.get());
  const bool default_port = (port == 80 && origin.starts_with("http:")) || (port == 443 && origin.starts_with("https:"));
  if (port != -1 && !default_port) origin += ":" + std::to_string(port);
  return origin + "/";
}

}  // namespace browser
