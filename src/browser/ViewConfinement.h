#pragma once
// One view's confinement: the origin it keeps to, and the rule list and
// settings of the session's confinement that it wears meanwhile.
#include <glibmm/ustring.h>

#include <string>

#include "browser/GObject.h"

namespace browser {

class Session;

class ViewConfinement {
 public:
  explicit ViewConfinement(Session& session) : session_(session) {}
  ViewConfinement(const ViewConfinement&) = delete;
  ViewConfinement& operator=(const ViewConfinement&) = delete;

  // Keeps `view` to the origin of `address` from its next request on. May
  // wait for the engine to compile the rules; raises when `address` names no host.
  void Apply(WebKitWebView* view, const Glib::ustring& address);
  // Lets `view` go anywhere again.
  void Lift(WebKitWebView* view);
  // The view it was applied to is gone: nothing is confined any more.
  void Forget();

  // The address given to Apply; empty while the view is not confined.
  const Glib::ustring& Address() const { return address_; }
  // Whether the view may navigate to `uri`: anywhere while it is not confined.
  bool Allows(const char* uri) const;
  // The address to fetch `uri` by: `uri` itself where the view may go, else
  // the same through the proxy address given, composed as the Go command
  // does ("http://" dropped); empty when it cannot go through the proxy.
  std::string Through(const char* uri) const;

 private:
  Session& session_;
  Glib::ustring address_;
  std::string origin_;
  // Owned by the session's confinement, which keeps one per origin.
  WebKitUserContentFilter* filter_ = nullptr;
};

}  // namespace browser
