#include "browser/StuckPage.h"

#include <webkit2/webkit2.h>

#include <cstring>

#include "browser/GObject.h"

namespace browser {

namespace {

// Answers a dialog without showing it: an alert is closed, a confirm
// declined, a prompt left empty; leaving the page is allowed.
void AnswerAtOnce(WebKitScriptDialog* dialog) {
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      webkit_script_dialog_prompt_set_text(dialog, "");
      break;
  }
}

}  // namespace

ScriptDialogs::~ScriptDialogs() {
  if (shown_widget_) g_signal_handler_disconnect(shown_widget_, destroy_handler_);
  if (shown_) webkit_script_dialog_unref(shown_);
}

bool ScriptDialogs::Arrived(WebKitWebView* view, WebKitScriptDialog* dialog) {
  const gint64 now = g_get_monotonic_time();
  if (!refused_) {
    const bool came_back = last_closed_ && now - last_closed_ <= kDialogLoopGapUs;
    repeats_ = came_back ? repeats_ + 1 : 0;
    refused_ = repeats_ >= kDialogLoopRepeats;
  }
  if (refused_) {
    // The engine closes it with these answers as soon as the signal returns.
    AnswerAtOnce(dialog);
    return true;
  }
  CloseShown();
  view_ = view;
  shown_ = webkit_script_dialog_ref(dialog);
  // The engine's own handling puts its widget into the view; run here, it
  // lets the widget be known before anyone can close it.
  WEBKIT_WEB_VIEW_GET_CLASS(view)->script_dialog(view, dialog);
  FindShownWidget();
  return true;
}

void ScriptDialogs::FindShownWidget() {
  if (!shown_ || shown_widget_) return;
  // The engine's dialog is an internal child of the view; its own type is not public.
  gtk_container_forall(
      GTK_CONTAINER(view_),
      [](GtkWidget* child, gpointer self) {
        auto* dialogs = static_cast<ScriptDialogs*>(self);
        if (!dialogs->shown_widget_ && std::strcmp(G_OBJECT_TYPE_NAME(child), "WebKitScriptDialogImpl") == 0)
          dialogs->shown_widget_ = child;
      },
      this);
  if (!shown_widget_) return;
  destroy_handler_ = g_signal_connect_swapped(shown_widget_, "destroy", G_CALLBACK(+[](gpointer self) {
                                                static_cast<ScriptDialogs*>(self)->Closed();
                                              }),
                                              this);
}

void ScriptDialogs::Closed() {
  // The user answered it, or a command ended it.
  g_signal_handler_disconnect(shown_widget_, destroy_handler_);
  shown_widget_ = nullptr;
  if (shown_) webkit_script_dialog_unref(shown_);
  shown_ = nullptr;
  last_closed_ = g_get_monotonic_time();
}

void ScriptDialogs::CloseShown() {
  if (!shown_) return;
  // Answers the page, which goes on...
  webkit_script_dialog_close(shown_);
  // ...and takes the engine's widget off the view, which it leaves there otherwise.
  if (shown_widget_)
    gtk_widget_destroy(shown_widget_);
  else
    Closed();
}

void ScriptDialogs::PageLoaded() {
  refused_ = false;
  repeats_ = 0;
}

struct CommandWatch::Question {
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  Kind kind = Kind::Leaves;
  std::function<void()> instead;
  bool asked = false;
  bool answered = false;
};

CommandWatch::~CommandWatch() { Cancel(); }

void CommandWatch::Cancel() {
  if (!question_) return;
  g_cancellable_cancel(question_->cancellable.get());
  question_.reset();
}

void CommandWatch::Watch(WebKitWebView* view, Kind kind, std::function<void()> instead, bool ask) {
  Cancel();
  auto question = std::make_shared<Question>();
  question->kind = kind;
  question->instead = std::move(instead);
  question_ = question;
  if (!ask) return;
  question->asked = true;
  // Any answer will do, even an error: it shows that the process reads its messages.
  webkit_web_view_evaluate_javascript(
      view, "0", -1, nullptr, nullptr, question->cancellable.get(),
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::weak_ptr<Question>> asked(static_cast<std::weak_ptr<Question>*>(data));
        GError* error = nullptr;
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error))
          g_object_unref(value);
        g_clear_error(&error);  // a page that refuses to run scripts has answered too
        if (auto answered = asked->lock()) answered->answered = true;
      },
      new std::weak_ptr<Question>(question));
}

void CommandWatch::PageCommitted() {
  if (question_ && !question_->asked) Cancel();
}

std::function<void()> CommandWatch::Take(Sign sign) {
  if (!question_ || question_->answered) return {};
  if (sign == Sign::DialogInstead && question_->kind == Kind::Keeps) return {};
  std::function<void()> instead = std::move(question_->instead);
  Cancel();
  return instead;
}

}  // namespace browser
