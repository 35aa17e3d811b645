#pragma once
// What keeps a view's page to one origin: a content rule list that blocks
// every other address, compiled once per origin for the whole session and
// kept in memory, and
// settings that look up no host ahead of a request. Views keep to it through
// their ViewConfinement.
#include <map>
#include <memory>
#include <string>

#include "browser/GObject.h"

namespace browser {

// A rule list is a boxed type of its own, not a GObject.
struct FilterUnref {
  void operator()(WebKitUserContentFilter* filter) const noexcept;
};
using FilterPtr = std::unique_ptr<WebKitUserContentFilter, FilterUnref>;

// Service workers off for every view of the session's `shared` settings: a
// worker's own requests pass by a confined view's rule list, and the engine
// fails when views that share a page process differ in this setting.
void KeepServiceWorkersOff(WebKitSettings* shared);

// The origin a view keeps to, written on the view itself for those who have
// only the view (a download); empty when it is not confined.
std::string OriginKept(WebKitWebView* view);
// What ViewConfinement writes there; an empty `origin` takes it away.
void MarkOriginKept(WebKitWebView* view, const std::string& origin);

class ConfinementRules {
 public:
  // `shared` is the settings object of the session's other views.
  explicit ConfinementRules(WebKitSettings* shared);
  ~ConfinementRules();
  ConfinementRules(const ConfinementRules&) = delete;
  ConfinementRules& operator=(const ConfinementRules&) = delete;

  // Starts compiling the rule list of `origin`, unless it is there or on its
  // way, and returns at once: a later FilterFor need not wait.
  void Prepare(const std::string& origin);
  // The rule list that lets through only addresses that begin with `origin`
  // (as OriginOf writes it). Compiled at the first request for an origin,
  // which waits for the engine's answer; raises browser::Error when it fails.
  WebKitUserContentFilter* FilterFor(const std::string& origin);
  struct Pending;
  // A copy of the shared settings with DNS prefetching and preconnecting off.
  WebKitSettings* Settings() const { return settings_.get(); }

  // Whether a page confined to `origin` may navigate to `uri`: addresses of
  // the origin, and those that stay on this machine (about:, data:, blob:).
  static bool Allows(const std::string& origin, const char* uri);

 private:
  GObjectPtr<WebKitSettings> settings_;
  std::map<std::string, FilterPtr> filters_;
  std::map<std::string, std::shared_ptr<Pending>> pending_;
};

}  // namespace browser
