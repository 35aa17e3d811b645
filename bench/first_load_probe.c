/* Preloaded into a program under measurement: writes to stderr, as
 * "probe NAME SECONDS" on CLOCK_MONOTONIC, the moments of its start-up that
 * the engine's programs share:
 *   main                 the dynamic loader has handed over (about main);
 *   gtk-init-done        gtk_init has returned;
 *   context-in/-out      the engine's web context is being made (its
 *                        one-time set-up, the theme included);
 *   first-load-html      the first webkit_web_view_load_html (a page
 *                        process started with an empty document);
 *   first-load-uri       the first webkit_web_view_load_uri;
 *   fifth-load-uri       the fifth one;
 *   first-window-shown   the first gdk_window_show: a window on the screen;
 *   main-loop-N          each g_main_loop_run, numbered: the toolkit and the
 *                        engine run short loops of their own during start-up.
 * A profile can be cut at those points.
 *
 *   LD_PRELOAD=first_load_probe.so PROBE_PROGRAM=name program ...
 *
 * Only the process of that name speaks, and its children (the engine's
 * processes) are started without the probe.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int measured;

static void mark(const char* name) {
  if (!measured) return;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  fprintf(stderr, "probe %s %.6f\n", name, t.tv_sec + t.tv_nsec / 1e9);
}

#define REAL(name) static __typeof__(name)* real; \
  if (!real) real = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

__attribute__((constructor)) static void loaded(void) {
  const char* name = getenv("PROBE_PROGRAM");
  measured = name && strcmp(name, program_invocation_short_name) == 0;
  if (!measured) return;
  unsetenv("LD_PRELOAD");
  mark("main");
}

void gtk_init(int* argc, char*** argv) {
  REAL(gtk_init);
  real(argc, argv);
  mark("gtk-init-done");
}

void* webkit_web_context_new_with_website_data_manager(void* manager) {
  REAL(webkit_web_context_new_with_website_data_manager);
  mark("context-in");
  void* context = real(manager);
  mark("context-out");
  return context;
}

void webkit_web_view_load_uri(void* view, const char* uri) {
  static int seen = 0;
  REAL(webkit_web_view_load_uri);
  ++seen;
  if (seen == 1) mark("first-load-uri");
  if (seen == 5) mark("fifth-load-uri");
  real(view, uri);
}

void webkit_web_view_load_html(void* view, const char* html, const char* base) {
  static int seen = 0;
  REAL(webkit_web_view_load_html);
  if (!seen++) mark("first-load-html");
  real(view, html, base);
}

void gdk_window_show(void* window) {
  static int seen = 0;
  REAL(gdk_window_show);
  if (!seen++) mark("first-window-shown");
  real(window);
}

void g_main_loop_run(void* loop) {
  static int seen = 0;
  REAL(g_main_loop_run);
  char name[32];
  snprintf(name, sizeof name, "main-loop-%d", ++seen);
  mark(name);
  real(loop);
}
