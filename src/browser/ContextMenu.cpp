#include "browser/ContextMenu.h"

#include <webkit2/webkit2.h>

namespace browser {
namespace {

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

// The Turkish twin of `item`, or null when the item keeps its label.
WebKitContextMenuItem* Translated(WebKitContextMenuItem* item) {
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
  GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
  g_object_set_data_full(G_OBJECT(action), kAddressKey, g_strdup(address.c_str()), g_free);
  g_signal_connect_object(action, "activate", G_CALLBACK(&OnDownloadActivated), view, GConnectFlags(0));
  WebKitContextMenuItem* item = webkit_context_menu_item_new_from_gaction(G_ACTION(action), label, nullptr);
  g_object_unref(action);
  return item;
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

void TranslateContextMenu(WebKitContextMenu* menu) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  int position = 0;
  for (GList* i = items; i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    if (webkit_context_menu_item_get_stock_action(item) == WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) {
      webkit_context_menu_remove(menu, item);
      continue;
    }
    if (WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item)) TranslateContextMenu(submenu);
    if (WebKitContextMenuItem* twin = Translated(item)) {
      webkit_context_menu_remove(menu, item);
      webkit_context_menu_insert(menu, twin, position);
    }
    ++position;
  }
  g_list_free(items);
  // An inspector item that stood last leaves its separator hanging at the end.
  GList* last = g_list_last(webkit_context_menu_get_items(menu));
  if (last && webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(last->data)))
    webkit_context_menu_remove(menu, WEBKIT_CONTEXT_MENU_ITEM(last->data));
}

}  // namespace browser
