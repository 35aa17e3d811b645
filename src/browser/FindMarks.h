#pragma once
// The marks a search leaves on a page.
typedef struct _WebKitWebView WebKitWebView;

namespace browser {

// The engine shows the current match as the page's selection, drawn in the
// faint grey of an inactive selection while the keyboard is in the find bar,
// beside the yellow of every other match. While a page is searched, its
// selection is drawn in a colour of its own, which stands out from both.
void MarkCurrentMatch(WebKitWebView* view);

// Takes that colour away again, and the selection the search left behind.
void ClearFindMarks(WebKitWebView* view);

}  // namespace browser
