#pragma once
// Files named by paths of the system ("C:\Ombrivo\x.html"), mapped by MapPath.
#include <glibmm/ustring.h>

#include <cstddef>

namespace fw {

// A text as one plain file-name component: each character a file name may
// not hold (codes 0 to 31, \ / : * ? " < > |) becomes kFileNameReplacement.
inline constexpr char kFileNameReplacement = '_';
Glib::ustring PlainFileName(const Glib::ustring& text);

enum class FileMode {
  // Made, or emptied when it exists; opened for reading and writing.
  Create,
};

// An open file, closed when the object goes, also when a write failed.
class FileStream {
 public:
  FileStream(const Glib::ustring& path, FileMode mode);
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Writes everything or raises fw::Error.
  void Write(const void* data, std::size_t size);

 private:
  Glib::ustring path_;
  int fd_ = -1;
};

}  // namespace fw
