#pragma once
// Text helpers: everything is UTF-8 Glib::ustring end to end.
#include <glibmm/ustring.h>
#include <stdexcept>

namespace fw {

// The framework's own error type; its message is what the default error report shows.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lower case character by character with the simple (one-to-one) mapping, so
// that a host typed in capitals still names the same host: "I" becomes "i" and
// "İ" becomes "i", never "ı" nor "i" followed by a combining dot.
Glib::ustring LowerCase(const Glib::ustring& text);

// An address with its scheme and host in lower case and the rest as written,
// since paths, queries and data are case-sensitive. The host part ends at the
// first "/", "?" or "#" after "://", or at the first of them when there is no
// scheme; with none of them the whole text is the host part. An address with
// a scheme but no "//" ("data:,Hi", "mailto:", "javascript:", "about:") has
// no host: only its scheme is lowered.
Glib::ustring LowerSchemeAndHost(const Glib::ustring& text);

// Glib::ustring's own comparison collates by locale, which is slow and can
// call different texts equal; the windows compare texts character for
// character, case included.
inline bool IdenticalText(const Glib::ustring& a, const Glib::ustring& b) { return a.raw() == b.raw(); }

// Signed decimal conversion of a control's text; raises fw::Error on anything else.
int StrToInt(const Glib::ustring& text);
Glib::ustring IntToStr(int value);

}  // namespace fw
