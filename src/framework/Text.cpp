/*
 * Lower-cases addresses and converts numbers for the windows, cutting the raw UTF-8 only at ASCII
 * marks so that no character is split.
 */
#include "framework/Text.h"

#include <glib.h>

#include <charconv>
#include <string>

namespace fw {

Glib::ustring LowerCase(const Glib::ustring& text) {
  Glib::ustring out;
  out.reserve(text.bytes());
  for (gunichar c : text) out.push_back(g_unichar_tolower(c));
  return out;
}

Glib::ustring LowerSchemeAndHost(const Glib::ustring& text) {
  const std::string& s = text.raw();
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
