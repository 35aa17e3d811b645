// Long use of the program: popups opened and closed, Go commands in a loop.
// The program goes on working through them; what they cost in memory is the
// memory soak's to measure (bench/MemorySoak.cpp).
#include "FrameworkTest.h"
#include "ProgramFixture.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SpinUntil;

class LongUseTest : public reliability::ProgramFixture {};

TEST_F(LongUseTest, HundredPopupsOpenedAndClosed) {
  StartProgram();
  app::TForm1& f = Form1();
  ASSERT_NO_FATAL_FAILURE(PopupsOpenedAndClosed(100));
  // The most recently closed are kept, the others destroyed.
  EXPECT_EQ(f.Owned().size(), app::ClosedPopups::kKept);
  // The program goes on: its main window still browses.
  Go(site.Url("/"));
  EXPECT_TRUE(SpinUntil([&] { return Loaded(*f.WebBrowser1, site.Url("/")); }, 20s));
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(LongUseTest, TenThousandGoCommands) {
  StartProgram();
  app::TForm1& f = Form1();
  constexpr int kCommands = 10000;
  ASSERT_NO_FATAL_FAILURE(GoCommands(kCommands));
  EXPECT_EQ(f.ComboBox1.Count(), kCommands + 1);
  EXPECT_TRUE(SpinUntil([&] { return f.Caption() == "Sayfa " + std::to_string(kCommands) + " / Ombrivo"; }, 5s))
      << f.Caption().raw();
  EXPECT_TRUE(recorders.dialogs.empty());
}

}  // namespace
