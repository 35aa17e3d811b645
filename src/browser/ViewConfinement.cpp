/*
 * Switches a view between the session's ordinary settings and the confined ones with a content
 * filter, and answers which addresses it may reach. A non-empty origin is what marks the view as
 * confined.
 */
#include "browser/ViewConfinement.h"

#include <webkit2/webkit2.h>

#include "browser/Confinement.h"
#include "browser/Session.h"
#include "browser/WebBrowser.h"

namespace browser {

void ViewConfinement::Apply(WebKitWebView* view, const Glib::ustring& address) {
  // Raises before anything is changed, so a bad address leaves the earlier confinement in force.
  const std::string origin = OriginOf(address);
  // The rules must be in place before the next load starts.
  WebKitUserContentFilter* filter = session_.Confinement().FilterFor(origin);
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  if (filter_) webkit_user_content_manager_remove_filter(manager, filter_);
  webkit_user_content_manager_add_filter(manager, filter);
  webkit_web_view_set_settings(view, session_.Confinement().Settings());
  filter_ = filter;
  origin_ = origin;
  address_ = address;
  MarkOriginKept(view, origin);
}

void ViewConfinement::Lift(WebKitWebView* view) {
  if (!filter_) return;
  webkit_user_content_manager_remove_filter(webkit_web_view_get_user_content_manager(view), filter_);
  webkit_web_view_set_settings(view, session_.Settings());
  filter_ = nullptr;
  origin_.clear();
  address_.clear();
  MarkOriginKept(view, {});
}

// Unlike Lift, touches no view, since there is none left to take the filter from.
void ViewConfinement::Forget() {
  filter_ = nullptr;
  origin_.clear();
  address_.clear();
}

bool ViewConfinement::Allows(const char* uri) const {
  return origin_.empty() || ConfinementRules::Allows(origin_, uri);
}

std::string ViewConfinement::Through(const char* uri) const {
  if (!uri) return {};
  if (Allows(uri)) return uri;
  if (g_str_has_prefix(uri, "http://")) return address_.raw() + (uri + 7);
  if (g_str_has_prefix(uri, "https://")) return address_.raw() + uri;
  return {};
}

}  // namespace browser
