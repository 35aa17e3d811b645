#pragma once
// The engine's context menus in Turkish, whatever the desktop's language:
// the search window tells its users to choose "Yeni Pencerede Aç" there.
#include <functional>
#include <string>

typedef struct _WebKitContextMenu WebKitContextMenu;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitHitTestResult WebKitHitTestResult;

namespace browser {

// Relabels the engine's own items, keeping their actions, and leaves out the
// developer's inspector, the engine's items that have no Turkish label, and
// Stop unless the page is still loading. Items of the program's own and
// spelling guesses keep their labels.
void TranslateContextMenu(WebKitContextMenu* menu, bool page_loading);

// The engine's own download items (link, image, video, audio) fetch straight
// from the address they name. Each becomes an item of the same label that
// downloads `through(address)` in `view` instead, or goes when that is empty.
void DownloadThrough(WebKitContextMenu* menu, WebKitWebView* view, WebKitHitTestResult* hit,
                     const std::function<std::string(const char*)>& through);

}  // namespace browser
