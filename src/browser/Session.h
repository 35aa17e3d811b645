#pragma once
// What every view of the program shares: one web context that keeps nothing
// on disk, one settings object, the rules of confined views, the pages the
// program serves itself and the downloads.
#include <memory>
#include <string>

#include "browser/BuiltInPages.h"
#include "browser/GObject.h"

namespace browser {

class ConfinementRules;
class Downloads;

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
  // Fields and text areas of pages are checked against the Turkish dictionary
  // from now on. Loading it takes the user-interface thread a while (165 ms on
  // two cores), so it waits until the start's pages have loaded.
  void CheckSpelling();
  browser::Downloads& Downloads() { return *downloads_; }

 private:
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitSettings> settings_;
  std::unique_ptr<ConfinementRules> confinement_;
  BuiltInPages pages_;
  std::unique_ptr<browser::Downloads> downloads_;
  bool checks_spelling_ = false;
};

}  // namespace browser
