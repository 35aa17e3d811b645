#pragma once
// What keeps a page from holding its view for good: the script dialog on
// show, dialogs that come back as soon as they are closed, and a page process
// that no longer answers. Every command the user gives a view goes through
// here first, so that it acts whatever the page does. A process is ended
// only on the user's command and the engine's own verdict, never on a timer
// of ours: a page that is busy for a while but answers keeps its process.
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

// A command the user gave a view, until its page process shows that it reads
// its messages: it answers a question asked after the command, or, where no
// question could be asked, a page commits. Meanwhile the engine may judge the process unresponsive,
// or the page may show a dialog instead of taking the command: the command is
// then the user's word to end the process.
class CommandWatch {
 public:
  // A command that leaves the page (a load) or keeps it (Stop). A page that
  // goes on with its dialogs after Stop is doing what it was doing.
  enum class Kind { Leaves, Keeps };
  // What the engine or the page told.
  enum class Sign { Unresponsive, DialogInstead };

  CommandWatch() = default;
  CommandWatch(const CommandWatch&) = delete;
  CommandWatch& operator=(const CommandWatch&) = delete;
  ~CommandWatch();

  // `instead` is what the command does once its process has to be ended.
  // Without `ask`, no question goes to the page (a view that shows no page
  // yet), and the command waits for a commit.
  void Watch(WebKitWebView* view, Kind kind, std::function<void()> instead, bool ask);
  void Cancel();
  // A page has committed. The news may be of the load before the command:
  // only a command that could ask no question takes it for an answer.
  void PageCommitted();
  // What the command still unanswered does on `sign`, taken from the watch;
  // empty when there is none, or when the sign does not end it.
  std::function<void()> Take(Sign sign);

 private:
  struct Question;
  std::shared_ptr<Question> question_;
};

}  // namespace browser
