#include "framework/Text.h"

#include <glib.h>

#include <charconv>
#include <cstring>
#include <string>

namespace fw {

Glib::ustring LowerCase(const Glib::ustring& text) {
  Glib::ustring out;
  out.reserve(text.bytes());
  for (gunichar c : text) out.push_back(g_unichar_tolower(c));
  return out;
}

namespace {

// Where the address's own text begins in "data:,Hi", "mailto:Ali@x" or
// "javascript:f()": a scheme with no "//" after it names no host. A host with
// a port ("site.test:8080/Yol") is no such scheme. npos when there is none.
std::size_t AfterSchemeWithoutHost(const std::string& s) {
  const std::size_t colon = s.find(':');
  if (colon == std::string::npos || colon == 0 || !g_ascii_isalpha(s[0])) return std::string::npos;
  for (std::size_t i = 1; i < colon; ++i)
    if (!g_ascii_isalnum(s[i]) && s[i] != '+' && s[i] != '-' && s[i] != '.') return std::string::npos;
  if (s.compare(colon + 1, 2, "//") == 0) return std::string::npos;
  const std::size_t digits_end = s.find_first_not_of("0123456789", colon + 1);
  if (digits_end == std::string::npos || std::strchr("/?#", s[digits_end])) return std::string::npos;
  return colon + 1;
}

}  // namespace

Glib::ustring LowerSchemeAndHost(const Glib::ustring& text) {
  const std::string& s = text.raw();
  if (const std::size_t own = AfterSchemeWithoutHost(s); own != std::string::npos)
    return LowerCase(Glib::ustring(s.substr(0, own))) + Glib::ustring(s.substr(own));
  const std::size_t scheme_end = s.find("://");
  const std::size_t first_end = s.find_first_of("/?#");
  // A "://" after the path has begun is part of the path ("site/go?to=http://x").
  const bool has_scheme = scheme_end != std::string::npos && first_end == scheme_end + 1;
  std::size_t host_end = has_scheme ? s.find_first_of("/?#", scheme_end + 3) : first_end;
  if (host_end == std::string::npos) host_end = s.size();
  return LowerCase(Glib::ustring(s.substr(0, host_end))) + Glib::ustring(s.substr(host_end));
}

int StrToInt(const Glib::ustring& text) {
  const std::string& s = text.raw();
  int value = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars takes a leading minus but no plus, so a plus is stepped over first.
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  // "12a" leaves end short of last, and a number too big for int sets ec.
  if (s.empty() || ec != std::errc() || end != last)
    throw Error("'" + s + "' geçerli bir tamsayı değil");
  return value;
}

Glib::ustring IntToStr(int value) { return std::to_string(value); }

}  // namespace fw
