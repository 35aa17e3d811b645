/*
 * Waits for asynchronous work by iterating GLib's default main context on the test's own thread,
 * and stands in for the parts a test cannot use for real: message boxes, the shell, drive C and
 * web servers. SpinUntil is the base of the waits here, including the one for a script's answer.
 * The servers answer from that same context, so a response moves on only while a test spins the
 * loop. The recorders, the log handlers and the temporary drive install themselves on construction
 * and put the earlier state back on destruction, so nested ones must end in reverse order.
 */
#include "Support.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "Script.h"
#include "framework/Application.h"
#include "framework/Paths.h"

namespace testing_support {

// The condition is tested before the clock, so one that already holds returns true without running
// the loop, even with a zero timeout. The deadline uses the monotonic clock, in microseconds: 30 s
// becomes 30,000 ms * 1000 = 30,000,000.
bool SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const gint64 deadline = g_get_monotonic_time() + timeout.count() * 1000;
  while (!done()) {
    if (g_get_monotonic_time() >= deadline) return false;
    // Wake at least every 10 ms so the deadline is kept even when nothing happens.
    bool fired = false;
    guint wake = g_timeout_add(
        10, [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &fired);
    // Blocks until at least one source is dispatched, which may be the wake timer or something
    // else.
    g_main_context_iteration(nullptr, TRUE);
    // The timer holds a pointer to this pass's `fired`, so it must not outlive the pass. One that
    // fired has already removed itself, and removing it again would make GLib log a critical,
    // which the test program turns into a failure.
    if (!fired) g_source_remove(wake);
  }
  return true;
}

void SpinFor(std::chrono::milliseconds duration) {
  const gint64 deadline = g_get_monotonic_time() + duration.count() * 1000;
  // The extra second makes the condition, not the timeout, end the wait, so the result needs no
  // check.
  SpinUntil([&] { return g_get_monotonic_time() >= deadline; }, duration + std::chrono::seconds(1));
}

bool SpinForTicks(std::chrono::milliseconds interval, int ticks) {
  int ticked = 0;
  sigc::connection timer = Glib::signal_timeout().connect(
      [&] {
        ++ticked;
        return true;
      },
      static_cast<unsigned>(interval.count()));
  // The bound grows with the wait: 3 ticks of 50 ms may take up to 150 ms plus 30 s.
  const bool done = SpinUntil([&] { return ticked >= ticks; }, interval * ticks + std::chrono::seconds(30));
  // The slot refers to the local `ticked`, so it has to go before the function returns, also after
  // a timeout.
  timer.disconnect();
  return done;
}

bool SpinUntilLaidOut(Gtk::Widget& widget) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(widget.gobj());
  // A widget that is not realized has no frame clock, so there is no frame to wait for.
  if (!clock) return false;
  bool drawn = false;
  const gulong handler = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }),
                                                  &drawn);
  // Asking for the phase schedules a frame even when nothing needs redrawing; without it an idle
  // window might never emit "after-paint" and the wait would run to its timeout.
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
  const bool done = SpinUntil([&] { return drawn; });
  g_signal_handler_disconnect(clock, handler);
  return done;
}

// Bypasses the main loop's event dispatch, so grabs do not redirect the click. The widget must be
// realized, since its window goes into the event.
void ClickAt(GtkWidget* widget, int x, int y, guint button, guint state) {
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference to the window, while gtk_widget_get_window only lends one,
    // so each event takes its own.
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->button.button = button;
    event->button.x = x;
    event->button.y = y;
    event->button.state = state;
    event->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, pointer);
    gtk_widget_event(widget, event);
    gdk_event_free(event);
  }
}

// Lists one level only and throws when the folder cannot be read. The iterator's order is
// unspecified, hence the sort.
std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileText(const std::string& path) {
  gchar* contents = nullptr;
  gsize size = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &size, nullptr)) return {};
  const std::unique_ptr<gchar, decltype(&g_free)> owned(contents, &g_free);
  // Built with the size, so zero bytes inside the file are kept.
  return std::string(contents, size);
}

fw::MsgResult RecordingDialogs::Show(const Glib::ustring& text, const Glib::ustring& caption,
                                     fw::MsgButtons buttons, fw::MsgIcon icon) {
  shown->push_back({text, caption, buttons, icon});
  // Runs after the box is recorded and before an answer is picked, so the callback can see this
  // box in `shown` and still queue the answer it will get.
  if (while_shown) while_shown();
  // A box with only an OK button takes nothing from the queue, which leaves the answers for the
  // questions that follow.
  if (buttons == fw::MsgButtons::Ok) return fw::MsgResult::Ok;
  if (answers->empty()) return fw::MsgResult::No;
  fw::MsgResult answer = answers->front();
  answers->pop_front();
  return answer;
}

