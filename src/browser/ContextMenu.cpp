/*
 * Walks a menu the engine has built and swaps its stock items for copies with Turkish labels,
 * editing the menu in place. TranslateContextMenu drives the walk and calls itself for submenus;
 * Translated builds each replacement, with TurkishLabel as its table. Nothing is kept between
 * calls. A null label from the table means the item stays as it is, and that null passes up
 * through Translated to the walk.
 */
#include "browser/ContextMenu.h"

#include <webkit2/webkit2.h>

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

// The Turkish twin of `item`, or null when the item keeps its label.
WebKitContextMenuItem* Translated(WebKitContextMenuItem* item) {
  const char* label = TurkishLabel(webkit_context_menu_item_get_stock_action(item));
  if (!label) return nullptr;
  // An item without a submenu is rebuilt from its stock action, so the engine still carries out
  // the command under the new label.
  WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item);
  if (!submenu) return webkit_context_menu_item_new_from_stock_action_with_label(
      webkit_context_menu_item_get_stock_action(item), label);
  // A submenu belongs to one item: it is taken from the old one first.
  g_object_ref(submenu);
  // The old item lets go of the submenu here, so the reference taken above is what keeps it alive
  // until the twin holds its own. That extra reference is then given back.
  webkit_context_menu_item_set_submenu(item, nullptr);
  WebKitContextMenuItem* twin = webkit_context_menu_item_new_with_submenu(label, submenu);
  g_object_unref(submenu);
  return twin;
}

}  // namespace

void TranslateContextMenu(WebKitContextMenu* menu) {
  // The loop removes and inserts items in the menu, which would change the engine's list under the
  // iteration, so it walks a copy. The copy holds pointers only.
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  int position = 0;
  for (GList* i = items; i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    // The inspector is dropped without advancing the position, because the next item moves into
    // its place. With Back, Inspect, Copy, the twin of Copy goes in at 1, not 2.
    if (webkit_context_menu_item_get_stock_action(item) == WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) {
      webkit_context_menu_remove(menu, item);
      continue;
    }
    // Submenus are done before their parent, while the parent still holds them. This also reaches
    // submenus whose parent keeps its own label.
    if (WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item)) TranslateContextMenu(submenu);
    if (WebKitContextMenuItem* twin = Translated(item)) {
      // The twin already exists when the old item is removed, and it takes the same index, so the
      // order of the menu is unchanged.
      webkit_context_menu_remove(menu, item);
      webkit_context_menu_insert(menu, twin, position);
    }
    ++position;
  }
  // Frees the list nodes alone; the items belong to the menu.
  g_list_free(items);
  // An inspector item that stood last leaves its separator hanging at the end.
  GList* last = g_list_last(webkit_context_menu_get_items(menu));
  // The list is read afresh, since the copy could name removed items. A menu left empty gives null
  // here.
  if (last && webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(last->data)))
    webkit_context_menu_remove(menu, WEBKIT_CONTEXT_MENU_ITEM(last->data));
}

}  // namespace browser
