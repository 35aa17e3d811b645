// Hidden browsing's address: the proxy entry's prefix with the target after
// it as it stands; and the search term as one query value that decodes back.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Addresses.h"
#include "framework/Text.h"

namespace {

[[noreturn]] void Finding(const char* what) {
  fprintf(stderr, "proxy address: %s\n", what);
  std::abort();
}

// Text as the edit boxes hold it: valid UTF-8 without NUL.
std::string Text(const char* bytes, std::size_t size) {
  char* valid = g_utf8_make_valid(bytes, static_cast<gssize>(strnlen(bytes, size)));
  std::string text(valid);
  g_free(valid);
  return text;
}

bool Unreserved(char c) {
  return g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // First byte: the entry, also outside the table. Then a host, up to a
  // newline, and the target address.
  const int index = static_cast<std::int8_t>(data[0]);
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const std::size_t rest_size = size - 1;
  const char* newline = static_cast<const char*>(std::memchr(rest, '\n', rest_size));
  const std::size_t host_size = newline ? static_cast<std::size_t>(newline - rest) : 0;
  const std::string host = Text(rest, host_size);
  const std::string target = newline ? Text(newline + 1, rest_size - host_size - 1) : Text(rest, rest_size);

  app::Settings settings;
  for (int i = 0; i < 6; ++i) settings.proxy_hosts[i] = host + (host.empty() ? "" : ".") + "p" + std::to_string(i);

  const bool inside = index >= 0 && index < static_cast<int>(app::kProxyTable.size());
  try {
    const std::string url = (app::ProxyPrefix(settings, index) + Glib::ustring(target)).raw();
    if (!inside) Finding("an entry outside the table gave a prefix");
    const std::string prefix = "http://" + settings.proxy_hosts[index] + app::kProxyTable[index].path;
    if (url.compare(0, 7, "http://") != 0) Finding("no http:// in front");
    if (url.compare(0, prefix.size(), prefix) != 0) Finding("not the entry's host and path");
    if (url.size() != prefix.size() + target.size() || url.compare(prefix.size(), std::string::npos, target) != 0)
      Finding("the target is not carried as it stands");
  } catch (const fw::Error&) {
    if (inside) Finding("an entry of the table was refused");
  }

  const std::string term = Text(reinterpret_cast<const char*>(data), size);
  const std::string value = app::QueryValue(term).raw();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (Unreserved(value[i])) continue;
    if (value[i] != '%' || i + 2 >= value.size() || !g_ascii_isxdigit(value[i + 1]) ||
        !g_ascii_isxdigit(value[i + 2]))
      Finding("a character of the value that could end it or start another parameter");
    i += 2;
  }
  char* back = g_uri_unescape_string(value.c_str(), nullptr);
  if (!back || term != back) Finding("the value does not decode to the term");
  g_free(back);
  return 0;
}
