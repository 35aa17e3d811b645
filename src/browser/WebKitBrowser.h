#pragma once
// The browser control over WebKitGTK. The engine's headers stay out of here so
// that the windows above this layer cannot come to depend on them.
#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "browser/BuiltInPages.h"
#include "browser/PopupLimit.h"
#include "browser/StuckPage.h"
#include "browser/WebBrowser.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _GParamSpec GParamSpec;
typedef struct _WebKitWebResource WebKitWebResource;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitUserContentFilter WebKitUserContentFilter;
typedef struct _WebKitContextMenu WebKitContextMenu;
typedef struct _WebKitHitTestResult WebKitHitTestResult;
typedef struct _GTlsCertificate GTlsCertificate;
typedef struct _GError GError;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitBackForwardListItem WebKitBackForwardListItem;

namespace browser {

class ConfinementRules;
class Downloads;

// Drops the reference a handle holds on a GObject.
struct GObjectUnref {
  void operator()(void* object) const noexcept;
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// What every view of the program shares: one web context that keeps nothing
// on disk, and one settings object.
class Session {
 public:
  // `sandbox` confines the web processes; it must be decided before the first one starts.
  explicit Session(bool sandbox);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  WebKitWebContext* Context() const { return context_.get(); }
  WebKitSettings* Settings() const { return settings_.get(); }

  // Looks up the host of an address the program is about to load. This also
  // starts the engine's network process now, while the windows are still
  // being built, instead of at the first load.
  void PrefetchHost(const std::string& address);

  // What confined views share; made when the first view is confined.
  ConfinementRules& Confinement();

  // The hosts of the build, for the pages the program serves itself.
  void SetProgramHosts(ProgramHosts hosts) { pages_.SetHosts(std::move(hosts)); }
  const BuiltInPages& Pages() const { return pages_; }
  browser::Downloads& Downloads() { return *downloads_; }

 private:
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitSettings> settings_;
  std::unique_ptr<ConfinementRules> confinement_;
  BuiltInPages pages_;
  std::unique_ptr<browser::Downloads> downloads_;
};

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
  void ConfineTo(const Glib::ustring& address) override;
  void Unconfine() override;
  Glib::ustring Confinement() const override { return confinement_; }

  // The engine's view; null until the first operation or a page's request for a window brings it into being.
  WebKitWebView* View() const { return view_; }

 private:
  WebKitWebView& EnsureView();
  void Adopt(WebKitWebView* view);
  void ConnectViewSignals();
  void StartLoad();
  void StartLoadAfterBlank();
  void LoadWaiting();
  void DropWaitingLoad();

  GtkWidget* OnCreate(WebKitNavigationAction* action);
  // A press of a mouse button or a key in the page; a gboolean result.
  int OnUserPress(GdkEvent* event);
  void UserStartsLoad();
  // Every command the user gives: acts within a second, whatever the page does.
  void Command(const std::function<void()>& act);
  void Restart();
  void GoTo(WebKitBackForwardListItem* item);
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
  void OnProgressChanged(GParamSpec* property);
  // Shows a page of ours at `uri`, a load the engine commits like any other.
  // Like a failed load's page it is no document of a site's: it is never saved.
  void ShowOwnPage(const std::string& html, const std::string& uri);

  Session& session_;
  Gtk::Box box_;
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
  ScriptDialogs dialogs_;
  CommandWatch watch_;
  // A page committed since the page process last started.
  bool page_process_answers_ = false;
  // While confined: the address given, its origin and the rule list on the view.
  Glib::ustring confinement_;
  std::string origin_;
  WebKitUserContentFilter* filter_ = nullptr;
  // The address of a load that waits at the first-load gate, or for the
  // empty start document below to finish.
  std::optional<Glib::ustring> waiting_;
  // The view shows only the empty document that started its page process
  // ahead of its first load; no page of anyone's has run there.
  bool blank_start_ = false;
  // The waiting load starts once that document has finished.
  bool load_after_blank_ = false;
  // The view is a window that a page opened: it shares that page's process.
  bool opened_by_engine_ = false;
  // Kept for a view that comes into being later.
  bool muted_ = false;
};

class WebKitBrowserFactory : public BrowserFactory {
 public:
  explicit WebKitBrowserFactory(Session& session) : session_(session) {}
  std::unique_ptr<WebBrowser> Create() override;

 private:
  Session& session_;
};

}  // namespace browser
