// Test entry: one application object for the whole test program, with the
// dialog and shell recorders installed before any test runs.
#include <gtest/gtest.h>

#include "Support.h"
#include "framework/Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  fw::Application app;
  app.SetTitle("Ombrivo");
  // No test may ever wait on a real message box that nobody answers.
  testing_support::Recorders defaults;
  return RUN_ALL_TESTS();
}
