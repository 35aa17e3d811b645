// Controls look as they work: what a user sees tells an enabled control from
// a disabled one, a window from the page under it, a chosen item from none.
#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FrameworkTest.h"

namespace {

// How coloured a widget is drawn: the mean saturation of its opaque pixels,
// 0 for grey, 1 for pure colour.
double Saturation(Gtk::Widget& widget) {
  const int width = widget.get_allocated_width(), height = widget.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  surface->flush();
  double sum = 0;
  int opaque = 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = surface->get_data() + y * surface->get_stride();
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row + 4 * x;  // B G R A, premultiplied
      if (p[3] < 200) continue;
      const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
      sum += high ? double(high - low) / high : 0;
      ++opaque;
    }
  }
  return opaque ? sum / opaque : 0;
}

bool SamePicture(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b) {
  if (!a || !b || a->get_width() != b->get_width() || a->get_height() != b->get_height() ||
      a->get_n_channels() != b->get_n_channels())
    return false;
  const int row = a->get_width() * a->get_n_channels();
  for (int y = 0; y < a->get_height(); ++y)
    if (std::memcmp(a->get_pixels() + y * a->get_rowstride(), b->get_pixels() + y * b->get_rowstride(), row) != 0)
      return false;
  return true;
}

class LooksTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ShowMainWindow();
    fwtest::ShowAndWait(Form1());
  }
};

TEST_F(LooksTest, TheBarsPictureButtonsAreAllColouredAndGreyOnlyWhenDisabled) {
  app::TForm1& f = Form1();
  struct Case {
    const char* button;
    fw::BitBtn* control;
  };
  const std::vector<Case> cases = {{"Geri", &f.BitBtn1}, {"İleri", &f.BitBtn2}, {"Yenile", &f.BitBtn5},
                                   {"Git", &f.BitBtn3},  {"Durdur", &f.BitBtn4}};
  for (const Case& c : cases) {
    auto& picture = const_cast<fw::Glyph&>(c.control->Picture());
    ASSERT_TRUE(picture.HasPicture()) << c.button;
    const double enabled = Saturation(picture);
    EXPECT_GT(enabled, 0.3) << c.button << " is drawn grey, as if disabled";
    c.control->set_sensitive(false);
    const double disabled = Saturation(picture);
    c.control->set_sensitive(true);
    EXPECT_LT(disabled, 0.05) << c.button << " disabled keeps its colour";
  }
}

// The server chooser's list shows each country's flag; once one is chosen,
// the closed chooser shows it too, and typing takes it away.
TEST_F(LooksTest, TheClosedServerChooserShowsTheChosenCountrysFlag) {
  app::TForm1& f = Form1();
  f.RadioButton2.clicked();  // hidden mode enables the chooser
  Gtk::Entry& field = *f.ComboBoxEx1.get_entry();
  EXPECT_EQ(field.get_icon_storage_type(Gtk::ENTRY_ICON_PRIMARY), Gtk::IMAGE_EMPTY) << "nothing chosen yet";
  struct Case {
    int index;
    bool by_user;
  };
  for (const Case& c : {Case{3, true}, Case{1, false}, Case{5, true}}) {
    if (c.by_user)
      f.ComboBoxEx1.set_active(c.index);
    else
      f.ComboBoxEx1.SetItemIndex(c.index);
    EXPECT_TRUE(SamePicture(field.get_icon_pixbuf(Gtk::ENTRY_ICON_PRIMARY), f.ImageList1.Get(c.index))) << c.index;
  }
  field.set_text("başka.sunucu");
  EXPECT_EQ(field.get_icon_storage_type(Gtk::ENTRY_ICON_PRIMARY), Gtk::IMAGE_EMPTY) << "a typed server has no flag";
  f.ComboBoxEx1.SetItemIndex(-1);
  EXPECT_EQ(field.get_icon_storage_type(Gtk::ENTRY_ICON_PRIMARY), Gtk::IMAGE_EMPTY);
}

// The save window has no title bar; a line of the theme's border colour
// round its client area tells it from the page it stands on.
TEST_F(LooksTest, TheSaveWindowHasAThinFrameOfTheThemesBorderColour) {
  app::TForm4& save = *context.Form4;
  fwtest::ShowAndWait(save);
  Gtk::Widget& client = save.Client();
  const int width = client.get_allocated_width(), height = client.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(GTK_WIDGET(save.gobj()), cr->cobj());
  surface->flush();
  auto pixel = [&](int x, int y) {
    const unsigned char* p = surface->get_data() + y * surface->get_stride() + 4 * x;
    Gdk::RGBA colour;
    colour.set_rgba(p[2] / 255.0, p[1] / 255.0, p[0] / 255.0);  // B G R x
    return colour;
  };
  Gdk::RGBA border;
  ASSERT_TRUE(save.get_style_context()->lookup_color("borders", border));
  auto near = [](const Gdk::RGBA& a, const Gdk::RGBA& b) {
    return std::abs(a.get_red() - b.get_red()) < 0.04 && std::abs(a.get_green() - b.get_green()) < 0.04 &&
           std::abs(a.get_blue() - b.get_blue()) < 0.04;
  };
  struct Edge {
    const char* where;
    int x, y;
  };
  for (const Edge& e : {Edge{"left", 0, height / 2}, Edge{"right", width - 1, height / 2}, Edge{"top", width / 2, 0},
                        Edge{"bottom", width / 2, height - 1}})
    EXPECT_TRUE(near(pixel(e.x, e.y), border)) << e.where << ": " << pixel(e.x, e.y).to_string();
  EXPECT_FALSE(near(pixel(5, 5), border)) << "inside the line is the window's face";
  save.hide();
}

}  // namespace
