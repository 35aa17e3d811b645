/*
 * Answers certain web addresses with HTML built in memory, and tells whether an address belongs to
 * a configured proxy. Both public methods pass the URL through the same parser, which reduces it
 * to a lower-case authority and a path, and then compare that authority with the configured host
 * names. Page lookup first requires a reserved name, so a build configured with real servers gets
 * no page from here. An empty result means that there is no built-in page for the address.
 */
#include "browser/BuiltInPages.h"

#include <glib.h>

#include <algorithm>

#include "browser/ErrorPages.h"

namespace browser {
namespace {

struct Address {
  std::string authority;  // host, and ":port" when the address names one
  std::string path;
};

std::optional<Address> Parse(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return std::nullopt;
  Address address;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const bool web = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
  if (web && host) {
    char* lower = g_ascii_strdown(host, -1);
    address.authority = lower;
    g_free(lower);
    // GLib reports -1 when the address names no port. An explicit port stays in the authority,
    // even 80, so it matches only a configured name written with that port.
    if (const int port = g_uri_get_port(uri); port != -1) address.authority.append(":").append(std::to_string(port));
    address.path = g_uri_get_path(uri);
  }
  g_uri_unref(uri);
  if (address.authority.empty()) return std::nullopt;
  return address;
}

std::string Lower(const std::string& text) {
  char* lower = g_ascii_strdown(text.c_str(), -1);
  std::string result = lower;
  g_free(lower);
  return result;
}

// A name under ".invalid" can belong to no one (RFC 6761): a build that names
// one there has no server, and nothing may be asked of the network for it.
bool Reserved(const std::string& host) {
  // Cuts at the last colon, so "home.invalid:8080" is tested as "home.invalid".
  const std::string name = host.substr(0, host.rfind(':') == std::string::npos ? host.size() : host.rfind(':'));
  return g_str_has_suffix(name.c_str(), ".invalid");
}

bool Names(const std::vector<std::string>& hosts, const std::string& authority) {
  return std::any_of(hosts.begin(), hosts.end(), [&](const std::string& h) { return Lower(h) == authority; });
}

std::string StartPage() {
  return OwnPage(kStartTitle,
                 "<p>Ombrivo ile web sitelerinde beş sekmede dolaşır, aynı anda üç arama servisinde arar "
                 "ve sayfaları kaydedersiniz.</p>"
                 "<ul><li><b>Dolaşmak için</b> adres kutusuna adresi yazıp Enter tuşuna basın ya da "
                 "“Adrese Git” düğmesine tıklayın.</li>"
                 "<li><b>Açık Dolaş</b> ile sitelere doğrudan girersiniz: hızlıdır, ancak adresiniz "
                 "görünür.</li>"
                 "<li><b>Gizli Dolaş</b> ile önce bir ülke sunucusu seçersiniz; siteye o sunucu üzerinden "
                 "girersiniz ve site sizin adresinizi görmez.</li>"
                 "<li><b>Aramak için</b> sağ üstteki kutuya kelimeyi yazıp “Ara” düğmesine tıklayın.</li>"
                 "</ul>");
}

std::string WelcomePage() {
  return OwnPage(kWelcomeTitle,
                 "<p>Bu sekme de dolaşmaya hazır. Adres kutusuna bir adres yazıp Enter tuşuna basın.</p>"
                 "<p>Bir bağlantıyı ayrı bir pencerede açmak için bağlantıya sağ tıklayıp “Yeni Pencerede "
                 "Aç” seçeneğini seçin. Sayfayı kaydetmek için “Kaydetme Seçenekleri” düğmesine "
                 "tıklayın.</p>");
}

// The authority comes from the requested URL and is escaped; `what` goes into the markup as it
// stands, so callers must pass text that is already valid HTML.
std::string NoServerPage(const std::string& authority, const std::string& what) {
  return OwnPage(kNoServerTitle, "<p>Bu Ombrivo sürümü " + what + " bir sunucu adı vermiyor; <span class=\"address\">" +
                                     Escaped(authority) +
                                     "</span> yalnızca yer tutan bir addır ve burada gösterilecek bir sayfa "
                                     "yok.</p><p>Programı kuran kişi, bu sunucunun adını programı derlerken "
                                     "verebilir.</p>");
}

}  // namespace

std::optional<std::string> BuiltInPages::PageAt(const std::string& url) const {
  const auto address = Parse(url);
  if (!address || !Reserved(address->authority)) return std::nullopt;
  // The home host is tested before the lists, so it wins if it is also listed there. Paths compare
  // case-sensitively.
  if (address->authority == Lower(hosts_.home)) {
    if (address->path.empty() || address->path == "/") return StartPage();
    if (address->path == "/ombrivo.htm") return WelcomePage();
    return NoServerPage(address->authority, "ürünün web sitesi için");
  }
  if (Names(hosts_.proxies, address->authority)) return NoServerPage(address->authority, "gizli dolaşma için");
  if (Names(hosts_.searches, address->authority)) return NoServerPage(address->authority, "bu arama servisi için");
  return std::nullopt;
}

// Unlike PageAt, this does not require a reserved name, so real proxy hosts match too, whatever
// the path.
bool BuiltInPages::IsProxyAddress(const std::string& url) const {
  const auto address = Parse(url);
  return address && Names(hosts_.proxies, address->authority);
}

}  // namespace browser
