#include "browser/PageLoad.h"

#include <webkit2/webkit2.h>

#include "framework/Wait.h"

namespace browser {

void PageLoad::Changed(WebKitWebView* view, int load_event) {
  switch (load_event) {
    case WEBKIT_LOAD_STARTED:
      real_load_ = navigation_decided_;
      navigation_decided_ = false;
      break;
    case WEBKIT_LOAD_COMMITTED:
      // An error page shown at the failed address commits too: the load stays failed while it is on show.
      if (!real_load_) break;
      failed_ = false;
      if (WebKitWebResource* resource = webkit_web_view_get_main_resource(view))
        document_.reset(WEBKIT_WEB_RESOURCE(g_object_ref(resource)));
      else
        document_.reset();
      break;
  }
}

void PageLoad::Failed(int load_event, const GError* error) {
  navigation_decided_ = false;
  // A load given up before it committed leaves the page on show as it was.
  const bool cancelled = g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
                         g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
  if (cancelled && load_event != WEBKIT_LOAD_COMMITTED) return;
  failed_ = true;
}

void PageLoad::LoadingChanged(bool loading) { loading_ = loading; }

bool PageLoad::WaitForEnd(gint64 deadline) { return fw::WaitUntil([this] { return !loading_; }, deadline); }

}  // namespace browser
