#include "browser/ContextMenu.h"

#include <webkit2/webkit2.h>

#include "browser/GObject.h"

namespace browser {
namespace {

// Separators, spelling guesses and the program's own items have no case here, so they reach the
// default and keep their text. An action added to the table is relabelled with no change
// elsewhere.
const char* TurkishLabel(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK: return "Bağlantıyı Aç";
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW: return "Yeni Pencerede Aç";
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK: return "Bağlantıyı İndir";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD: return "Bağlantı Adresini Kopyala";
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW: return "Resmi Yeni Pencerede Aç";
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK: return "Resmi Kaydet";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD: return "Resmi Kopyala";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD: return "Resim Adresini Kopyala";
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW: return "Çerçeveyi Yeni Pencerede Aç";
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK: return "Geri";
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD: return "İleri";
    case WEBKIT_CONTEXT_MENU_ACTION_STOP: return "Durdur";
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD: return "Yenile";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY: return "Kopyala";
    case WEBKIT_CONTEXT_MENU_ACTION_CUT: return "Kes";
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE: return "Yapıştır";
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT: return "Düz Metin Olarak Yapıştır";
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE: return "Sil";
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL: return "Tümünü Seç";
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS: return "Giriş Yöntemleri";
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE: return "Unicode Denetim Karakteri Ekle";
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI: return "Emoji Ekle";
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND: return "Öneri Bulunamadı";
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING: return "Yazımı Yok Say";
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING: return "Yazımı Öğren";
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR: return "Dilbilgisini Yok Say";
    case WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU: return "Yazı Tipi";
    case WEBKIT_CONTEXT_MENU_ACTION_BOLD: return "Kalın";
    case WEBKIT_CONTEXT_MENU_ACTION_ITALIC: return "İtalik";
    case WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE: return "Altı Çizili";
    case WEBKIT_CONTEXT_MENU_ACTION_OUTLINE: return "Anahat";
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW: return "Videoyu Yeni Pencerede Aç";
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW: return "Sesi Yeni Pencerede Aç";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD: return "Video Adresini Kopyala";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD: return "Ses Adresini Kopyala";
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK: return "Videoyu İndir";
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK: return "Sesi İndir";
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS: return "Denetimleri Göster";
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP: return "Döngüde Oynat";
    case WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN: return "Tam Ekran";
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY: return "Oynat";
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE: return "Duraklat";
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE: return "Sesi Kapat";
    default: return nullptr;
  }
}

// Items the engine brings without a stock action, known only by their
// English labels: each gets its Turkish label, or is left out where it has
// none. GTK's marks of the Unicode submenu are not among them: a new item
// with their action under another label no longer inserts the mark, and GTK
// names them in Turkish itself where the system has its Turkish texts.
struct EngineLabel {
  const char* english;
  const char* turkish;
};
constexpr EngineLabel kEngineLabels[] = {
    {"Copy Link with Highlight", nullptr},
};

// The engine's label of a custom item, through the only accessor that has it.
const char* CustomLabel(WebKitContextMenuItem* item) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkAction* action = webkit_context_menu_item_get_action(item);
  return action ? gtk_action_get_label(action) : nullptr;
  G_GNUC_END_IGNORE_DEPRECATIONS
}

const EngineLabel* EngineItem(WebKitContextMenuItem* item) {
  if (webkit_context_menu_item_get_stock_action(item) != WEBKIT_CONTEXT_MENU_ACTION_CUSTOM) return nullptr;
  const char* label = CustomLabel(item);
  if (!label) return nullptr;
  for (const EngineLabel& known : kEngineLabels)
    if (g_strcmp0(known.english, label) == 0) return &known;
  return nullptr;
}

// Left out: the developer's inspector; Stop on a page that no longer loads;
// an engine item no Turkish label is known for.
bool LeftOut(WebKitContextMenuItem* item, bool page_loading) {
  switch (webkit_context_menu_item_get_stock_action(item)) {
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT: return true;
    case WEBKIT_CONTEXT_MENU_ACTION_STOP: return !page_loading;
    default: break;
  }
  const EngineLabel* known = EngineItem(item);
  return known && !known->turkish;
}

