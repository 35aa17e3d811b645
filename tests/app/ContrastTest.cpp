// Every text of the four windows stands out from what is drawn behind it, in
// the default light theme and in the dark one: the contrast of the rendered
// text colour against the background reaches 4.5:1 (WCAG AA).
#include <cairomm/surface.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "AppFixture.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

double Luminance(const Rgb& c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The window as it is drawn.
class Snapshot {
 public:
  explicit Snapshot(Gtk::Window& window)
      : surface_(Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, window.get_allocated_width(),
                                             window.get_allocated_height())) {
    auto cr = Cairo::Context::create(surface_);
    gtk_widget_draw(GTK_WIDGET(window.gobj()), cr->cobj());
    surface_->flush();
  }
  Rgb At(int x, int y) const {
    const unsigned char* p = surface_->get_data() + y * surface_->get_stride() + x * 4;
    return {p[2], p[1], p[0]};
  }
  int Width() const { return surface_->get_width(); }
  int Height() const { return surface_->get_height(); }

 private:
  Cairo::RefPtr<Cairo::ImageSurface> surface_;
};

// Within a widget's area: the background is the colour most pixels have, the
// text's colour the one that differs most from it.
double TextContrast(const Snapshot& shot, Gtk::Widget& widget, Gtk::Window& window) {
  int x0 = 0, y0 = 0;
  widget.translate_coordinates(window, 0, 0, x0, y0);
  const int x1 = std::min(shot.Width(), x0 + widget.get_allocated_width());
  const int y1 = std::min(shot.Height(), y0 + widget.get_allocated_height());
  std::map<Rgb, int> counts;
  for (int y = std::max(0, y0); y < y1; ++y)
    for (int x = std::max(0, x0); x < x1; ++x) ++counts[shot.At(x, y)];
  if (counts.empty()) return 0;
  const Rgb background =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 1;
  for (const auto& [colour, n] : counts) best = std::max(best, Contrast(colour, background));
  return best;
}

// The texts a user can read: shown, enabled labels and entries that hold text,
// internal parts of composite controls included.
void CollectTexts(GtkWidget* widget, std::vector<Gtk::Widget*>& texts) {
  if (!gtk_widget_is_drawable(widget) || !gtk_widget_is_sensitive(widget)) return;
  if (GTK_IS_LABEL(widget) && *gtk_label_get_text(GTK_LABEL(widget))) texts.push_back(Glib::wrap(widget));
  if (GTK_IS_ENTRY(widget) && *gtk_entry_get_text(GTK_ENTRY(widget))) texts.push_back(Glib::wrap(widget));
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer list) { CollectTexts(child, *static_cast<std::vector<Gtk::Widget*>*>(list)); },
        &texts);
}

std::string Describe(Gtk::Widget& widget) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) return "label \"" + label->get_text() + "\"";
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget)) return "entry \"" + entry->get_text() + "\"";
  return G_OBJECT_TYPE_NAME(widget.gobj());
}

class ContrastTest : public AppFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    auto settings = Gtk::Settings::get_default();
    settings->property_gtk_theme_name() = "Adwaita";
    settings->property_gtk_application_prefer_dark_theme() = GetParam();
    AppFixture::SetUp();
    ShowMainWindow();
    for (fw::Form* form : std::vector<fw::Form*>{context.Form2, start_popup, context.Form4}) form->show();
    // A page on show in tab 1, whose title and address fill the status bar.
    Tab(1).title = "Sayfa Başlığı";
    Tab(1).url = "http://site.test/";
    Tab(1).Changed();
    ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().StatusBar1.PanelText(0) == "Sayfa Başlığı"; }));
  }
  void TearDown() override {
    AppFixture::TearDown();
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false;
  }
};

TEST_P(ContrastTest, EveryTextOfTheFourWindowsIsReadable) {
  for (fw::Form* form : std::vector<fw::Form*>{context.Form1, context.Form2, start_popup, context.Form4}) {
    SCOPED_TRACE(form->Caption().raw());
    std::vector<Gtk::Widget*> texts;
    CollectTexts(GTK_WIDGET(form->gobj()), texts);
    // The text itself is measured, not the theme's selection over it.
    for (Gtk::Widget* text : texts)
      if (auto* entry = dynamic_cast<Gtk::Entry*>(text)) entry->select_region(0, 0);
    // Measured once the window has been laid out and drawn on the screen.
    bool drawn = false;
    sigc::connection draw = form->signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
      drawn = true;
      return false;
    });
    form->queue_draw();
    ASSERT_TRUE(testing_support::SpinUntil([&] { return drawn; }));
    draw.disconnect();
    const Snapshot shot(*form);
    const double face = Luminance(shot.At(form->get_allocated_width() - 2, 2));
    EXPECT_TRUE(GetParam() ? face < 0.2 : face > 0.6) << face;  // the theme asked for is the one drawn
    EXPECT_FALSE(texts.empty());
    for (Gtk::Widget* text : texts) {
      const double contrast = TextContrast(shot, *text, *form);
      EXPECT_GE(contrast, 4.5) << Describe(*text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, ContrastTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
