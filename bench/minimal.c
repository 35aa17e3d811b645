/* The floor of this stack for the side-by-side benchmark: a window and the
 * engine, nothing else. One URL gives one view; several give one view each,
 * in a notebook, all loading at once.
 *
 *   minimal URL [URL...]
 *
 * The views share one ephemeral context with the web-process sandbox on, as
 * the product's do, so the two pay for the same engine set-up. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) {
    g_printerr("usage: %s URL [URL...]\n", argv[0]);
    return 2;
  }

  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  /* The product's client size, so both engines paint the same area. */
  gtk_window_set_default_size(GTK_WINDOW(window), 1039, 627);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  GtkWidget* notebook = argc > 2 ? gtk_notebook_new() : NULL;
  if (notebook) gtk_container_add(GTK_CONTAINER(window), notebook);
  for (int i = 1; i < argc; ++i) {
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, NULL));
    if (notebook) {
      char label[16];
      g_snprintf(label, sizeof label, "%d", i);
      gtk_notebook_append_page(GTK_NOTEBOOK(notebook), view, gtk_label_new(label));
    } else {
      gtk_container_add(GTK_CONTAINER(window), view);
    }
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[i]);
  }

  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(context);
  return 0;
}
