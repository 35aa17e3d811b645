#pragma once
// What keeps a page from holding its view for good: the script dialog on
// show, dialogs that come back as soon as they are closed, and a page process
// that no longer answers. Every command the user gives a view goes through
// here first, so that it acts within a second whatever the page does.
#include <glib.h>

#include <functional>
#include <memory>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _GtkWidget GtkWidget;

namespace browser {

// Dialogs that come back within this time of the last one closing...
inline constexpr gint64 kDialogLoopGapUs = G_USEC_PER_SEC;
// ...this many times in a row are a loop: the page load gets no more of them.
inline constexpr int kDialogLoopRepeats = 3;
// A page process that has not answered a question by then is stuck.
inline constexpr unsigned kAnswerWithinMs = 500;
// One that is starting, or whose page the window has not yet heard commit,
// gets longer: a page can lock its process before that news arrives.
inline constexpr unsigned kStartingAnswerWithinMs = 5000;

class ScriptDialogs {
 public:
  ScriptDialogs() = default;
  ScriptDialogs(const ScriptDialogs&) = delete;
  ScriptDialogs& operator=(const ScriptDialogs&) = delete;
  ~ScriptDialogs();

  // The engine's script-dialog signal: shows the dialog as the engine does,
  // or answers it at once when the page shows them in a loop.
  bool Arrived(WebKitWebView* view, WebKitScriptDialog* dialog);
  // Ends the dialog on show, as cancelling it would, and takes it off the view.
  void CloseShown();
  // A new page load may show dialogs again.
  void PageLoaded();

 private:
  void FindShownWidget();
  void Closed();

  WebKitWebView* view_ = nullptr;
  WebKitScriptDialog* shown_ = nullptr;  // our reference, while on show
  GtkWidget* shown_widget_ = nullptr;    // the engine's widget for it, inside the view
  gulong destroy_handler_ = 0;
  gint64 last_closed_ = 0;
  int repeats_ = 0;
  bool refused_ = false;
};

// After a command, asks the page process a question; when no answer comes in
// time the process is ended and the command given again to a fresh one.
class CommandWatch {
 public:
  CommandWatch() = default;
  CommandWatch(const CommandWatch&) = delete;
  CommandWatch& operator=(const CommandWatch&) = delete;
  ~CommandWatch();

  void Watch(WebKitWebView* view, unsigned within_ms, std::function<void()> on_no_answer);
  void Cancel();

 private:
  struct Question;
  std::shared_ptr<Question> question_;
};

}  // namespace browser
