/*
 * Runs the engine's print dialog for a view and keeps the print operation alive through its own
 * signals.
 */
#include "browser/Print.h"

#include <webkit2/webkit2.h>

namespace browser {

void RunPrintDialog(WebKitWebView* view) {
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // The operation lives until the page has been printed, or has failed to be.
  auto done = +[](WebKitPrintOperation* op, gpointer) { g_object_unref(op); };
  g_signal_connect(operation, "finished", G_CALLBACK(done), nullptr);
  // Only logs: WebKit emits "finished" after "failed" too, and that handler drops the reference.
  g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer) {
                     g_debug("printing: %s", error->message);
                   }),
                   nullptr);
  // A cancelled dialog starts no printing, so no signal would release the operation.
  if (webkit_print_operation_run_dialog(operation, gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr) ==
      WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL)
    g_object_unref(operation);
}

}  // namespace browser
