// Test entry: one application object for the whole test program, with the
// dialog and shell recorders installed before any test runs.
#include <glib.h>
#include <gtest/gtest.h>

#include <utility>

#include "Support.h"
#include "framework/Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  fw::Application app;
  app.SetTitle("Ombrivo");
  // No test may ever wait on a real message box that nobody answers.
  testing_support::Recorders defaults;
  // The toolkit's criticals, and GObject's warnings, mean an object used after
  // it went or never was: the test during which one comes fails with its words.
  // A test that looks at them closely holds its own ToolkitComplaints.
  const auto fail = [](const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
    ADD_FAILURE() << domain << ": " << message;
  };
  for (const auto& [domain, levels] : {std::pair{"GLib", G_LOG_LEVEL_CRITICAL},
                                       {"GLib-GObject", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)},
                                       {"GLib-GIO", G_LOG_LEVEL_CRITICAL},
                                       {"Gdk", G_LOG_LEVEL_CRITICAL},
                                       {"Gtk", G_LOG_LEVEL_CRITICAL}})
    g_log_set_handler(domain, levels, fail, nullptr);
  return RUN_ALL_TESTS();
}
