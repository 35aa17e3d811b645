// The download rows at the foot of the main window, over a list of the
// test's own: what they read, and that İptal and Escape stop their file.
#include <gdk/gdkkeysyms.h>
#include <gtkmm/window.h>

#include "FrameworkTest.h"
#include "app/DownloadBar.h"

namespace {

// Checks the download bar against a list whose contents the tests set by hand. Set replaces the
// running downloads and then calls OnChange, the hook through which a watching bar learns that it
// must rebuild its rows. Cancel only notes the id and leaves the downloads running, so a row stays
// until the next Set. The size texts are checked separately, without a window.
class ListDouble : public browser::DownloadList {
 public:
  std::vector<browser::DownloadProgress> Running() const override { return running; }
  void Cancel(int id) override { cancelled.push_back(id); }
  void Set(std::vector<browser::DownloadProgress> now) {
    running = std::move(now);
    if (OnChange) OnChange();
  }
  std::vector<browser::DownloadProgress> running;
  std::vector<int> cancelled;
};

TEST(SizeText, DecimalUnitsWithADecimalComma) {
  // The unit is chosen after rounding to one decimal: 999949 bytes give 999,9 KB, while 999950
  // would round to 1000,0 KB and so move up to 1,0 MB. Units are powers of 1000, so 52428800 reads
  // 52,4 MB and not 50.
  const std::pair<std::uint64_t, const char*> rows[] = {
      {0, "0 bayt"},          {999, "999 bayt"},          {1000, "1,0 KB"},        {340500, "340,5 KB"},
      {999949, "999,9 KB"},   {999950, "1,0 MB"},         {52428800, "52,4 MB"},   {3000000000, "3,0 GB"},
  };
  for (const auto& [bytes, text] : rows) EXPECT_EQ(app::SizeText(bytes), text) << bytes;
}

class DownloadBarTest : public fwtest::FrameworkTest {
 protected:
  DownloadBarTest() {
    window.add(bar);
    window.show_all();
    bar.Watch(list);
  }
  Gtk::Window window;
  app::DownloadBar bar;
  ListDouble list;
};

TEST_F(DownloadBarTest, EachFileHasARowWhileItArrivesAndTheBarHidesWithoutAny) {
  EXPECT_FALSE(bar.get_visible());
  list.Set({{1, "rapor.zip", 1200000, 5000000}, {2, "akış.bin", 340500, 0}});
  EXPECT_TRUE(bar.get_visible());
  ASSERT_EQ(bar.Rows().size(), 2u);
  EXPECT_EQ(bar.Rows()[0]->text.get_text(), "rapor.zip  1,2 MB / 5,0 MB");
  // 1200000 of 5000000 bytes is 0.24. The second file has a total of 0, an unknown size, so its
  // text gives the received bytes alone.
  EXPECT_DOUBLE_EQ(bar.Rows()[0]->bar.get_fraction(), 0.24);
  EXPECT_EQ(bar.Rows()[1]->text.get_text(), "akış.bin  340,5 KB");
  EXPECT_EQ(bar.Rows()[1]->cancel.get_label(), "İptal");
  // A row follows its file, and goes when the file ends.
  list.Set({{2, "akış.bin", 2000000, 0}});
  ASSERT_EQ(bar.Rows().size(), 1u);
  EXPECT_EQ(bar.Rows()[0]->text.get_text(), "akış.bin  2,0 MB");
  list.Set({});
  EXPECT_TRUE(bar.Rows().empty());
  EXPECT_FALSE(bar.get_visible());
}

TEST_F(DownloadBarTest, ABarThatIsGoneHearsNoMore) {
  ListDouble outliving;
  {
    app::DownloadBar gone;
    gone.Watch(outliving);
  }
  // The list outlives the bar, so a hook left behind would call into a destroyed object on the
  // next Set.
  EXPECT_FALSE(outliving.OnChange);
  outliving.Set({{1, "sonra.zip", 1, 2}});
}

TEST_F(DownloadBarTest, IptalAndEscapeOnARowStopThatFileAlone) {
  list.Set({{7, "bir.zip", 10, 100}, {8, "iki.zip", 20, 100}});
  fwtest::ShowAndWait(window);
  ASSERT_EQ(bar.Rows().size(), 2u);
  fwtest::Click(bar.Rows()[1]->cancel);
  EXPECT_EQ(list.cancelled, std::vector<int>{8});
  // Both rows are still there after the first cancel, so row 0 is still file 7. Escape goes to the
  // window and acts on the row that holds the focus.
  bar.Rows()[0]->cancel.grab_focus();
  fwtest::Key(window, GDK_KEY_Escape);
  EXPECT_EQ(list.cancelled, (std::vector<int>{8, 7}));
}

}  // namespace
