#pragma once
// Shared test helpers: bounded waits on the main loop, recorded dialogs and
// shell, and a local HTTP server.
#include <glibmm/ustring.h>
#include <gtkmm/widget.h>
#include <libsoup/soup.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/Shell.h"

namespace testing_support {

// Runs the main loop until `done` holds or `timeout` passes; true when it held.
// The bound only ends a wait that failed: it leaves room for a web process
// started on a loaded two-core machine.
bool SpinUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Runs the main loop for `duration`.
void SpinFor(std::chrono::milliseconds duration);
// Runs the main loop until a timer of `interval` started now has ticked
// `ticks` times: by then every timer of that interval or a shorter one that
// is running has ticked too, however loaded the machine. What a check that a
// stopped timer changes nothing waits for, instead of a fixed time.
bool SpinForTicks(std::chrono::milliseconds interval, int ticks = 3);
// Runs the main loop until the widget's window has drawn a frame begun after
// the call: every size change asked for before it is laid out by then. What a
// check of places and sizes after a change waits for.
bool SpinUntilLaidOut(Gtk::Widget& widget);

// A press and a release of `button` at (x, y) of the widget's window, with
// `state`'s modifiers held, handed straight to the widget: a page's view
// takes it as a user's click at that point.
void ClickAt(GtkWidget* widget, int x, int y, guint button = GDK_BUTTON_PRIMARY, guint state = 0);

// The names in the folder `dir`, hidden files included, sorted.
std::vector<std::string> FileNames(const std::string& dir);
// All that the file at `path` holds; empty when it cannot be read.
std::string FileText(const std::string& path);

struct ShownDialog {
  Glib::ustring text;
  Glib::ustring caption;
  fw::MsgButtons buttons;
  fw::MsgIcon icon;
};

// Records every message box and answers Yes/No questions from a queue (No when empty).
class RecordingDialogs : public fw::Dialogs {
 public:
  fw::MsgResult Show(const Glib::ustring& text, const Glib::ustring& caption, fw::MsgButtons buttons,
                     fw::MsgIcon icon) override;
  std::vector<ShownDialog>* shown;
  std::deque<fw::MsgResult>* answers;
  // Runs while the box is "up", as a modal box would let events run.
  std::function<void()> while_shown;
};

class RecordingShell : public fw::Shell {
 public:
  void OpenFolder(const std::string& local_path) override { opened->push_back(local_path); }
  std::vector<std::string>* opened;
};

// Every critical and warning that GLib, GObject, GDK and GTK log while it lives,
// kept instead of printed: such a message is the toolkit refusing an object
// that is no longer one, so a test that expects none catches a use after free
// where it happens, not at a later crash.
class ToolkitComplaints {
 public:
  ToolkitComplaints();
  ~ToolkitComplaints();
  ToolkitComplaints(const ToolkitComplaints&) = delete;
  ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::vector<std::pair<std::string, guint>> handlers_;
  std::vector<std::string> messages_;
};

// Installs the recorders into the current application and keeps what they saw.
struct Recorders {
  Recorders();
  // Puts back what was installed before.
  ~Recorders();
  Recorders(const Recorders&) = delete;
  Recorders& operator=(const Recorders&) = delete;
  std::vector<ShownDialog> dialogs;
  std::deque<fw::MsgResult> answers;
  std::vector<std::string> opened_folders;

 private:
  std::unique_ptr<fw::Dialogs> previous_dialogs_;
  std::unique_ptr<fw::Shell> previous_shell_;
};

// A directory made for one test and removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Points drive C at a fresh temporary directory for the lifetime of the object.
class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  const TempDir& Root() const { return dir_; }

 private:
  TempDir dir_;
  std::string previous_;
};

// Starts `server` listening on 127.0.0.1 at a port the system hands out; returns the port.
// `options` adds SoupServerListenOptions, such as HTTPS.
int ListenLocal(SoupServer* server, int options = 0);

// A libsoup server on 127.0.0.1 at a free port, on the test's own main context.
class TestServer {
 public:
  struct Response {
    int status = 200;
    std::string content_type = "text/html; charset=utf-8";
    std::string body;
  };
  using Handler = std::function<Response(const std::string& path, const std::string& query)>;

  // With a certificate it speaks HTTPS only.
  explicit TestServer(GTlsCertificate* certificate = nullptr);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Serves `body` at `path` (exact path match).
  void Page(const std::string& path, const std::string& body,
            const std::string& content_type = "text/html; charset=utf-8");
  // Answers every path that no page matches.
  void Fallback(Handler handler) { fallback_ = std::move(handler); }
  // Sees every request first and answers it itself when it returns true: to
  // pause, break off or drop the connection.
  using RawHandler = std::function<bool(SoupServerMessage* message, const std::string& path)>;
  void Raw(RawHandler handler) { raw_ = std::move(handler); }

  // Serves `head` at `path` at once, announcing `declared` bytes in all, and
  // holds the rest back until Release; a response never released stalls.
  void Hold(const std::string& path, const std::string& head, std::size_t declared,
            const std::string& content_type = "text/html; charset=utf-8");
  // Sends `rest` to every request of `path` held so far and ends their responses.
  void Release(const std::string& path, const std::string& rest);
  // Serves a body at `path` that never ends: `chunk` again and again, as fast as the client takes it.
  void Endless(const std::string& path, const std::string& chunk,
               const std::string& content_type = "text/html; charset=utf-8");

  // "127.0.0.1:PORT"
  std::string HostPort() const;
  // "http://127.0.0.1:PORT" + path ("https://" with a certificate)
  std::string Url(const std::string& path) const;

  struct Request {
    std::string path;
    std::string query;  // as sent, still encoded; empty when none
    std::string via;    // the Via header a proxy adds; empty for a request sent directly
    std::map<std::string, std::string> headers;  // by name as sent
  };
  const std::vector<Request>& Requests() const { return requests_; }
  int Hits(const std::string& path) const;
  // Requests that came straight from the engine, not through a proxy.
  int DirectHits() const;

 private:
  static void OnRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                        gpointer self);
  static void OnHeldFinished(SoupServerMessage* msg, gpointer self);
  static void OnWroteChunk(SoupServerMessage* msg, gpointer chunk);
  SoupServer* server_ = nullptr;
  int port_ = 0;
  std::map<std::string, Response> pages_;
  struct HeldPage {
    std::string head, content_type;
    std::size_t declared;
  };
  std::map<std::string, HeldPage> held_pages_;
  std::multimap<std::string, SoupServerMessage*> held_;
  std::map<std::string, std::pair<std::string, std::string>> endless_;  // path: chunk, type
  Handler fallback_;
  RawHandler raw_;
  std::string scheme_ = "http";
  std::vector<Request> requests_;
};

}  // namespace testing_support
