#include "browser/WebKitBrowser.h"

#include <glibmm/main.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "browser/Confinement.h"
#include "browser/ContextMenu.h"
#include "browser/Downloads.h"
#include "browser/ErrorPages.h"
#include "browser/FindMarks.h"
#include "browser/PageAccess.h"
#include "browser/PageLoad.h"
#include "browser/PageSource.h"
#include "browser/Print.h"
#include "browser/WebKitDocument.h"
#include "framework/Dispatch.h"
#include "framework/Style.h"

namespace browser {

namespace {

// WebKit calls plain C functions: an exception unwinding through its frames
// ends the program, so each handler runs inside fw::Dispatch and WebKit gets
// its default (a zero result) when the handler raised.
template <auto Method>
struct ViewSignal;

template <class R, class... Args, R (WebKitBrowser::*Method)(Args...)>
struct ViewSignal<Method> {
  // The first argument is the object that emits: the view or its find controller.
  static R Handle(gpointer, Args... args, gpointer self) noexcept {
    auto* browser = static_cast<WebKitBrowser*>(self);
    if constexpr (std::is_void_v<R>) {
      fw::Dispatch([&] { (browser->*Method)(args...); });
    } else {
      R result{};
      fw::Dispatch([&] { result = (browser->*Method)(args...); });
      return result;
    }
  }
};

bool AsksForNewWindow(WebKitNavigationAction* action) {
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return false;
  return webkit_navigation_action_get_mouse_button(action) == GDK_BUTTON_MIDDLE ||
         (webkit_navigation_action_get_modifiers(action) & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0;
}

}  // namespace

WebKitBrowser::WebKitBrowser(Session& session)
    : session_(session), box_(Gtk::ORIENTATION_VERTICAL), load_(std::make_shared<PageLoad>()) {
  box_.set_hexpand(true);
  box_.set_vexpand(true);
  box_.pack_start(hint_.Area(), true, true);
}

WebKitBrowser::~WebKitBrowser() {
  ending_.disconnect();
  if (view_) DropView();
}

void WebKitBrowser::DropView() {
  watch_.Cancel();
  dialogs_.CloseShown();
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(view_), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  gtk_widget_destroy(GTK_WIDGET(view_));
  g_object_unref(view_);
  view_ = nullptr;
  load_ = std::make_shared<PageLoad>();
  if (ended_) {
    ended_.reset();
    stopped_->hide();
    hint_.Area().show();
  }
}

WebKitWebView& WebKitBrowser::EnsureView() {
  if (!view_)
    Adopt(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", session_.Context(), "settings",
                                       session_.Settings(), nullptr)));
  return *view_;
}

void WebKitBrowser::Adopt(WebKitWebView* view) {
  view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(view));
  gtk_container_add(GTK_CONTAINER(hint_.Area().gobj()), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
  if (muted_) webkit_web_view_set_is_muted(view_, TRUE);
  MakePageReachable(view_);
  ConnectViewSignals();
}

void WebKitBrowser::ConnectViewSignals() {
  // Everything this control answers in its page.
  g_signal_connect(view_, "create", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnCreate>::Handle), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnUserPress>::Handle), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnUserPress>::Handle), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnLoadChanged>::Handle), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnLoadFailed>::Handle), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnDecidePolicy>::Handle), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnScriptDialog>::Handle), this);
  g_signal_connect(view_, "notify::is-web-process-responsive",
                   G_CALLBACK(&ViewSignal<&WebKitBrowser::OnResponsiveChanged>::Handle), this);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(&ViewSignal<&WebKitBrowser::OnWebProcessTerminated>::Handle), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnLocationChanged>::Handle), this);
  g_signal_connect(view_, "notify::uri", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnLocationChanged>::Handle), this);
  g_signal_connect(view_, "load-failed-with-tls-errors",
                   G_CALLBACK(&ViewSignal<&WebKitBrowser::OnLoadFailedWithTlsErrors>::Handle), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnContextMenu>::Handle), this);
  g_signal_connect(view_, "mouse-target-changed",
                   G_CALLBACK(&ViewSignal<&WebKitBrowser::OnMouseTargetChanged>::Handle), this);
  g_signal_connect(view_, "leave-notify-event", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnPointerLeft>::Handle), this);
  g_signal_connect(view_, "notify::estimated-load-progress",
                   G_CALLBACK(&ViewSignal<&WebKitBrowser::OnProgressChanged>::Handle), this);
  g_signal_connect(view_, "notify::is-loading", G_CALLBACK(&ViewSignal<&WebKitBrowser::OnLoadingChanged>::Handle), this);
  g_signal_connect(webkit_web_view_get_find_controller(view_), "counted-matches",
                   G_CALLBACK(&ViewSignal<&WebKitBrowser::OnCountedMatches>::Handle), this);
}

