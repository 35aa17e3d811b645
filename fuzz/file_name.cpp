// The save window's file name from a page title: every character a file name
// may not hold is replaced, one for one, and nothing else changes.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/Files.h"

namespace {

bool Refused(gunichar c) {
  return c < 32 || (c < 128 && std::strchr("\\/:*?\"<>|", static_cast<int>(c)) != nullptr);
}

[[noreturn]] void Finding(const char* what) {
  fprintf(stderr, "file name: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A title reaches the window as a C string of UTF-8: bytes up to the first
  // NUL, made valid as GLib makes text valid.
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::size_t length = strnlen(bytes, size);
  char* valid = g_utf8_make_valid(bytes, static_cast<gssize>(length));
  const Glib::ustring title(valid);
  g_free(valid);

  const Glib::ustring name = fw::PlainFileName(title);
  if (!g_utf8_validate(name.data(), static_cast<gssize>(name.bytes()), nullptr)) Finding("not valid UTF-8");
  if (name.size() != title.size()) Finding("not as many characters as the title");
  auto in = title.begin();
  for (gunichar c : name) {
    if (c < 32 || c == '/' || c == '\\') Finding("a separator or a control character is left");
    const gunichar was = *in++;
    if (Refused(was) ? c != static_cast<gunichar>(fw::kFileNameReplacement) : c != was)
      Finding("a character is not the title's, nor its replacement");
  }
  return 0;
}
