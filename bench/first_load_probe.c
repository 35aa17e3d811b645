/* Preloaded into a program under measurement: writes to stderr the
 * CLOCK_MONOTONIC times at which the dynamic loader handed over (about the
 * start of main), the program first called webkit_web_view_load_uri, it
 * called it the fifth time, and its first window went on the screen
 * (gdk_window_show), so a profile can be cut at those points.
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

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static int measured;

__attribute__((constructor)) static void loaded(void) {
  const char* name = getenv("PROBE_PROGRAM");
  measured = name && strcmp(name, program_invocation_short_name) == 0;
  if (!measured) return;
  unsetenv("LD_PRELOAD");
  fprintf(stderr, "probe main %.6f\n", now());
}

void webkit_web_view_load_uri(void* view, const char* uri) {
  static int seen = 0;
  static void (*real)(void*, const char*) = NULL;
  ++seen;
  if (measured && seen == 1) fprintf(stderr, "probe first-load-uri %.6f %s\n", now(), uri);
  if (measured && seen == 5) fprintf(stderr, "probe fifth-load-uri %.6f %s\n", now(), uri);
  if (!real) real = (void (*)(void*, const char*))dlsym(RTLD_NEXT, "webkit_web_view_load_uri");
  real(view, uri);
}

void gdk_window_show(void* window) {
  static int seen = 0;
  static void (*real)(void*) = NULL;
  if (measured && !seen++) fprintf(stderr, "probe first-window-shown %.6f\n", now());
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "gdk_window_show");
  real(window);
}
