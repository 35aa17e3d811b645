#pragma once
// Files named by paths of the system ("C:\Ombrivo\x.html"), mapped by MapPath.
#include <giomm/file.h>
#include <giomm/fileoutputstream.h>
#include <glibmm/ustring.h>

#include <cstddef>
#include <string>

namespace fw {

// A text as one plain file-name component: each character a file name may
// not hold (codes 0 to 31, \ / : * ? " < > |) becomes kFileNameReplacement.
inline constexpr char kFileNameReplacement = '_';
Glib::ustring PlainFileName(const Glib::ustring& text);

// Why the file system refused a write, in a sentence of Turkish: `error` is
// an errno value.
std::string WriteFailureReason(int error);

enum class FileMode {
  // Written beside its name and put in the place of whatever stands there,
  // a symbolic link included, only by Commit: a failed write leaves the
  // earlier file as it was.
  Create,
};

// A file being written, thrown away when the object goes without Commit,
// also when a write failed.
class FileStream {
 public:
  FileStream(const Glib::ustring& path, FileMode mode);
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Writes everything or raises fw::Error.
  void Write(const void* data, std::size_t size);
  // Puts what was written in the file's place; raises fw::Error when that fails.
  void Commit();

 private:
  void Discard() noexcept;
  [[noreturn]] void Raise(const char* what, const Glib::Error& error) const;

  Glib::ustring path_;
  Glib::RefPtr<Gio::File> file_;
  Glib::RefPtr<Gio::FileOutputStream> stream_;
  // Gio writes a file that did not exist in its place at once.
  bool existed_ = false;
};

}  // namespace fw
