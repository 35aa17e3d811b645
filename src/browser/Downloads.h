#pragma once
// Files the engine will not show (an attachment, an archive): the user is
// asked, by name, whether to keep one in the download folder; it is written
// under a temporary name there, put in place when complete under a name that
// clashes with nothing, and the user hears how it ended. Meanwhile the
// windows can watch it arrive and stop it.
#include <cstddef>
#include <string>
#include <vector>

#include "browser/DownloadList.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitDownload WebKitDownload;
typedef struct _GError GError;

namespace browser {

class Downloads : public DownloadList {
 public:
  explicit Downloads(WebKitWebContext* context);
  ~Downloads() override;
  Downloads(const Downloads&) = delete;
  Downloads& operator=(const Downloads&) = delete;

  // The user's download folder, or the home folder when there is none.
  static std::string DefaultFolder();
  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }

  // The name a file from a server is kept under: one plain name component,
  // never a path, never a name that hides the file or points elsewhere.
  static std::string PlainName(const std::string& suggested);
  // The most bytes a name kept in `folder` may have: the file system's limit
  // less the room FreePath's " (n)" takes.
  static std::size_t NameRoom(const std::string& folder);
  // `name` in at most `limit` bytes: its extension stays, and no character is
  // cut in half.
  static std::string FitName(const std::string& name, std::size_t limit);
  // `folder`/`name`, or the same with " (1)", " (2)" ... before the
  // extension when that name is taken.
  static std::string FreePath(const std::string& folder, const std::string& name);

  std::vector<DownloadProgress> Running() const override;
  void Cancel(int id) override;

 private:
  struct Job;
  static void OnStarted(WebKitWebContext*, WebKitDownload* download, void* self) noexcept;
  static int OnDecideDestination(WebKitDownload* download, const char* suggested, void* job) noexcept;
  static void OnReceived(WebKitDownload* download, unsigned long long length, void* job) noexcept;
  static void OnFailed(WebKitDownload* download, GError* error, void* job) noexcept;
  static void OnFinished(WebKitDownload* download, void* job) noexcept;
  // Moves the complete file to a free name; the path, or empty with errno set.
  static std::string PutInPlace(const Job& job);
  void Changed();

  WebKitWebContext* context_;
  std::string folder_;
  // Every download from its start to the end of its engine object.
  std::vector<Job*> jobs_;
  int next_id_ = 1;
};

}  // namespace browser
