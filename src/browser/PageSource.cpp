/*
 * Turns the bytes held for a page's main resource into an HTML page that displays them as text.
 * ShowSource packs what the result will need into a heap request and starts an asynchronous read;
 * OnSourceData takes the request back, has SourceText decode the bytes and SourceDocument wrap
 * them, then loads the outcome into the target view. With no resource, the same wrapping is loaded
 * at once around an empty text.
 */
#include "browser/PageSource.h"

#include <webkit2/webkit2.h>

#include <memory>

#include "framework/Dispatch.h"

namespace browser {
namespace {

// The charset the server gave with the page, or null.
std::string ResponseCharset(WebKitWebResource* resource) {
  WebKitURIResponse* response = webkit_web_resource_get_response(resource);
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  if (!headers) return {};
  GHashTable* params = nullptr;
  soup_message_headers_get_content_type(headers, &params);
  // The table stays null when the response has no content type, so there is nothing to free here.
  if (!params) return {};
  const char* charset = static_cast<const char*>(g_hash_table_lookup(params, "charset"));
  // Copied before the table is destroyed, because the table owns the string.
  std::string result = charset ? charset : "";
  g_hash_table_destroy(params);
  return result;
}

struct SourceRequest {
  SourceRequest(WebKitWebView* view, std::string t, std::string a, std::string c)
      : title(std::move(t)), address(std::move(a)), charset(std::move(c)) {
    // A weak reference lets the view go away while the read is under way. GLib keeps track of
    // where it lies, so the request stays at one address until its destructor clears it.
    g_weak_ref_init(&into, view);
  }
  ~SourceRequest() { g_weak_ref_clear(&into); }
  GWeakRef into;
  std::string title, address, charset;
};

void OnSourceData(GObject* resource, GAsyncResult* result, gpointer data) {
  // Takes over the request that ShowSource allocated, so every return below frees it.
  std::unique_ptr<SourceRequest> request(static_cast<SourceRequest*>(data));
  gsize size = 0;
  GError* error = nullptr;
  std::unique_ptr<guchar, decltype(&g_free)> bytes(
      webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(resource), result, &size, &error), &g_free);
  // A failed read is only logged: the bytes are then null and the view gets an empty source.
  if (error) {
    g_debug("page source: %s", error->message);
    g_error_free(error);
  }
  // The weak reference yields a strong one or null; holding it keeps the view alive until the load
  // has been asked for.
  std::unique_ptr<GObject, decltype(&g_object_unref)> into(static_cast<GObject*>(g_weak_ref_get(&request->into)),
                                                           &g_object_unref);
  if (!into || gtk_widget_in_destruction(GTK_WIDGET(into.get()))) return;
  fw::Dispatch([&] {
    const std::string text =
        SourceText(reinterpret_cast<const char*>(bytes.get()), bytes ? size : 0, request->charset.c_str());
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(into.get()), SourceDocument(request->title, text).c_str(),
                              (kSourceScheme + request->address).c_str());
  });
}

}  // namespace

std::string SourceText(const char* bytes, std::size_t size, const char* charset) {
  if (!bytes || size == 0) return {};
  const std::string raw(bytes, size);
  // A server's "utf-8" counts as no name, so its bytes are still checked: a lone 0xFE is not valid
  // UTF-8 and is read as Windows-1254, giving "ş".
  const bool named = charset && *charset && g_ascii_strcasecmp(charset, "utf-8") != 0;
  if (!named && g_utf8_validate(raw.data(), static_cast<gssize>(raw.size()), nullptr)) return raw;
  gsize written = 0;
  // Bytes the code page has no character for come out as "?", not as a failure.
  std::unique_ptr<gchar, decltype(&g_free)> text(
      g_convert_with_fallback(raw.data(), static_cast<gssize>(raw.size()), "UTF-8", named ? charset : "WINDOWS-1254",
                              "?", nullptr, &written, nullptr),
      &g_free);
  // The length comes from the conversion, so a zero byte inside the text does not cut it short.
  if (text) return std::string(text.get(), written);
  // A charset the system does not know: what is valid UTF-8 of it, the rest marked.
  std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size())),
                                                  &g_free);
  return valid.get();
}

std::string SourceDocument(const std::string& title, const std::string& text) {
  auto escaped = [](const std::string& s) {
    // Without escaping, the markup would be rendered instead of shown: "<b>" becomes "&lt;b&gt;".
    // It also keeps a title from closing its own element.
    std::unique_ptr<gchar, decltype(&g_free)> e(g_markup_escape_text(s.c_str(), static_cast<gssize>(s.size())),
                                                &g_free);
    return std::string(e.get());
  };
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escaped(title) +
         "</title></head><body style=\"margin:4px\"><pre style=\"white-space:pre-wrap;margin:0\">" + escaped(text) +
         "</pre></body></html>";
}

void ShowSource(WebKitWebView* into, WebKitWebResource* resource, const std::string& title,
                const std::string& address) {
  auto* request = new SourceRequest(into, title, address, resource ? ResponseCharset(resource) : "");
  if (!resource) {
    // Nothing arrived: an empty source.
    webkit_web_view_load_html(into, SourceDocument(title, "").c_str(), (kSourceScheme + address).c_str());
    delete request;
    return;
  }
  // From here the request belongs to the callback, which also runs when the read fails.
  webkit_web_resource_get_data(resource, nullptr, &OnSourceData, request);
}

}  // namespace browser
