#pragma once
// How assistive technology and the keyboard reach a page.
typedef struct _WebKitWebView WebKitWebView;

namespace browser {

// Tab or Shift+Tab that brings the focus to the view from outside moves it on
// to the page's first or last element at once. Left to GTK, the view takes
// the focus as a stop of its own, and the page's first link waits for
// another Tab. A switch of tabs by keyboard leaves the focus on the tab. The
// view, to assistive technology the area that holds the page, is named after
// the page's title, or its address while it has none, and is passed over.
void MakePageReachable(WebKitWebView* view);

}  // namespace browser