void WebKitBrowser::OnCountedMatches(unsigned matches) {
  if (OnMatchesCounted) OnMatchesCounted(static_cast<int>(matches));
}

void WebKitBrowser::OnLocationChanged(GParamSpec*) {
  if (OnLocationChange) OnLocationChange();
}

void WebKitBrowser::OnLoadingChanged(GParamSpec* property) {
  load_->LoadingChanged(webkit_web_view_is_loading(view_));
  // A load's end clears the progress shown.
  OnProgressChanged(property);
}

void WebKitBrowser::OnLoadChanged(int load_event) {
  if (start_.StartDocumentEvents()) {
    // The empty start document's own events: no page of anyone's.
    if (load_event == WEBKIT_LOAD_FINISHED) start_.DocumentDone();
    return;
  }
  if (load_event == WEBKIT_LOAD_STARTED || load_event == WEBKIT_LOAD_REDIRECTED) {
    const char* uri = webkit_web_view_get_uri(view_);
    asked_ = uri ? uri : "";
  }
  // A load that failed ends without committing.
  if (load_event == WEBKIT_LOAD_COMMITTED) start_.Committed();
  if (load_event == WEBKIT_LOAD_FINISHED) {
    start_.Ended();
    // A page has loaded, so the user may type into it; not before the others of the start.
    if (start_.StartIsThrough()) session_.CheckSpelling();
  }
  if (load_event == WEBKIT_LOAD_STARTED || load_event == WEBKIT_LOAD_COMMITTED)
    page_arrived_ = load_event == WEBKIT_LOAD_COMMITTED;
  load_->Changed(view_, load_event);
  if (load_event == WEBKIT_LOAD_STARTED && ended_) {
    // A load of its own takes the place of the ended page.
    ended_.reset();
    stopped_->hide();
    hint_.Area().show();
  }
  if (load_event == WEBKIT_LOAD_FINISHED && std::exchange(page_arrived_, false) && OnDocumentComplete)
    OnDocumentComplete();
  if (load_event != WEBKIT_LOAD_COMMITTED) return;
  // The link under the pointer was the last page's.
  hint_.Show("");
  dialogs_.PageLoaded();
  watch_.PageCommitted();
  // The engine refuses a port it holds unsafe without a failure: it commits
  // an empty document in place of the address asked for.
  const std::string asked = std::exchange(asked_, {});
  if (asked.empty() || asked == kStartDocumentAddress) return;
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri || std::strcmp(uri, kStartDocumentAddress) != 0) return;
  // That document took a place in the history, which Back and Forward step over.
  if (WebKitBackForwardListItem* blank =
          webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view_)))
    stand_ins_.emplace_back(WEBKIT_BACK_FORWARD_LIST_ITEM(g_object_ref(blank)));
  ShowOwnPage(ErrorPage(asked, FailureReason(WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT)),
              asked);
}

