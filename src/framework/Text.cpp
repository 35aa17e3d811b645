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

int StrToInt(const Glib::ustring& text) {
  const std::string& s = text.raw();
  int value = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  if (s.empty() || ec != std::errc() || end != last)
    throw Error("'" + s + "' geçerli bir tamsayı değil");
  return value;
}

Glib::ustring IntToStr(int value) { return std::to_string(value); }

}  // namespace fw
