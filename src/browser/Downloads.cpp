#include "browser/Downloads.h"

#include <glib/gstdio.h>
#include <glibmm/miscutils.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <memory>

#include "browser/ErrorPages.h"
#include "browser/WebBrowser.h"
#include "framework/Dialogs.h"
#include "framework/Dispatch.h"
#include "framework/Files.h"

namespace browser {

namespace {

constexpr const char* kCaption = "Dosya İndirme";

bool Exists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_EXISTS); }

std::string FailureText(const GError* error) {
  if (error->domain == WEBKIT_DOWNLOAD_ERROR && error->code == WEBKIT_DOWNLOAD_ERROR_DESTINATION)
    return "Dosya klasöre yazılamadı.";
  if (error->domain == WEBKIT_NETWORK_ERROR || error->domain == WEBKIT_DOWNLOAD_ERROR)
    return "Aktarım yarıda kesildi.";
  return FailureReason(error->domain, error->code);
}

}  // namespace

// What one download needs to know from its question to its end.
struct Downloads::Job {
  Downloads* owner;
  std::string name;       // as it will be kept
  std::string temporary;  // where the engine writes, until complete
  bool refused = false;
  bool failed = false;
};

Downloads::Downloads(WebKitWebContext* context) : context_(context), folder_(DefaultFolder()) {
  g_signal_connect(context_, "download-started", G_CALLBACK(&Downloads::OnStarted), this);
}

Downloads::~Downloads() { g_signal_handlers_disconnect_by_data(context_, this); }

std::string Downloads::DefaultFolder() {
  std::string folder = Glib::get_user_special_dir(Glib::USER_DIRECTORY_DOWNLOAD);
  return folder.empty() ? Glib::get_home_dir() : folder;
}

std::string Downloads::PlainName(const std::string& suggested) {
  std::string name = fw::PlainFileName(suggested).raw();
  // Dots alone name a folder, and a leading dot hides the file.
  const auto first = name.find_first_not_of(". ");
  name = first == std::string::npos ? "" : name.substr(first);
  return name.empty() ? "indirilen dosya" : name;
}

std::string Downloads::FreePath(const std::string& folder, const std::string& name) {
  std::string path = Glib::build_filename(folder, name);
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  for (int n = 1; Exists(path); ++n)
    path = Glib::build_filename(folder, stem + " (" + std::to_string(n) + ")" + extension);
  return path;
}

void Downloads::OnStarted(WebKitWebContext*, WebKitDownload* download, void* self) noexcept {
  auto* job = new Job{static_cast<Downloads*>(self), {}, {}};
  // The job goes with the download, whichever way it ends.
  g_object_set_data_full(G_OBJECT(download), "ombrivo-download", job,
                         [](gpointer data) { delete static_cast<Job*>(data); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(&Downloads::OnDecideDestination), job);
  g_signal_connect(download, "failed", G_CALLBACK(&Downloads::OnFailed), job);
  g_signal_connect(download, "finished", G_CALLBACK(&Downloads::OnFinished), job);
}

int Downloads::OnDecideDestination(WebKitDownload* download, const char* suggested, void* data) noexcept {
  auto& job = *static_cast<Job*>(data);
  fw::Dispatch([&] {
    job.name = PlainName(suggested ? suggested : "");
    const std::string& folder = job.owner->folder_;
    const fw::MsgResult answer =
        fw::MessageBox("“" + job.name + "” dosyası bu pencerede gösterilemiyor. “" + folder +
                           "” klasörüne kaydedilsin mi?",
                       kCaption, fw::MsgButtons::YesNo, fw::MsgIcon::Question);
    if (answer != fw::MsgResult::Yes) {
      job.refused = true;
      webkit_download_cancel(download);
      return;
    }
    // A hidden name of its own in the same folder, so that the move at the end
    // stays on one file system and a half-written file never bears the name.
    std::string pattern = Glib::build_filename(folder, ".ombrivo-XXXXXX.part");
    const int fd = g_mkstemp(pattern.data());
    if (fd < 0) throw Error("'" + folder + "' klasörüne yazılamıyor: " + g_strerror(errno));
    close(fd);
    job.temporary = pattern;
    webkit_download_set_allow_overwrite(download, TRUE);
    std::unique_ptr<char, decltype(&g_free)> uri(g_filename_to_uri(job.temporary.c_str(), nullptr, nullptr),
                                                 &g_free);
    webkit_download_set_destination(download, uri.get());
  });
  // Without a destination the engine ends the download.
  if (job.temporary.empty() && !job.refused) webkit_download_cancel(download);
  return TRUE;
}

void Downloads::OnFailed(WebKitDownload*, GError* error, void* data) noexcept {
  auto& job = *static_cast<Job*>(data);
  job.failed = true;
  if (!job.temporary.empty()) g_unlink(job.temporary.c_str());
  if (job.refused || job.name.empty()) return;
  fw::Dispatch([&] {
    fw::MessageBox("“" + job.name + "” dosyası indirilemedi. " + FailureText(error), kCaption, fw::MsgButtons::Ok,
                   fw::MsgIcon::Error);
  });
}

std::string Downloads::PutInPlace(const Job& job) {
  for (;;) {
    const std::string path = FreePath(job.owner->folder_, job.name);
    // A hard link fails rather than replace a file that took the name meanwhile.
    if (link(job.temporary.c_str(), path.c_str()) == 0) {
      g_unlink(job.temporary.c_str());
      return path;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: the free name is taken as it stands.
    if ((errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) && g_rename(job.temporary.c_str(), path.c_str()) == 0)
      return path;
    return {};
  }
}

void Downloads::OnFinished(WebKitDownload*, void* data) noexcept {
  auto& job = *static_cast<Job*>(data);
  if (job.failed || job.temporary.empty()) return;
  fw::Dispatch([&] {
    const std::string path = PutInPlace(job);
    if (path.empty()) {
      const std::string reason = g_strerror(errno);
      g_unlink(job.temporary.c_str());
      throw Error("“" + job.name + "” dosyası kaydedilemedi: " + reason);
    }
    fw::MessageBox("“" + job.name + "” dosyası indirildi: " + path, kCaption, fw::MsgButtons::Ok, fw::MsgIcon::None);
  });
}

}  // namespace browser
