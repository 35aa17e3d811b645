#include "framework/Files.h"

#include <giomm/cancellable.h>
#include <gio/gio.h>
#include <glib/gstdio.h>

#include <cerrno>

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

std::string WriteFailureReason(int error) {
  switch (g_io_error_from_errno(error)) {
    case G_IO_ERROR_NO_SPACE: return "Diskte yer kalmadı.";
    case G_IO_ERROR_FILENAME_TOO_LONG: return "Dosyanın adı bu klasör için çok uzun.";
    case G_IO_ERROR_PERMISSION_DENIED: return "Bu klasöre yazma izni yok.";
    case G_IO_ERROR_READ_ONLY: return "Klasör yalnızca okunabilen bir yerde.";
    case G_IO_ERROR_NOT_FOUND: return "Klasör bulunamadı.";
    case G_IO_ERROR_NOT_DIRECTORY: return "Klasörün yolunda klasör olmayan bir dosya var.";
    case G_IO_ERROR_TOO_MANY_OPEN_FILES: return "Açık dosya sayısı sınırda.";
    case G_IO_ERROR_INVALID_FILENAME: return "Dosyanın adı bu klasörde kullanılamıyor.";
    default: break;
  }
  // EDQUOT has no GIO code of its own.
  if (error == EDQUOT) return "Disk kotası doldu.";
  return "Dosya sistemi yazmayı reddetti (hata " + std::to_string(error) + ").";
}

FileStream::FileStream(const Glib::ustring& path, FileMode)
    : path_(path), file_(Gio::File::create_for_path(MapPath(path))) {
  existed_ = file_->query_file_type(Gio::FILE_QUERY_INFO_NOFOLLOW_SYMLINKS) != Gio::FILE_TYPE_NOT_KNOWN;
  try {
    // Without REPLACE_DESTINATION Gio writes through a symbolic link to
    // wherever it points, out of the save folder.
    stream_ = file_->replace("", false, Gio::FILE_CREATE_REPLACE_DESTINATION);
  } catch (const Glib::Error& error) {
    Raise("oluşturulamıyor", error);
  }
}

FileStream::~FileStream() { Discard(); }

void FileStream::Discard() noexcept {
  if (!stream_) return;
  // Closing with a cancelled operation drops the temporary file and leaves
  // the earlier one; a plain close would have put the partial one in its place.
  auto cancelled = Gio::Cancellable::create();
  cancelled->cancel();
  GError* ignored = nullptr;  // the cancellation itself
  g_output_stream_close(G_OUTPUT_STREAM(stream_->gobj()), cancelled->gobj(), &ignored);
  g_clear_error(&ignored);
  stream_.reset();
  if (!existed_) g_unlink(file_->get_path().c_str());
}

void FileStream::Write(const void* data, std::size_t size) {
  gsize written = 0;
  try {
    stream_->write_all(data, size, written);
  } catch (const Glib::Error& error) {
    Raise("yazılamıyor", error);
  }
}

void FileStream::Commit() {
  try {
    stream_->close();
  } catch (const Glib::Error& error) {
    Discard();
    Raise("kaydedilemiyor", error);
  }
  stream_.reset();
}

void FileStream::Raise(const char* what, const Glib::Error& error) const {
  throw Error("'" + path_.raw() + "' dosyası " + what + ": " + error.what().raw());
}

}  // namespace fw
