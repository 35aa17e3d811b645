#pragma once
// What a control knows of the loads of its top-level page: the page on show,
// whether a load is under way, and whether the last one failed. A save reads
// it to write only a whole page that really arrived.
#include <glib.h>

#include <memory>

#include "browser/GObject.h"

namespace browser {

class PageLoad {
 public:
  // The engine asks whether to follow a navigation. Loads that the user or
  // the page started pass here; the error pages the engine, or the program,
  // puts in place of a failed load do not.
  void NavigationDecided() { navigation_decided_ = true; }
  // `load_event` is a WebKitLoadEvent.
  void Changed(WebKitWebView* view, int load_event);
  void Failed(int load_event, const GError* error);
  // A page of the program's own takes the place of the page on show: like a
  // failed load's, it is no document to save.
  void OwnPageShown() { failed_ = true; }
  // The view's is-loading property: true from the moment a load is asked
  // for, before the engine reports it started; false again when it ends or
  // is refused without a word.
  void LoadingChanged(bool loading);

  bool Loading() const { return loading_; }
  bool LastLoadFailed() const { return failed_; }
  // The page of the last load that committed a real resource; null for about:blank.
  WebKitWebResource* Document() const { return document_.get(); }

  // Waits (fw::WaitUntil) until no load is under way or `deadline`
  // (monotonic time) passes; true when the load has ended.
  bool WaitForEnd(gint64 deadline);

 private:
  bool loading_ = false;
  bool failed_ = false;
  bool navigation_decided_ = false;
  // The load under way was asked for by the user or the page, not put in place of a failed one.
  bool real_load_ = false;
  GObjectPtr<WebKitWebResource> document_;
};

}  // namespace browser
