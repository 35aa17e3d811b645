#include "browser/WebKitDocument.h"

#include <giomm/cancellable.h>
#include <webkit2/webkit2.h>

#include <cstring>

#include "browser/PageLoad.h"
#include "framework/Wait.h"

namespace browser {

namespace {

// Save's results: the interface reads anything negative as failure.
constexpr std::int32_t kSaved = 0;
constexpr std::int32_t kNoData = -1;
constexpr std::int32_t kTimedOut = -2;
constexpr std::int32_t kBusy = -3;
constexpr std::int32_t kNotThePage = -4;

// A page's bytes come from the web process and the network; a hung one must
// not hang the window that saves. Waiting for the end of the load counts too.
constexpr unsigned kSaveTimeLimitMs = 10000;

bool IsHtml(WebKitWebResource* resource) {
  WebKitURIResponse* response = webkit_web_resource_get_response(resource);
  const char* mime = response ? webkit_uri_response_get_mime_type(response) : nullptr;
  return mime && (std::strcmp(mime, "text/html") == 0 || std::strcmp(mime, "application/xhtml+xml") == 0);
}

// What the engine's answer to a request for the page's bytes fills in. Shared
// with the callback, which may still arrive after the wait has given up.
struct PendingData {
  bool done = false;
  std::unique_ptr<guchar, decltype(&g_free)> bytes{nullptr, &g_free};
  gsize size = 0;
};

void OnDataReady(GObject* resource, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<PendingData>> keep(static_cast<std::shared_ptr<PendingData>*>(data));
  PendingData& pending = **keep;
  GError* error = nullptr;
  pending.bytes.reset(
      webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(resource), result, &pending.size, &error));
  if (error) {
    g_debug("page data: %s", error->message);
    g_error_free(error);
  }
  pending.done = true;
}

}  // namespace

WebKitDocument::WebKitDocument(std::shared_ptr<PageLoad> load, WebKitWebResource* resource)
    : load_(std::move(load)), resource_(resource ? WEBKIT_WEB_RESOURCE(g_object_ref(resource)) : nullptr) {}

PersistStreamInit& WebKitDocument::QueryPersistStreamInit() {
  // The save window writes markup; an image or a text file has none.
  if (resource_ && !IsHtml(resource_.get())) throw Error("Belge bu arabirimi desteklemiyor");
  return *this;
}

std::int32_t WebKitDocument::Save(Stream& stream, bool) {
  // The wait below runs the main loop, where a timer may ask for another save.
  static bool saving = false;
  if (saving) return kBusy;
  saving = true;
  struct Reset {
    ~Reset() { saving = false; }
  } reset;

  const gint64 deadline = g_get_monotonic_time() + gint64{kSaveTimeLimitMs} * 1000;
  // A page still arriving is written once all of it is there, if it comes in time.
  if (!load_->WaitForEnd(deadline)) return kTimedOut;
  // Neither a page whose load failed, nor an error page in its place, nor a
  // later page than the one asked for is this document.
  if (!resource_ || load_->LastLoadFailed() || load_->Document() != resource_.get()) return kNotThePage;

  auto pending = std::make_shared<PendingData>();
  auto cancellable = Gio::Cancellable::create();
  webkit_web_resource_get_data(resource_.get(), cancellable->gobj(), &OnDataReady,
                               new std::shared_ptr<PendingData>(pending));
  if (!fw::WaitUntil([&] { return pending->done; }, deadline)) {
    cancellable->cancel();
    return kTimedOut;
  }
  if (!pending->bytes) return kNoData;
  stream.Write(pending->bytes.get(), pending->size);
  return kSaved;
}

}  // namespace browser
