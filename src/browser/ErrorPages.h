#pragma once
// The pages the program shows itself when a page cannot be shown: Turkish,
// titled, naming the address and the reason. The engine's own are English
// and untitled, which left the tab captions and the window title empty.
#include <glib.h>

#include <string>

namespace browser {

// A whole page of ours: `body` is markup already, `title` plain text.
std::string OwnPage(const std::string& title, const std::string& body);
// Text made safe to stand in markup.
std::string Escaped(const std::string& text);

// False for the failures that are no failure to the user: a load that was
// stopped or replaced by another, a response that became a download.
bool IsShownFailure(GQuark domain, int code);
// Why a load failed, in a sentence of Turkish.
std::string FailureReason(GQuark domain, int code);

inline constexpr const char* kErrorTitle = "Sayfa Açılamadı";
// Where the pages of ours stand, whatever address they are shown at: an
// origin of the program's own, so that no site's script reaches them.
inline constexpr const char* kOwnPagesBase = "ombrivo://sayfa/";
inline constexpr const char* kCertificateTitle = "Güvenli Bağlantı Kurulamadı";
inline constexpr const char* kStoppedTitle = "Sayfa Durdu";

// The page for a load of `url` that failed for `reason`.
std::string ErrorPage(const std::string& url, const std::string& reason);
// The page for a site whose certificate is not trusted: it offers no way round.
std::string CertificatePage(const std::string& url);
// What shows in place of the page at `url` when its page process ended: the
// program ended it because it stopped responding, or it ended by itself (a
// crash, a kill, the memory limit). Markup of a label, titled kStoppedTitle.
std::string StoppedNotice(const std::string& url, bool unresponsive);
// The page for a load through a hidden-browsing server that could not be reached.
std::string ProxyErrorPage(const std::string& url);

}  // namespace browser
