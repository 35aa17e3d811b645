#pragma once
// Printing a page through the engine's print dialog.
typedef struct _WebKitWebView WebKitWebView;

namespace browser {

// Opens the print dialog over the window that holds `view` and, when the user
// prints, prints the page on show. Returns once the dialog is answered; the
// printing itself goes on after.
void RunPrintDialog(WebKitWebView* view);

}  // namespace browser