int WebKitBrowser::OnScriptDialog(WebKitScriptDialog* dialog) {
  // A page that shows a dialog before it takes the user's load holds its
  // process with script: it would show the next one as soon as this one
  // closed. Leaving a page asks no dialog of it but its own before-unload one.
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    if (auto instead = watch_.Take(CommandWatch::Sign::DialogInstead)) {
      instead();
      return TRUE;  // answered by the engine's defaults as the signal returns
    }
  }
  return dialogs_.Arrived(view_, dialog);
}

void WebKitBrowser::OnResponsiveChanged(GParamSpec*) {
  if (webkit_web_view_get_is_web_process_responsive(view_)) return;
  auto instead = watch_.Take(CommandWatch::Sign::Unresponsive);
  if (!instead) return;
  // Out of the engine's own handling of the verdict: a process ended and a
  // load started inside it can leave the load waiting for good.
  ending_.disconnect();
  ending_ = Glib::signal_idle().connect([instead] {
    fw::Dispatch(instead);
    return false;
  });
}

void WebKitBrowser::OnWebProcessTerminated(int reason) {
  start_.DocumentDone();  // the empty document will not finish now
  // The engine leaves the dialog of a process that has gone on the view.
  dialogs_.CloseShown();
  watch_.Cancel();
  // Ended for a command of this view's, which loads what the user asked for.
  if (std::exchange(ending_for_load_, false)) return;
  const char* uri = PageUri();
  if (!uri || start_.Waiting()) return;  // no page of anyone's was on show
  // The program ends a page process only when it no longer answers.
  // A load into the view this soon may wait, in the engine, for the view's
  // next command: the words go into a widget of ours over it instead.
  // The engine forgets the page's address and title once it has told of the end.
  ended_ = EndedPage{uri, webkit_web_view_get_title(view_) ? webkit_web_view_get_title(view_) : ""};
  // Made at the first end, so that a control whose pages never end has only its view.
  if (!stopped_) {
    stopped_ = std::make_unique<Gtk::Label>();
    stopped_->set_line_wrap(true);
    stopped_->set_selectable(true);
    stopped_->set_xalign(0);
    stopped_->set_yalign(0);
    stopped_->set_margin_top(48);
    stopped_->set_margin_start(48);
    stopped_->set_margin_end(48);
    stopped_->set_vexpand(true);
    // The colours of a page, the theme's, light or dark: what the words stand
    // in would otherwise lend them its own, the page area's white on white.
    fw::SetColors(*stopped_, "@theme_base_color", "@theme_text_color");
    box_.pack_end(*stopped_, Gtk::PACK_EXPAND_WIDGET);
  }
  stopped_->set_markup(StoppedNotice(uri, reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API));
  hint_.Area().hide();
  stopped_->show();
}

int WebKitBrowser::OnLoadFailed(int load_event, char* failing_uri, GError* error) {
  if (start_.StartDocumentEvents()) return TRUE;  // the empty start document shows nothing, however it ends
  load_->Failed(load_event, error);
  if (!IsShownFailure(error->domain, error->code)) return FALSE;
  // A reserved host reached by a link or a step in the history: its page, not an error.
  if (auto page = session_.Pages().PageAt(failing_uri)) {
    ShowOwnPage(*page, failing_uri);
    return TRUE;
  }
  ShowOwnPage(session_.Pages().IsProxyAddress(failing_uri)
                  ? ProxyErrorPage(failing_uri)
                  : ErrorPage(failing_uri, FailureReason(error->domain, error->code)),
              failing_uri);
  return TRUE;
}

int WebKitBrowser::OnLoadFailedWithTlsErrors(const char* uri, GTlsCertificate*, unsigned) {
  // No way round an untrusted certificate is offered, on the page or elsewhere.
  ShowOwnPage(CertificatePage(uri), uri);
  return TRUE;
}

