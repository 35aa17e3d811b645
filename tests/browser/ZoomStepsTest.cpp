// The zoom steps that Ctrl+plus and Ctrl+minus walk.
#include <gtest/gtest.h>

#include "browser/WebBrowser.h"

namespace {

TEST(ZoomSteps, GoToTheNextStepAndStopAtTheEnds) {
  struct Case {
    double from;
    int direction;
    double to;
  };
  const Case cases[] = {
      {1.0, +1, 1.1},  {1.0, -1, 0.9},  {1.1, -1, 1.0}, {0.9, +1, 1.0},
      {3.0, +1, 3.0},  {0.3, -1, 0.3},  {0.67, +1, 0.8}, {1.33, -1, 1.2},
      // between two steps: the nearer one in the asked direction
      {1.05, +1, 1.1}, {1.05, -1, 1.0}, {5.0, -1, 3.0}, {0.1, +1, 0.3},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(browser::NextZoomLevel(c.from, c.direction), c.to) << c.from << " " << c.direction;
}

}  // namespace
