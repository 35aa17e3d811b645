#pragma once
// A page's markup shown as plain text, from the bytes its main resource
// arrived with: nothing is fetched again.
#include <cstddef>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebResource WebKitWebResource;

namespace browser {

// What the address of a page's source begins with, before the page's own address.
inline constexpr const char* kSourceScheme = "view-source:";

// The bytes as UTF-8 text: in `charset` when the server named one, as UTF-8
// when they are valid UTF-8, otherwise in the Turkish Windows code page.
std::string SourceText(const char* bytes, std::size_t size, const char* charset);

// An HTML document titled `title` that shows `text` as it is, in a fixed-width font.
std::string SourceDocument(const std::string& title, const std::string& text);

// Reads the bytes of `resource` and shows them in `into` as plain text, titled
// `title`, at "view-source:" and `address`. A view that is gone by the time
// the bytes are there is left alone.
void ShowSource(WebKitWebView* into, WebKitWebResource* resource, const std::string& title,
                const std::string& address);

}  // namespace browser
