// The save window as it comes up: its layout, and what its show loads.
#include <gdkmm/screen.h>

#include "SaveFixture.h"

namespace save_testing {
namespace {

using namespace std::chrono_literals;
using testing_support::SpinUntil;

struct Box {
  int left, top, width, height;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << ", " << b.top << ") " << b.width << " x " << b.height;
}

// Where a control lies in its window, as drawn.
Box Placed(Gtk::Widget& widget, Gtk::Window& window) {
  int x = 0, y = 0;
  widget.translate_coordinates(window, 0, 0, x, y);
  return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
}

bool Centred(Gtk::Window& window) {
  int x = 0, y = 0, width = 0, height = 0;
  window.get_position(x, y);
  window.get_size(width, height);
  auto screen = window.get_screen();
  return std::abs(x - (screen->get_width() - width) / 2) <= 1 &&
         std::abs(y - (screen->get_height() - height) / 2) <= 1;
}

using SaveWindowLayout = SaveFixture;

TEST_F(SaveWindowLayout, BorderlessCentredWithItsControlOutOfSightWhereItStillLoads) {
  Build(Engine::Real);
  const std::string body = PageWithTitle("Görünmez");
  ASSERT_TRUE(LoadPage("/page", "Görünmez", body));
  app::TForm4& f = Form4();
  ASSERT_TRUE(SpinUntil([&] { return f.get_mapped() && f.get_allocated_height() > 1; }));

  EXPECT_FALSE(f.get_decorated());
  EXPECT_EQ(f.Caption(), "Form4");
  EXPECT_EQ(f.get_allocated_width(), 226);
  EXPECT_EQ(f.get_allocated_height(), 151);
  EXPECT_TRUE(Centred(f));
  EXPECT_EQ(f.SpeedButton1.get_label(), "HTML Olarak Kaydet");
  EXPECT_EQ(f.SpeedButton2.get_label(), "TEXT Olarak Kaydet");
  EXPECT_EQ(f.SpeedButton4.get_label(), "Kapat");
  EXPECT_EQ(Placed(f.SpeedButton1, f), (Box{40, 24, 153, 22}));
  EXPECT_EQ(Placed(f.SpeedButton2, f), (Box{40, 56, 153, 22}));
  EXPECT_EQ(Placed(f.SpeedButton4, f), (Box{64, 96, 105, 22}));
  // Below the bottom edge: nothing of it is drawn, yet it has loaded the page.
  EXPECT_EQ(Placed(f.WebBrowser1->Widget(), f), (Box{48, 160, 113, 33}));
  ASSERT_NE(f.WebBrowser1->GetDocument(), nullptr);
  EXPECT_EQ(site.Hits("/page"), 1);

  // Moved away and shown again, it comes up in the middle once more.
  f.move(0, 0);
  f.hide();
  f.show();
  ASSERT_TRUE(SpinUntil([&] { return f.get_mapped(); }));
  EXPECT_TRUE(Centred(f));
}

using SaveWindowShow = SaveFixture;

TEST_F(SaveWindowShow, LoadsTheAddressBoxTextUnchangedOnEveryShowAndTouchesNoTab) {
  Build(Engine::Double);
  ShowSaveWindowFor("www.örnek.test/yol?q=1&r=2");
  EXPECT_EQ(Double().log, (std::vector<std::string>{"Unconfine", "Navigate www.örnek.test/yol?q=1&r=2"}));
  // The buttons work at once: nothing waited for the page.
  EXPECT_TRUE(Form4().is_visible());

  Form4().hide();
  Form1().Edit1.SetText("ikinci.test");
  ShowSaveWindow();
  EXPECT_EQ(Double().log.back(), "Navigate ikinci.test");
  EXPECT_EQ(Double().log.size(), 4u);
  for (int tab = 1; tab <= 5; ++tab) {
    auto& control = dynamic_cast<browser::FakeBrowser&>(Form1().Browser(tab));
    EXPECT_TRUE(control.log.empty()) << tab;
  }
}

TEST_F(SaveWindowShow, InHiddenModeAsksThroughTheTabsProxyAndKeepsToIt) {
  Build(Engine::Double);
  app::TForm1& f = Form1();
  f.show();
  f.RadioButton2.Check();
  f.Edit3.SetText("2");
  f.Edit1.SetText("gizli.test/sayfa");
  f.BitBtn3Click();
  ASSERT_EQ(dynamic_cast<browser::FakeBrowser&>(f.Browser(1)).log.back(),
            "Navigate http://p2.test/cgi-bin/nph-proxy.cgi/000000A/http/gizli.test/sayfa");
  // Followed again, the tab writes its hidden address into the box.
  f.TabSheet1Show();
  f.Edit1.SetText("");
  ASSERT_TRUE(SpinUntil([&] { return f.Edit1.Text() == "gizli.test/sayfa"; }));

  // The proxy chosen now is not the one the tab went through.
  f.Edit3.SetText("0");
  ShowSaveWindow();
  const std::string prefix = "http://p2.test/cgi-bin/nph-proxy.cgi/000000A/http/";
  EXPECT_EQ(Double().log, (std::vector<std::string>{"ConfineTo " + prefix, "Navigate " + prefix + "gizli.test/sayfa"}));

  // Back in open mode through Go, the tab goes directly again, and so does the save window.
  Form4().hide();
  f.RadioButton1.Check();
  f.Edit1.SetText("acik.test/Sayfa");
  f.BitBtn3Click();
  ShowSaveWindow();
  EXPECT_EQ(Double().Confinement(), "");
  EXPECT_EQ(Double().log.back(), "Navigate acik.test/Sayfa");
}

}  // namespace
}  // namespace save_testing