// The installed recorders write through pointers into this object's own members, so they must not
// stay installed once it is gone; the destructor swaps them out first.
Recorders::Recorders() {
  auto dialogs_recorder = std::make_unique<RecordingDialogs>();
  dialogs_recorder->shown = &dialogs;
  dialogs_recorder->answers = &answers;
  previous_dialogs_ = fw::Application::Current().SetDialogs(std::move(dialogs_recorder));
  auto shell = std::make_unique<RecordingShell>();
  shell->opened = &opened_folders;
  previous_shell_ = fw::Application::Current().SetShell(std::move(shell));
}

Recorders::~Recorders() {
  fw::Application::Current().SetDialogs(std::move(previous_dialogs_));
  fw::Application::Current().SetShell(std::move(previous_shell_));
}

ToolkitComplaints::ToolkitComplaints() {
  const auto keep = [](const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self) {
    static_cast<ToolkitComplaints*>(self)->messages_.push_back(std::string(domain ? domain : "") + ": " + message);
  };
  // Handlers are set per log domain, so messages from other domains are not kept. The ids are
  // stored because removal needs both domain and id.
  for (const char* domain : {"GLib", "GLib-GObject", "GLib-GIO", "Gdk", "Gtk"})
    handlers_.emplace_back(domain, g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                                                     keep, this));
}

ToolkitComplaints::~ToolkitComplaints() {
  for (const auto& [domain, id] : handlers_) g_log_remove_handler(domain.c_str(), id);
}

// A null world name runs the script in the page's default script world, where it sees the page's
// own globals.
std::optional<std::string> ScriptText(WebKitWebView* view, const std::string& script,
                                      std::chrono::milliseconds timeout) {
  struct Answer {
    std::optional<std::string> text;
    bool done = false;
  };
  auto answer = std::make_shared<Answer>();
  // The callback holds the answer alive, for a reply that comes after the wait ended.
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes over the heap-allocated shared_ptr, so it is freed whether the script succeeded or
        // failed. A failure leaves the text unset but still marks the answer done, which ends the
        // wait early.
        std::unique_ptr<std::shared_ptr<Answer>> held(static_cast<std::shared_ptr<Answer>*>(data));
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
          char* text = jsc_value_to_string(value);
          (*held)->text = text;
          g_free(text);
          g_object_unref(value);
        }
        (*held)->done = true;
      },
      new std::shared_ptr<Answer>(answer));
  SpinUntil([&] { return answer->done; }, timeout);
  return answer->text;
}

TempDir::TempDir() {
  GError* error = nullptr;
  char* made = g_dir_make_tmp("ombrivo-test-XXXXXX", &error);
  if (!made) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("temporary directory: " + message);
  }
  path_ = made;
  g_free(made);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// `dir_` is declared before `previous_`, so a failure to make the directory throws before the
// drive root is touched.
TempDrive::TempDrive() : previous_(fw::DriveRoot()) { fw::SetDriveRoot(dir_.Path()); }
// The body runs before `dir_` is destroyed, so the root is put back before its directory
// disappears.
TempDrive::~TempDrive() { fw::SetDriveRoot(previous_); }

int ListenLocal(SoupServer* server, int options) {
  GError* error = nullptr;
  // Port 0 lets the system choose a free port, which is then read back from the server's address
  // list. IPv4 only leaves a single address there.
  if (!soup_server_listen_local(server, 0, static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_IPV4_ONLY | options),
                                &error)) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("test server: " + message);
  }
  GSList* uris = soup_server_get_uris(server);
  const int port = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  return port;
}

TestServer::TestServer(GTlsCertificate* certificate) {
  server_ = SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, "tls-certificate", certificate, nullptr));
  // A null path registers the handler for every path; `this` is its data, so the object must stay
  // where it is.
  soup_server_add_handler(server_, nullptr, &TestServer::OnRequest, this, nullptr);
  if (certificate) scheme_ = "https";
  port_ = ListenLocal(server_, certificate ? SOUP_SERVER_LISTEN_HTTPS : 0);
}

