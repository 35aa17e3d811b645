// The address boxes show the load progress of the page they follow, straight
// from the controls' events, over test doubles.
#include "AppFixture.h"

namespace {

class LoadProgressTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ShowMainWindow();
  }
  double Shown() { return Form1().Edit1.get_progress_fraction(); }
};

TEST_F(LoadProgressTest, TheAddressBoxFollowsTheActiveTabsLoadAlone) {
  Tab(1).SetProgress(0.4);
  EXPECT_DOUBLE_EQ(Shown(), 0.4);
  Tab(2).SetProgress(0.7);  // a tab out of sight
  EXPECT_DOUBLE_EQ(Shown(), 0.4);
  Form1().PageControl1.SetActivePageIndex(1);
  EXPECT_DOUBLE_EQ(Shown(), 0.7);
  Tab(2).SetProgress(0);
  EXPECT_DOUBLE_EQ(Shown(), 0.0);
}

TEST_F(LoadProgressTest, ProgressLeavesTheSleepingSyncTimerAsleep) {
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().Timer2.Sleeping(); }));
  for (double fraction : {0.1, 0.5, 0.9, 0.0}) Tab(1).SetProgress(fraction);
  EXPECT_TRUE(Form1().Timer2.Sleeping());
}

TEST_F(LoadProgressTest, APopupsAddressBoxShowsItsOwnLoad) {
  auto* target = static_cast<browser::FakeBrowser*>(Tab(1).RaiseNewWindow());
  ASSERT_NE(target, nullptr);
  auto& popup = dynamic_cast<app::TForm3&>(*Form1().Owned().back());
  target->SetProgress(0.3);
  EXPECT_DOUBLE_EQ(popup.Edit1.get_progress_fraction(), 0.3);
  EXPECT_DOUBLE_EQ(Shown(), 0.0);
  target->SetProgress(0);
  EXPECT_DOUBLE_EQ(popup.Edit1.get_progress_fraction(), 0.0);
}

}  // namespace
