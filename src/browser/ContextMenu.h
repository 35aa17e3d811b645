#pragma once
// The engine's context menus in Turkish, whatever the desktop's language:
// the search window tells its users to choose "Yeni Pencerede Aç" there.
typedef struct _WebKitContextMenu WebKitContextMenu;

namespace browser {

// Relabels the engine's own items, keeping their actions, and leaves out the
// developer's inspector, the engine's items that have no Turkish label, and
// Stop unless the page is still loading. Items of the program's own and
// spelling guesses keep their labels.
void TranslateContextMenu(WebKitContextMenu* menu, bool page_loading);

}  // namespace browser