TestServer::~TestServer() {
  // Responses never released still own a reference each. Their handlers go first, so that no
  // "finished" signal reaches this object during or after teardown.
  for (auto& [path, msg] : held_) {
    g_signal_handlers_disconnect_by_func(msg, reinterpret_cast<gpointer>(&TestServer::OnHeldFinished), this);
    g_object_unref(msg);
  }
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

void TestServer::Page(const std::string& path, const std::string& body, const std::string& content_type) {
  pages_[path] = Response{200, content_type, body};
}

void TestServer::Hold(const std::string& path, const std::string& head, std::size_t declared,
                      const std::string& content_type) {
  held_pages_[path] = HeldPage{head, content_type, declared};
}

// Affects only requests that have already arrived, and does nothing when there are none; later
// ones are held again. `rest` should fill the announced length: with 100 declared and a head of 40
// bytes, it is 60 bytes.
void TestServer::Release(const std::string& path, const std::string& rest) {
  auto [first, last] = held_.equal_range(path);
  for (auto it = first; it != last; ++it) {
    // Otherwise OnHeldFinished could erase the entry and drop its reference a second time once the
    // response ends.
    g_signal_handlers_disconnect_by_func(it->second, reinterpret_cast<gpointer>(&TestServer::OnHeldFinished), this);
    SoupMessageBody* body = soup_server_message_get_response_body(it->second);
    soup_message_body_append(body, SOUP_MEMORY_COPY, rest.data(), rest.size());
    soup_message_body_complete(body);
    soup_server_message_unpause(it->second);
    g_object_unref(it->second);
  }
  held_.erase(first, last);
}

void TestServer::OnHeldFinished(SoupServerMessage* msg, gpointer data) {
  // The client went away: there is nothing left to release to.
  auto& held = static_cast<TestServer*>(data)->held_;
  for (auto it = held.begin(); it != held.end(); ++it)
    if (it->second == msg) {
      g_object_unref(msg);
      // Erasing invalidates the iterator, so the loop must end here.
      held.erase(it);
      return;
    }
}

void TestServer::Endless(const std::string& path, const std::string& chunk, const std::string& content_type) {
  endless_[path] = {chunk, content_type};
}

void TestServer::OnWroteChunk(SoupServerMessage* msg, gpointer chunk) {
  // The next piece goes in as soon as the last one is on its way: the body never ends.
  const auto* text = static_cast<const std::string*>(chunk);
  soup_message_body_append(soup_server_message_get_response_body(msg), SOUP_MEMORY_COPY, text->data(),
                           text->size());
  soup_server_message_unpause(msg);
}

std::string TestServer::HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
std::string TestServer::Url(const std::string& path) const { return scheme_ + "://" + HostPort() + path; }

// Compares the path still encoded and without its query: a request for "/a%20b?x=1" counts for
// "/a%20b", not for "/a b".
int TestServer::Hits(const std::string& path) const {
  int n = 0;
  for (const auto& r : requests_)
    if (r.path == path) ++n;
  return n;
}

int TestServer::DirectHits() const {
  int n = 0;
  for (const auto& r : requests_)
    if (r.via.empty()) ++n;
  return n;
}

void TestServer::OnRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                           gpointer data) {
  auto* self = static_cast<TestServer*>(data);
  GUri* uri = soup_server_message_get_uri(msg);
  // The raw path, as the client sent it (still percent-encoded).
  const char* raw_path = g_uri_get_path(uri);
  const char* query = g_uri_get_query(uri);
  const char* via = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Via");
  Request request{raw_path ? raw_path : path, query ? query : "", via ? via : "", {}};
  // A header sent twice under the same name keeps only its last value.
  soup_message_headers_foreach(
      soup_server_message_get_request_headers(msg),
      [](const char* name, const char* value, gpointer headers) {
        (*static_cast<std::map<std::string, std::string>*>(headers))[name] = value;
      },
      &request.headers);
  // Recorded before any answer is chosen, so raw, held and 404 requests count too. After that the
  // order is raw handler, Hold, Endless, Page, Fallback, 404.
  self->requests_.push_back(request);
  if (self->raw_ && self->raw_(msg, request.path)) return;
  if (auto held = self->held_pages_.find(request.path); held != self->held_pages_.end()) {
    soup_server_message_set_status(msg, 200, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_set_content_type(headers, held->second.content_type.c_str(), nullptr);
    soup_message_headers_set_content_length(headers, static_cast<goffset>(held->second.declared));
    soup_message_body_append(soup_server_message_get_response_body(msg), SOUP_MEMORY_COPY,
                             held->second.head.data(), held->second.head.size());
    // The extra reference keeps the message alive until Release, the client's leaving or the
    // server's destruction drops it. The body is not marked complete, so the response stays open
    // after the head.
    self->held_.emplace(request.path, SOUP_SERVER_MESSAGE(g_object_ref(msg)));
    g_signal_connect(msg, "finished", G_CALLBACK(&TestServer::OnHeldFinished), self);
    return;
  }
  if (auto endless = self->endless_.find(request.path); endless != self->endless_.end()) {
    soup_server_message_set_status(msg, 200, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_set_content_type(headers, endless->second.second.c_str(), nullptr);
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    SoupMessageBody* body = soup_server_message_get_response_body(msg);
    // Pieces are discarded once written; otherwise the endless body would pile up in memory.
    soup_message_body_set_accumulate(body, FALSE);
    // Points at the string inside the map. Map nodes do not move, so adding other paths leaves it
    // valid, and calling Endless again for this path changes the chunk of a running response.
    g_signal_connect(msg, "wrote-chunk", G_CALLBACK(&TestServer::OnWroteChunk), &endless->second.first);
    soup_message_body_append(body, SOUP_MEMORY_COPY, endless->second.first.data(), endless->second.first.size());
    return;
  }
  Response response;
  auto it = self->pages_.find(request.path);
  if (it != self->pages_.end()) {
    response = it->second;
  } else if (self->fallback_) {
    response = self->fallback_(request.path, request.query);
  } else {
    response = Response{404, "text/html", "<html><head><title>404</title></head></html>"};
  }
  soup_server_message_set_status(msg, response.status, nullptr);
  soup_server_message_set_response(msg, response.content_type.c_str(), SOUP_MEMORY_COPY,
                                   response.body.data(), response.body.size());
}

}  // namespace testing_support