// The Turkish twin of `item`, or null when the item keeps its label.
WebKitContextMenuItem* Translated(WebKitContextMenuItem* item) {
  // An engine item without a stock action: its own action under a Turkish label.
  if (const EngineLabel* known = EngineItem(item)) {
    GAction* action = webkit_context_menu_item_get_gaction(item);
    return action && known->turkish ? webkit_context_menu_item_new_from_gaction(action, known->turkish, nullptr)
                                    : nullptr;
  }
  const char* label = TurkishLabel(webkit_context_menu_item_get_stock_action(item));
  if (!label) return nullptr;
  WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item);
  if (!submenu) return webkit_context_menu_item_new_from_stock_action_with_label(
      webkit_context_menu_item_get_stock_action(item), label);
  // A submenu belongs to one item: it is taken from the old one first.
  g_object_ref(submenu);
  webkit_context_menu_item_set_submenu(item, nullptr);
  WebKitContextMenuItem* twin = webkit_context_menu_item_new_with_submenu(label, submenu);
  g_object_unref(submenu);
  return twin;
}

// The address a download item of the engine's would fetch; null for other items.
const char* DownloadTarget(WebKitContextMenuAction action, WebKitHitTestResult* hit) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK: return webkit_hit_test_result_get_link_uri(hit);
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK: return webkit_hit_test_result_get_image_uri(hit);
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK: return webkit_hit_test_result_get_media_uri(hit);
    default: return nullptr;
  }
}

bool IsDownload(WebKitContextMenuAction action) {
  return action == WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK ||
         action == WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK ||
         action == WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK ||
         action == WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK;
}

constexpr const char* kAddressKey = "ombrivo-address";

void OnDownloadActivated(GSimpleAction* action, GVariant*, gpointer view) {
  const auto* address = static_cast<const char*>(g_object_get_data(G_OBJECT(action), kAddressKey));
  g_object_unref(webkit_web_view_download_uri(WEBKIT_WEB_VIEW(view), address));
}

// An item that downloads `address` in `view`; it does nothing once the view has gone.
WebKitContextMenuItem* DownloadItem(WebKitWebView* view, const std::string& address, const char* label, int n) {
  // The menu keeps its items' actions by name.
  const std::string name = "ombrivo-download-" + std::to_string(n);
  const GObjectPtr<GSimpleAction> action(g_simple_action_new(name.c_str(), nullptr));
  g_object_set_data_full(G_OBJECT(action.get()), kAddressKey, g_strdup(address.c_str()), g_free);
  g_signal_connect_object(action.get(), "activate", G_CALLBACK(&OnDownloadActivated), view, GConnectFlags(0));
  return webkit_context_menu_item_new_from_gaction(G_ACTION(action.get()), label, nullptr);
}

}  // namespace

void DownloadThrough(WebKitContextMenu* menu, WebKitWebView* view, WebKitHitTestResult* hit,
                     const std::function<std::string(const char*)>& through) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  int position = 0, made = 0;
  for (GList* i = items; i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    if (WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item))
      DownloadThrough(submenu, view, hit, through);
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    if (!IsDownload(action)) {
      ++position;
      continue;
    }
    const std::string address = through(DownloadTarget(action, hit));
    webkit_context_menu_remove(menu, item);
    if (address.empty()) continue;
    webkit_context_menu_insert(menu, DownloadItem(view, address, TurkishLabel(action), made++), position++);
  }
  g_list_free(items);
}

void TranslateContextMenu(WebKitContextMenu* menu, bool page_loading) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  int position = 0;
  for (GList* i = items; i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    if (LeftOut(item, page_loading)) {
      webkit_context_menu_remove(menu, item);
      continue;
    }
    if (WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item))
      TranslateContextMenu(submenu, page_loading);
    if (WebKitContextMenuItem* twin = Translated(item)) {
      webkit_context_menu_remove(menu, item);
      webkit_context_menu_insert(menu, twin, position);
    }
    ++position;
  }
  g_list_free(items);
  // An item left out at the end leaves its separator hanging there.
  GList* last = g_list_last(webkit_context_menu_get_items(menu));
  if (last && webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(last->data)))
    webkit_context_menu_remove(menu, WEBKIT_CONTEXT_MENU_ITEM(last->data));
}

}  // namespace browser
