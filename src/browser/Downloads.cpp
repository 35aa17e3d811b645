#include "browser/Downloads.h"

#include <glib/gstdio.h>
#include <glibmm/miscutils.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "browser/Confinement.h"
#include "browser/ErrorPages.h"
#include "browser/WebBrowser.h"
#include "framework/Dialogs.h"
#include "framework/Dispatch.h"
#include "framework/Files.h"

namespace browser {

namespace {

constexpr const char* kCaption = "Dosya İndirme";
// Room for FreePath's " (n)" up to n = 9999.
constexpr std::size_t kCopyMarkRoom = 7;
// What a POSIX file system takes at least, when it does not say.
constexpr long kUsualNameMax = 255;
constexpr gint64 kShowEveryUs = 100 * 1000;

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
  Job(Downloads* owner, WebKitDownload* download) : owner(owner), download(download), id(owner->next_id_++) {
    owner->jobs_.push_back(this);
  }
  ~Job() {
    if (owner) std::erase(owner->jobs_, this);
  }
  Downloads* owner;
  WebKitDownload* download;  // the job goes with it
  int id;
  std::string name;       // as it will be kept
  std::string temporary;  // where the engine writes, until complete
  std::uint64_t received = 0, total = 0;
  gint64 shown_at = 0;    // when the windows last heard of its progress
  bool refused = false;   // by the user, or as a confined page's
  bool cancelled = false;
  bool ended = false;
};

Downloads::Downloads(WebKitWebContext* context) : context_(context), folder_(DefaultFolder()) {
  g_signal_connect(context_, "download-started", G_CALLBACK(&Downloads::OnStarted), this);
}

Downloads::~Downloads() {
  g_signal_handlers_disconnect_by_data(context_, this);
  for (Job* job : jobs_) {
    g_signal_handlers_disconnect_by_data(job->download, job);
    job->owner = nullptr;
  }
}

std::vector<DownloadProgress> Downloads::Running() const {
  std::vector<DownloadProgress> running;
  for (const Job* job : jobs_)
    if (!job->temporary.empty() && !job->ended) running.push_back({job->id, job->name, job->received, job->total});
  return running;
}

void Downloads::Cancel(int id) {
  for (Job* job : jobs_)
    if (job->id == id && !job->ended) {
      job->cancelled = true;
      webkit_download_cancel(job->download);
      return;
    }
}

void Downloads::Changed() {
  if (OnChange) OnChange();
}

std::string Downloads::DefaultFolder() {
  std::string folder = Glib::get_user_special_dir(Glib::USER_DIRECTORY_DOWNLOAD);
  return folder.empty() ? Glib::get_home_dir() : folder;
}

std::string Downloads::PlainName(const std::string& suggested) {
  // A server's bytes are not always UTF-8; each stray byte becomes U+FFFD.
  std::unique_ptr<char, decltype(&g_free)> valid(g_utf8_make_valid(suggested.c_str(), -1), &g_free);
  std::string name = fw::PlainFileName(valid.get()).raw();
  // Dots alone name a folder, and a leading dot hides the file.
  const auto first = name.find_first_not_of(". ");
  name = first == std::string::npos ? "" : name.substr(first);
  return name.empty() ? "indirilen dosya" : name;
}

std::size_t Downloads::NameRoom(const std::string& folder) {
  long most = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (most <= 0) most = kUsualNameMax;
  return static_cast<std::size_t>(std::max<long>(most - static_cast<long>(kCopyMarkRoom), 1));
}

std::string Downloads::FitName(const std::string& name, std::size_t limit) {
  if (name.size() <= limit) return name;
  const auto dot = name.rfind('.');
  std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  // An extension that leaves no room for the rest of the name is not kept whole.
  if (extension.size() > limit / 2) extension.clear();
  const std::string stem = extension.empty() ? name : name.substr(0, dot);
  const std::size_t room = limit - extension.size();
  // The stem is longer than its room: cut it after the last character that fits whole.
  std::size_t cut = 0;
  for (const char* c = stem.c_str(); *c; c = g_utf8_next_char(c)) {
    const auto after = static_cast<std::size_t>(g_utf8_next_char(c) - stem.c_str());
    if (after > room) break;
    cut = after;
  }
  return stem.substr(0, cut) + extension;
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
  auto* job = new Job(static_cast<Downloads*>(self), download);
  // The job goes with the download, whichever way it ends.
  g_object_set_data_full(G_OBJECT(download), "ombrivo-download", job,
                         [](gpointer data) { delete static_cast<Job*>(data); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(&Downloads::OnDecideDestination), job);
  g_signal_connect(download, "received-data", G_CALLBACK(&Downloads::OnReceived), job);
  g_signal_connect(download, "failed", G_CALLBACK(&Downloads::OnFailed), job);
  g_signal_connect(download, "finished", G_CALLBACK(&Downloads::OnFinished), job);
  // A confined page's files come through its proxy, as its pages do. Its
  // menus and navigations keep to that before any request; what still comes
  // from elsewhere has been asked for by now, but is neither asked about
  // nor kept.
  const std::string origin = OriginKept(webkit_download_get_web_view(download));
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  if (origin.empty() || ConfinementRules::Allows(origin, uri)) return;
  job->refused = true;
  webkit_download_cancel(download);
  fw::Dispatch([&] {
    fw::MessageBox("“" + std::string(uri ? uri : "") +
                       "” gizli dolaşmada sunucunun dışından indirilemez; dosya indirilmedi.",
                   kCaption, fw::MsgButtons::Ok, fw::MsgIcon::Error);
  });
}

void Downloads::OnReceived(WebKitDownload* download, unsigned long long, void* data) noexcept {
  auto& job = *static_cast<Job*>(data);
  job.received = webkit_download_get_received_data_length(download);
  WebKitURIResponse* response = webkit_download_get_response(download);
  job.total = response ? webkit_uri_response_get_content_length(response) : 0;
  // The windows need no more than a few pictures a second, however fast the bytes come.
  const gint64 now = g_get_monotonic_time();
  if (now - job.shown_at < kShowEveryUs || !job.owner) return;
  job.shown_at = now;
  fw::Dispatch([&] { job.owner->Changed(); });
}

int Downloads::OnDecideDestination(WebKitDownload* download, const char* suggested, void* data) noexcept {
  auto& job = *static_cast<Job*>(data);
  fw::Dispatch([&] {
    const std::string& folder = job.owner->folder_;
    // Shortened before the question, so that the name asked about is the one kept.
    job.name = FitName(PlainName(suggested ? suggested : ""), NameRoom(folder));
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
    if (fd < 0) throw Error("“" + folder + "” klasörüne yazılamıyor. " + fw::WriteFailureReason(errno));
    close(fd);
    job.temporary = pattern;
    webkit_download_set_allow_overwrite(download, TRUE);
    std::unique_ptr<char, decltype(&g_free)> uri(g_filename_to_uri(job.temporary.c_str(), nullptr, nullptr),
                                                 &g_free);
    webkit_download_set_destination(download, uri.get());
    job.owner->Changed();
  });
  // Without a destination the engine ends the download.
  if (job.temporary.empty() && !job.refused) webkit_download_cancel(download);
  return TRUE;
}

void Downloads::OnFailed(WebKitDownload*, GError* error, void* data) noexcept {
  auto& job = *static_cast<Job*>(data);
  job.ended = true;
  if (!job.temporary.empty()) g_unlink(job.temporary.c_str());
  if (job.owner) fw::Dispatch([&] { job.owner->Changed(); });
  if (job.refused || job.cancelled || job.name.empty()) return;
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
  if (job.ended || job.temporary.empty() || !job.owner) return;
  job.ended = true;
  fw::Dispatch([&] { job.owner->Changed(); });
  fw::Dispatch([&] {
    const std::string path = PutInPlace(job);
    if (path.empty()) {
      const std::string reason = fw::WriteFailureReason(errno);
      g_unlink(job.temporary.c_str());
      throw Error("“" + job.name + "” dosyası kaydedilemedi. " + reason);
    }
    fw::MessageBox("“" + job.name + "” dosyası indirildi: " + path, kCaption, fw::MsgButtons::Ok, fw::MsgIcon::None);
  });
}

}  // namespace browser
