#include "framework/Files.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/Paths.h"
#include "framework/Text.h"

namespace fw {

Glib::ustring PlainFileName(const Glib::ustring& text) {
  Glib::ustring name;
  for (gunichar c : text) {
    const bool refused = c < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' ||
                         c == '"' || c == '<' || c == '>' || c == '|';
    name.push_back(refused ? static_cast<gunichar>(kFileNameReplacement) : c);
  }
  return name;
}

FileStream::FileStream(const Glib::ustring& path, FileMode) : path_(path) {
  const std::string local = MapPath(path);
  fd_ = g_open(local.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw Error("'" + path.raw() + "' dosyası oluşturulamıyor: " + g_strerror(errno));
}

FileStream::~FileStream() {
  if (fd_ >= 0) close(fd_);
}

void FileStream::Write(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw Error("'" + path_.raw() + "' dosyasına yazılamıyor: " + g_strerror(errno));
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace fw