void WebKitBrowser::ShowOwnPage(const std::string& html, const std::string& uri) {
  load_->OwnPageShown();
  // The page reads as being at `uri` (the box, the history, Refresh) while
  // its document stands at our own origin.
  webkit_web_view_load_alternate_html(&EnsureView(), html.c_str(), uri.c_str(), kOwnPagesBase);
}

int WebKitBrowser::OnContextMenu(WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit) {
  TranslateContextMenu(menu, webkit_web_view_is_loading(view_));
  // A confined page's files come through its proxy, as its pages do.
  if (!confinement_.Address().empty())
    DownloadThrough(menu, view_, hit, [this](const char* uri) { return confinement_.Through(uri); });
  // The engine opens the menu's new window as if the page had asked for it;
  // it is the user's, whatever the page's share.
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    if (webkit_context_menu_item_get_stock_action(item) != WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW) continue;
    if (GAction* chosen = webkit_context_menu_item_get_gaction(item); G_IS_SIMPLE_ACTION(chosen))
      g_signal_connect_swapped(chosen, "activate", G_CALLBACK(+[](WebKitBrowser* self) noexcept {
                                 self->menu_window_chosen_ = true;
                               }),
                               this);
  }
  return FALSE;
}

void WebKitBrowser::OnProgressChanged(GParamSpec*) {
  if (OnProgressChange) OnProgressChange();
}

double WebKitBrowser::LoadProgress() const {
  if (!view_ || !webkit_web_view_is_loading(view_)) return 0;
  return webkit_web_view_get_estimated_load_progress(view_);
}


// A page the user asks for gets a share of its own; a page that reloads
// itself by script does not.
void WebKitBrowser::UserStartsLoad() { popups_ = FreshPopupShare(); }

int WebKitBrowser::OnUserPress(GdkEvent*) {
  press_unspent_ = true;
  return FALSE;  // the page gets it as before
}

GtkWidget* WebKitBrowser::OnCreate(WebKitNavigationAction* action) {
  // The engine counts every window opened while a click's or a key's handler
  // runs as asked for by the user: the first is, the others are the page's.
  const bool asked_by_user =
      (webkit_navigation_action_is_user_gesture(action) && std::exchange(press_unspent_, false)) ||
      std::exchange(menu_window_chosen_, false);
  // Refused without a word, as a browser's popup blocker does.
  if (!asked_by_user && !popups_->Take()) return nullptr;
  WebKitBrowser* into = OpenWindow(asked_by_user);
  return into ? GTK_WIDGET(into->view_) : nullptr;
}

WebKitBrowser* WebKitBrowser::OpenWindow(bool asked_by_user) {
  WebBrowser* target = nullptr;
  bool cancel = false;
  if (OnNewWindow2) OnNewWindow2(target, cancel);
  auto* into = dynamic_cast<WebKitBrowser*>(target);
  // A control that shows a page already cannot take another one's window.
  if (cancel || !into || into->view_) return nullptr;
  // The related view shares the asking page's web process, which is what keeps
  // the handle that window.open returned connected to the new page.
  into->Adopt(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", view_, "settings",
                                           into->session_.Settings(), nullptr)));
  // A confined page's windows keep to its origin too, from their first load on.
  if (!confinement_.Address().empty()) into->ConfineTo(confinement_.Address());
  if (!asked_by_user) into->popups_ = popups_;
  into->opened_by_engine_ = true;
  return into;
}

void WebKitBrowser::OpenLinkInNewWindow(WebKitURIRequest* request) {
  WebKitBrowser* into = OpenWindow(/*asked_by_user=*/true);
  if (!into) return;
  // Kept for a second try should the page process have to start again.
  std::shared_ptr<WebKitURIRequest> link(WEBKIT_URI_REQUEST(g_object_ref(request)), GObjectUnref());
  into->Command([into, link] { webkit_web_view_load_request(into->view_, link.get()); });
}

void WebKitBrowser::OnMouseTargetChanged(WebKitHitTestResult* hit, unsigned) {
  hint_.Show(webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : "");
}

