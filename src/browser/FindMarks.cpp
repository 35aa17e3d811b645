/*
 * Gives a view its own selection colour for a search and later removes it together with the
 * selection; a flag on the view makes a repeat of either call do nothing.
 */
#include "browser/FindMarks.h"

#include <webkit2/webkit2.h>

namespace browser {
namespace {

constexpr const char* kMarked = "ombrivo-current-match";

// User level and important, so that no page's own selection style hides it.
WebKitUserStyleSheet* CurrentMatchStyle() {
  // Removal needs the same object that was added, so one sheet serves every view and is kept.
  static WebKitUserStyleSheet* const sheet = webkit_user_style_sheet_new(
      "::selection { background-color: #f57900 !important; color: #000000 !important; }",
      WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  return sheet;
}

}  // namespace

void MarkCurrentMatch(WebKitWebView* view) {
  if (g_object_get_data(G_OBJECT(view), kMarked)) return;
  webkit_user_content_manager_add_style_sheet(webkit_web_view_get_user_content_manager(view), CurrentMatchStyle());
  g_object_set_data(G_OBJECT(view), kMarked, GINT_TO_POINTER(1));
}

void ClearFindMarks(WebKitWebView* view) {
  // Without this check, a clear with no search before it would drop a selection the user made.
  if (!g_object_get_data(G_OBJECT(view), kMarked)) return;
  webkit_user_content_manager_remove_style_sheet(webkit_web_view_get_user_content_manager(view), CurrentMatchStyle());
  g_object_set_data(G_OBJECT(view), kMarked, nullptr);
  webkit_web_view_execute_editing_command(view, "Unselect");
}

}  // namespace browser
