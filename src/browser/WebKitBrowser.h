#pragma once
// The browser control over WebKitGTK. The engine's headers stay out of here so
// that the windows above this layer cannot come to depend on them.
#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/GObject.h"
#include "browser/LinkHint.h"
#include "browser/LoadStart.h"
#include "browser/PopupLimit.h"
#include "browser/Session.h"
#include "browser/StuckPage.h"
#include "browser/ViewConfinement.h"
#include "browser/WebBrowser.h"

namespace browser {

class PageLoad;

class WebKitBrowser : public WebBrowser {
 public:
  explicit WebKitBrowser(Session& session);
  ~WebKitBrowser() override;
  WebKitBrowser(const WebKitBrowser&) = delete;
  WebKitBrowser& operator=(const WebKitBrowser&) = delete;

  Gtk::Widget& Widget() override { return box_; }
  void Navigate(const Glib::ustring& url) override;
  void StartPageProcess() override;
  void GoBack() override;
  void GoForward() override;
  void Refresh() override;
  void Stop() override;
  Glib::ustring LocationName() const override;
  Glib::ustring LocationURL() const override;
  std::unique_ptr<Document> GetDocument() override;
  double LoadProgress() const override;
  double ZoomLevel() const override;
  void SetZoomLevel(double level) override;
  void Find(const Glib::ustring& text) override;
  void FindNext() override;
  void FindPrevious() override;
  void EndFind() override;
  bool EditingText() const override;
  void SetMuted(bool muted) override;
  void Print() override;
  void ShowSourceOf(WebBrowser& page) override;
  void ConfineTo(const Glib::ustring& address) override;
  void Unconfine() override;
  void PrepareConfinement(const Glib::ustring& address) override;
  Glib::ustring Confinement() const override { return confinement_.Address(); }
  void ShareFirstLoad(std::shared_ptr<FirstLoadGate> gate) override { start_.ShareGate(std::move(gate)); }

  // The engine's view; null until the first operation or a page's request for a window brings it into being.
  WebKitWebView* View() const { return view_; }
  // The address of the link under the pointer, over the page.
  const LinkHint& Hint() const { return hint_; }

 private:
  WebKitWebView& EnsureView();
  // Lets the view go, with its page; the next operation makes a fresh one.
  void DropView();
  void Adopt(WebKitWebView* view);
  void ConnectViewSignals();
  // The load the start sequence lets go.
  void LoadNow(const Glib::ustring& address);
  void DropWaitingLoad();
  // The empty start document is no page of anyone's: no read reports it.
  bool ShowsStartDocument() const;
  // The view's address, unless it shows the empty start document.
  const char* PageUri() const;

  GtkWidget* OnCreate(WebKitNavigationAction* action);
  // A press of a mouse button or a key in the page; a gboolean result.
  int OnUserPress(GdkEvent* event);
  // A new window of the program's own for this page, asked for by the user or
  // by the page; null when none is given. Its view shares this page's process.
  WebKitBrowser* OpenWindow(bool asked_by_user);
  // A link the user asked to see in a new window loads in one.
  void OpenLinkInNewWindow(WebKitURIRequest* request);
  // `modifiers` is a GdkModifierType.
  void OnMouseTargetChanged(WebKitHitTestResult* hit, unsigned modifiers);
  int OnPointerLeft(GdkEventCrossing* event);
  void UserStartsLoad();
  // Every command the user gives: acts within a second, whatever the page does.
  void Command(const std::function<void()>& act);
  // `instead` is what the command does when the page process has to be ended.
  void Command(const std::function<void()>& act, CommandWatch::Kind kind, const std::function<void()>& instead);
  // `for_load`: a load of the user's follows, so that no page of ours is to show.
  void EndPageProcess(bool for_load);
  void OnResponsiveChanged(GParamSpec* property);
  void GoTo(WebKitBackForwardListItem* item);
  // The history entry `direction` (-1 back, +1 forward) steps to, past the
  // stand-ins of refused loads; null when there is none.
  WebKitBackForwardListItem* HistoryStep(int direction);
  int OnScriptDialog(WebKitScriptDialog* dialog);
  // `reason` is a WebKitWebProcessTerminationReason.
  void OnWebProcessTerminated(int reason);
  void OnLocationChanged(GParamSpec* property);
  void OnLoadingChanged(GParamSpec* property);
  // `load_event` is a WebKitLoadEvent, an int to the C calling convention.
  void OnLoadChanged(int load_event);
  void OnCountedMatches(unsigned matches);
  // gboolean results, ints to the C calling convention.
  int OnLoadFailed(int load_event, char* failing_uri, GError* error);
  // `decision_type` is a WebKitPolicyDecisionType.
  int OnDecidePolicy(WebKitPolicyDecision* decision, int decision_type);
  // `errors` is a GTlsCertificateFlags.
  int OnLoadFailedWithTlsErrors(const char* uri, GTlsCertificate* certificate, unsigned errors);
  int OnContextMenu(WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult* hit);
  // A response of a load: one the engine cannot show becomes a download.
  int OnResponse(WebKitResponsePolicyDecision* decision);
  void OnProgressChanged(GParamSpec* property);
  // Shows a page of ours at `uri`, a load the engine commits like any other.
  // Like a failed load's page it is no document of a site's: it is never saved.
  void ShowOwnPage(const std::string& html, const std::string& uri);

  Session& session_;
  Gtk::Box box_;
  // Holds the view, with the hovered link's address over its corner.
  LinkHint hint_;
  // What the control shows in place of a page whose process ended, and what
  // it reads meanwhile: that page's, as before its end.
  std::unique_ptr<Gtk::Label> stopped_;
  struct EndedPage {
    std::string address;
    std::string title;
  };
  std::optional<EndedPage> ended_;
  // Owned: the reference taken in Adopt is dropped in the destructor.
  WebKitWebView* view_ = nullptr;
  // The page on show and how its loads went. The engine's own main resource
  // moves to a new load before that load commits, and stays there when the
  // load is stopped or fails. Shared with the documents handed out.
  std::shared_ptr<PageLoad> load_;
  // What the page on show may still open without the user asking.
  PopupShare popups_ = FreshPopupShare();
  // The user has pressed a button or a key in the page since the page last
  // opened a window of the user's asking: one press pays for one window.
  bool press_unspent_ = false;
  // The user chose "Yeni Pencerede Aç" in the page's menu; its window is on its way.
  bool menu_window_chosen_ = false;
  ScriptDialogs dialogs_;
  CommandWatch watch_;
  // The page process is being ended for a load of the user's.
  bool ending_for_load_ = false;
  // The end of an unresponsive page process, due once the engine's verdict has been told.
  sigc::connection ending_;
  // The load under way has committed its page.
  bool page_arrived_ = false;
  ViewConfinement confinement_{session_};
  // The empty start document, the wait at the first-load gate and the load that follows.
  LoadStart start_{[this](const Glib::ustring& address) { LoadNow(address); }};
  // The view is a window that a page opened: it shares that page's process.
  bool opened_by_engine_ = false;
  // Kept for a view that comes into being later.
  bool muted_ = false;
  // The address of the load under way, as the engine started it.
  std::string asked_;
  // The history entries of the empty documents the engine put in place of refused loads.
  std::vector<GObjectPtr<WebKitBackForwardListItem>> stand_ins_;
};

class WebKitBrowserFactory : public BrowserFactory {
 public:
  explicit WebKitBrowserFactory(Session& session) : session_(session) {}
  std::unique_ptr<WebBrowser> Create() override;
  DownloadList* Downloads() override;

 private:
  Session& session_;
};

}  // namespace browser
