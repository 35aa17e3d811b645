/*
 * Builds the markup shown where a page could not be, and picks the Turkish sentence that says why.
 * OwnPage is the shell that ErrorPage and CertificatePage fill, and ProxyErrorPage is an ErrorPage
 * with a fixed reason. FailureReason turns an error's domain and code into plain text fit for
 * ErrorPage's `reason`; the download messages use it too. Addresses and reasons are escaped at the
 * point where they enter markup, so callers pass them plain. StoppedNotice stands apart: it
 * returns a label's Pango markup, not a page.
 */
#include "browser/ErrorPages.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace browser {

// The result is copied into the returned string before the GLib buffer is freed. Escape a text
// once only: a second pass would show the reader the entities themselves.
std::string Escaped(const std::string& text) {
  std::unique_ptr<char, decltype(&g_free)> escaped(g_markup_escape_text(text.c_str(), -1), &g_free);
  return escaped.get();
}

// `body` goes in as it stands, so whoever builds it must have escaped every outside text in it;
// `title` is escaped here, for the caption and again for the heading.
std::string OwnPage(const std::string& title, const std::string& body) {
  // The page follows the desktop's light or dark choice, as the windows round it do.
  return "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\">"
         "<meta name=\"color-scheme\" content=\"light dark\"><title>" +
         Escaped(title) +
         "</title><style>"
         ":root { color-scheme: light dark; }"
         "body { font-family: sans-serif; margin: 3em auto; max-width: 42em; padding: 0 1em;"
         " line-height: 1.5; background: Canvas; color: CanvasText; }"
         "h1 { font-size: 1.6em; font-weight: normal; }"
         ".address { font-family: monospace; overflow-wrap: anywhere; }"
         "</style></head><body><h1>" +
         Escaped(title) + "</h1>" + body + "</body></html>";
}

// Codes are unique only within their domain, so both are compared. A pair not listed counts as a
// failure to show.
bool IsShownFailure(GQuark domain, int code) {
  if (domain == WEBKIT_NETWORK_ERROR && code == WEBKIT_NETWORK_ERROR_CANCELLED) return false;
  if (domain == WEBKIT_POLICY_ERROR && code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)
    return false;
  if (domain == WEBKIT_PLUGIN_ERROR && code == WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD) return false;
  // Downloads reports its own failures in a message box, so the whole domain is left out here.
  if (domain == WEBKIT_DOWNLOAD_ERROR) return false;
  return true;
}

std::string FailureReason(GQuark domain, int code) {
  if (domain == G_RESOLVER_ERROR)
    return "Sunucu bulunamadı. Adresin doğru yazıldığından ve İnternet bağlantınızın çalıştığından emin olun.";
  if (domain == G_IO_ERROR) {
    switch (code) {
      case G_IO_ERROR_CONNECTION_REFUSED: return "Sunucu bağlantıyı reddetti.";
      case G_IO_ERROR_PARTIAL_INPUT:
      case G_IO_ERROR_CONNECTION_CLOSED: return "Sunucuyla bağlantı beklenmedik biçimde kesildi.";
      case G_IO_ERROR_TIMED_OUT: return "Sunucu zamanında yanıt vermedi (zaman aşımı).";
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return "Sunucuya ağ üzerinden ulaşılamıyor.";
      case G_IO_ERROR_PROXY_FAILED:
      case G_IO_ERROR_PROXY_NOT_ALLOWED: return "Ağ vekil sunucusuna ulaşılamadı.";
      // This leaves only the switch: no later test matches G_IO_ERROR, so an unlisted code ends at
      // the general sentence on the last line.
      default: break;
    }
  }
  if (domain == G_TLS_ERROR) return "Siteyle güvenli bağlantı kurulamadı.";
  if (domain == WEBKIT_NETWORK_ERROR && code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)
    return "Bu adres türü tanınmıyor.";
  if (domain == WEBKIT_NETWORK_ERROR && code == WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST)
    return "Dosya bulunamadı.";
  // The port test must stay above the next one, which takes every other code of the policy domain.
  if (domain == WEBKIT_POLICY_ERROR && code == WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT)
    return "Tarayıcı bu bağlantı noktasına (port) bağlanmaya izin vermiyor.";
  if (domain == WEBKIT_POLICY_ERROR) return "Bu adres gösterilemiyor.";
  return "Sayfa yüklenirken bir hata oluştu.";
}

namespace {

std::string AddressLine(const std::string& url) {
  return "<p><span class=\"address\">" + Escaped(url) + "</span> adresindeki sayfa açılamadı.</p>";
}

}  // namespace

std::string ErrorPage(const std::string& url, const std::string& reason) {
  return OwnPage(kErrorTitle, AddressLine(url) + "<p>" + Escaped(reason) +
                                  "</p><p>Adresi denetleyip “Sayfayı Yenile” düğmesiyle yeniden "
                                  "deneyebilirsiniz.</p>");
}

std::string CertificatePage(const std::string& url) {
  return OwnPage(kCertificateTitle,
                 AddressLine(url) +
                     "<p>Sitenin güvenlik sertifikasına güvenilmiyor. Bağlandığınız sunucunun bu site "
                     "olduğu doğrulanamadı; bu yüzden sayfa gösterilmedi.</p>"
                     "<p>Bu sayfaya girmenin güvenli bir yolu yok. Adresi doğru yazdığınızdan emin olun "
                     "ya da siteye daha sonra yeniden girmeyi deneyin.</p>");
}

std::string StoppedNotice(const std::string& url, bool unresponsive) {
  // The brackets round the choice are needed: + binds tighter than ?:, so without them the joined
  // text would become the condition.
  return std::string("<span size=\"x-large\">") + kStoppedTitle + "</span>\n\n<tt>" + Escaped(url) + "</tt>" +
         (unresponsive ? " adresindeki sayfa yanıt vermediği için kapatıldı."
                       : " adresindeki sayfa durdu: sayfayı çalıştıran işlem sona erdi.") +
         "\n\nSayfayı yenileyerek yeniden açabilir ya da başka bir adrese gidebilirsiniz.";
}

std::string ProxyErrorPage(const std::string& url) {
  return ErrorPage(url,
                   "Gizli dolaşma sunucusuna (proxy) ulaşılamadı. Başka bir ülkenin sunucusunu seçip "
                   "yeniden deneyin ya da “Açık Dolaş” ile girin.");
}

}  // namespace browser