int WebKitBrowser::OnPointerLeft(GdkEventCrossing*) {
  hint_.Show("");
  return FALSE;
}

int WebKitBrowser::OnDecidePolicy(WebKitPolicyDecision* decision, int decision_type) {
  if (decision_type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return OnResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  if (decision_type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      decision_type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // The rule list keeps a confined page's requests in; this keeps its
  // navigations in, so that a link or script elsewhere shows nothing instead
  // of a blocked page.
  if (!confinement_.Allows(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (decision_type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  // The middle button, or Ctrl or Shift held, asks for the link in a window of
  // its own, where the control has new windows to give.
  if (OnNewWindow2 && AsksForNewWindow(action)) {
    webkit_policy_decision_ignore(decision);
    OpenLinkInNewWindow(webkit_navigation_action_get_request(action));
    return TRUE;
  }
  load_->NavigationDecided();
  if (webkit_navigation_action_is_user_gesture(action)) UserStartsLoad();
  return FALSE;  // decided as the engine would
}

int WebKitBrowser::OnResponse(WebKitResponsePolicyDecision* decision) {
  // What the engine shows, and an attachment, it handles itself.
  if (webkit_response_policy_decision_is_mime_type_supported(decision)) return FALSE;
  // An answer without a body has nothing to keep.
  const guint status = webkit_uri_response_get_status_code(webkit_response_policy_decision_get_response(decision));
  if (status == SOUP_STATUS_NO_CONTENT || status == SOUP_STATUS_RESET_CONTENT || status == SOUP_STATUS_NOT_MODIFIED)
    return FALSE;
  // Left to the engine, a file it cannot show is dropped without a word.
  webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision));
  return TRUE;
}

void WebKitBrowser::ConfineTo(const Glib::ustring& address) { confinement_.Apply(&EnsureView(), address); }

void WebKitBrowser::PrepareConfinement(const Glib::ustring& address) {
  session_.Confinement().Prepare(OriginOf(address));
}

void WebKitBrowser::Unconfine() {
  if (!view_ || confinement_.Address().empty()) return;
  if (opened_by_engine_) {
    // A window that a confined page opened wears that page's rules, whatever
    // its own view is told: only a view of its own is free of them. Its next
    // load starts there, and the opener stays as it was.
    DropView();
    confinement_.Forget();
    opened_by_engine_ = false;
    return;
  }
  confinement_.Lift(view_);
}

void WebKitBrowser::Command(const std::function<void()>& act) {
  Command(act, CommandWatch::Kind::Leaves, [this, act] {
    EndPageProcess(/*for_load=*/true);
    act();
  });
}

void WebKitBrowser::Command(const std::function<void()>& act, CommandWatch::Kind kind,
                            const std::function<void()>& instead) {
  WebKitWebView& view = EnsureView();
  dialogs_.CloseShown();
  // A process the engine has found unresponsive would hold the command for good.
  if (!webkit_web_view_get_is_web_process_responsive(&view)) {
    watch_.Cancel();
    instead();
    return;
  }
  // A view that has shown nothing yet has no page that could hold its
  // process, and a question would leave a script world in the blank document
  // for the engine to collect later. A window the engine opened has its
  // page, though the view may not have heard its address yet.
  const bool has_page = opened_by_engine_ || PageUri() != nullptr;
  act();
  // The engine judges the process once the command has gone to it: about 3 s without an answer.
  watch_.Watch(&view, kind, instead, has_page);
}

void WebKitBrowser::EndPageProcess(bool for_load) {
  // The engine tells of the end before it returns, or at the next load when
  // it is told inside a signal of the process; every view that shared the
  // process hears of it.
  ending_for_load_ = for_load;
  webkit_web_view_terminate_web_process(view_);
  dialogs_.CloseShown();
}

void WebKitBrowser::Navigate(const Glib::ustring& url) {
  UserStartsLoad();
  // The engine refuses an address without a scheme instead of guessing one.
  start_.Ask(AddressToLoad(url));
  if (!start_.Waiting()) return;
  // A waiting load reads as one just asked for: its address, the old title.
  // It does not start its page process either: on a machine of few cores
  // that would take them from the page the user waits for.
  if (OnLocationChange) OnLocationChange();
}

void WebKitBrowser::StartPageProcess() {
  if (webkit_web_view_get_uri(&EnsureView())) return;  // it has one
  // An empty document makes no request and no history entry.
  if (start_.StartDocument()) webkit_web_view_load_html(view_, "", kStartDocumentAddress);
}

void WebKitBrowser::LoadNow(const Glib::ustring& address) {
  if (auto page = session_.Pages().PageAt(address))
    Command([this, html = *page, address = address.raw()] { ShowOwnPage(html, address); });
  else
    Command([this, address = address.raw()] { webkit_web_view_load_uri(view_, address.c_str()); });
}

void WebKitBrowser::DropWaitingLoad() {
  if (start_.Drop() && OnLocationChange) OnLocationChange();
}

WebKitBackForwardListItem* WebKitBrowser::HistoryStep(int direction) {
  WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(&EnsureView());
  for (int n = direction;; n += direction) {
    WebKitBackForwardListItem* item = webkit_back_forward_list_get_nth_item(list, n);
    const bool stand_in = std::any_of(stand_ins_.begin(), stand_ins_.end(),
                                      [&](const auto& blank) { return blank.get() == item; });
    if (!stand_in) return item;
  }
}

void WebKitBrowser::GoBack() {
  WebKitBackForwardListItem* item = HistoryStep(-1);
  // The windows count on the error to know there was nothing to go back to.
  if (!item) throw Error("Geri gidilecek sayfa yok");
  DropWaitingLoad();  // the later request wins, as it does over a load under way
  GoTo(item);
}

void WebKitBrowser::GoForward() {
  WebKitBackForwardListItem* item = HistoryStep(+1);
  if (!item) throw Error("İleri gidilecek sayfa yok");
  DropWaitingLoad();
  GoTo(item);
}

void WebKitBrowser::GoTo(WebKitBackForwardListItem* item) {
  UserStartsLoad();
  // Named, not counted from the current page: given again after a restart, it still means the same page.
  std::shared_ptr<WebKitBackForwardListItem> page(WEBKIT_BACK_FORWARD_LIST_ITEM(g_object_ref(item)), GObjectUnref());
  Command([this, page] { webkit_web_view_go_to_back_forward_list_item(view_, page.get()); });
}

void WebKitBrowser::Refresh() {
  // A page of the program's own is as it was; reloading it would ask the network for a reserved name.
  if (view_ && !webkit_web_view_is_loading(view_) && session_.Pages().PageAt(LocationURL())) return;
  // So is a page's source: it is the bytes that arrived, and the engine has no page at its address.
  if (view_ && !webkit_web_view_is_loading(view_) && g_str_has_prefix(LocationURL().c_str(), kSourceScheme)) return;
  UserStartsLoad();
  Command([this] { webkit_web_view_reload(view_); });
}

void WebKitBrowser::Stop() {
  DropWaitingLoad();
  // The empty start document is no load of anyone's: it finishes by itself,
  // and stopping it before its process is up leaves the view loading.
  if (start_.StartDocumentEvents()) return;
  // Nothing else stops a page whose process the engine has found unresponsive:
  // its page is ended, and ours takes its place.
  Command([this] { webkit_web_view_stop_loading(view_); }, CommandWatch::Kind::Keeps,
          [this] { EndPageProcess(/*for_load=*/false); });
}

// The windows poll these every 10 ms: plain getters, no property machinery.
Glib::ustring WebKitBrowser::LocationName() const {
  if (ended_ && !start_.Waiting()) return ended_->title;
  const char* title = view_ && !ShowsStartDocument() ? webkit_web_view_get_title(view_) : nullptr;
  return title ? title : "";
}

Glib::ustring WebKitBrowser::LocationURL() const {
  if (start_.Waiting()) return *start_.Waiting();
  if (ended_) return ended_->address;
  const char* uri = PageUri();
  return uri ? uri : "";
}

bool WebKitBrowser::ShowsStartDocument() const {
  if (!view_) return false;
  if (start_.StartDocumentEvents()) return true;
  // Until a page commits, the view is back at the start document whenever no load is its own.
  return start_.MayShowStartDocument() && g_strcmp0(webkit_web_view_get_uri(view_), kStartDocumentAddress) == 0;
}

const char* WebKitBrowser::PageUri() const {
  return view_ && !ShowsStartDocument() ? webkit_web_view_get_uri(view_) : nullptr;
}

double WebKitBrowser::ZoomLevel() const { return view_ ? webkit_web_view_get_zoom_level(view_) : 1.0; }

void WebKitBrowser::SetZoomLevel(double level) { webkit_web_view_set_zoom_level(&EnsureView(), level); }

namespace {
constexpr guint32 kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
// Past this many the page stops counting; a find bar has no use for more.
constexpr guint kMaxMatches = 1000;
}  // namespace

void WebKitBrowser::Find(const Glib::ustring& text) {
  WebKitFindController* finder = webkit_web_view_get_find_controller(&EnsureView());
  if (text.empty()) {
    webkit_find_controller_search_finish(finder);
    return;
  }
  webkit_find_controller_count_matches(finder, text.c_str(), kFindOptions, kMaxMatches);
  MarkCurrentMatch(view_);
  webkit_find_controller_search(finder, text.c_str(), kFindOptions, kMaxMatches);
}

void WebKitBrowser::FindNext() {
  WebKitFindController* finder = webkit_web_view_get_find_controller(&EnsureView());
  // The controller repeats the last search only while it has one.
  if (webkit_find_controller_get_search_text(finder)) webkit_find_controller_search_next(finder);
}

void WebKitBrowser::FindPrevious() {
  WebKitFindController* finder = webkit_web_view_get_find_controller(&EnsureView());
  if (webkit_find_controller_get_search_text(finder)) webkit_find_controller_search_previous(finder);
}

void WebKitBrowser::EndFind() {
  if (!view_) return;
  webkit_find_controller_search_finish(webkit_web_view_get_find_controller(view_));
  ClearFindMarks(view_);
}

bool WebKitBrowser::EditingText() const {
  // The engine tells whether the caret is in editable text only by what it
  // offers: pasting is offered exactly there, whatever the clipboard holds.
  return view_ && webkit_editor_state_is_paste_available(webkit_web_view_get_editor_state(view_));
}

void WebKitBrowser::SetMuted(bool muted) {
  muted_ = muted;
  if (view_) webkit_web_view_set_is_muted(view_, muted);
}

void WebKitBrowser::Print() { RunPrintDialog(&EnsureView()); }

void WebKitBrowser::ShowSourceOf(WebBrowser& page) {
  auto& of = dynamic_cast<WebKitBrowser&>(page);
  const Glib::ustring title = of.LocationName().empty() ? of.LocationURL() : of.LocationName();
  ShowSource(&EnsureView(), of.load_->Document(), "Kaynak: " + title.raw(), of.LocationURL().raw());
}

std::unique_ptr<Document> WebKitBrowser::GetDocument() {
  // After a failed load there is a document, the one in its place, and it cannot be saved.
  if (!load_->Document() && !load_->LastLoadFailed()) return nullptr;
  return std::make_unique<WebKitDocument>(load_, load_->Document());
}

DownloadList* WebKitBrowserFactory::Downloads() { return &session_.Downloads(); }

std::unique_ptr<WebBrowser> WebKitBrowserFactory::Create() { return std::make_unique<WebKitBrowser>(session_); }

}  // namespace browser
