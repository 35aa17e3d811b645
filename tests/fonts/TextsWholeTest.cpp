// Every caption, label and button text of the four windows is drawn whole in
// its place, under the fonts of a fresh system: DejaVu Sans alone, with no
// condensed cut. Each text is laid out as drawn and measured against its control.
#include <gtk/gtk.h>
#include <gtkmm/messagedialog.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FrameworkTest.h"
#include "app/Addresses.h"
#include "framework/Dialogs.h"
#include "framework/Paths.h"

namespace {

using namespace std::chrono_literals;

// Before fontconfig first runs, which is when the first window is made.
const bool kOnlyDejaVuSans = [] { return setenv("FONTCONFIG_FILE", OMBRIVO_DEJAVU_ONLY_CONF, 1) == 0; }();

Gtk::Label* FindLabel(Gtk::Widget& widget, const Glib::ustring& text) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_text() == text) return label;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children())
      if (Gtk::Label* found = FindLabel(*child, text)) return found;
  return nullptr;
}

// What keeps `text` from being drawn whole in `control`; empty when nothing does.
std::string Cut(Gtk::Widget& control, const Glib::ustring& text) {
  Gtk::Label* label = FindLabel(control, text);
  if (!label) return "no label with this text";
  if (!label->get_mapped()) return "not shown";
  PangoLayout* layout = gtk_label_get_layout(label->gobj());
  if (pango_layout_is_ellipsized(layout)) return "ellipsized";
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  int x = 0, y = 0;
  gtk_label_get_layout_offsets(label->gobj(), &x, &y);
  // The offsets are in the window's coordinates when the label has none of its own.
  int left = 0, top = 0;
  label->translate_coordinates(control, 0, 0, left, top);
  const Gtk::Allocation own = label->get_allocation();
  const int text_left = left + (x - own.get_x()) + std::min(ink.x, logical.x);
  const int text_right = left + (x - own.get_x()) + std::max(ink.x + ink.width, logical.x + logical.width);
  const int text_top = top + (y - own.get_y()) + ink.y;
  const int text_bottom = text_top + ink.height;
  const int width = control.get_allocated_width(), height = control.get_allocated_height();
  std::string problem;
  if (text_left < 0 || text_right > width)
    problem += "text " + std::to_string(text_left) + ".." + std::to_string(text_right) + " px across a control of " +
               std::to_string(width) + " px; ";
  if (text_top < 0 || text_bottom > height)
    problem += "text " + std::to_string(text_top) + ".." + std::to_string(text_bottom) + " px down a control of " +
               std::to_string(height) + " px; ";
  if (fw::TextPoints(*label) < fw::kSmallestTextPoints - 0.01)
    problem += "drawn at " + std::to_string(fw::TextPoints(*label)) + " pt; ";
  return problem;
}

// What keeps `text`, shown in the entry (or as its prompt), from being drawn whole in its text area.
std::string CutInEntry(Gtk::Entry& entry, const Glib::ustring& text) {
  if (!entry.get_mapped()) return "not shown";
  GdkRectangle area;
  gtk_entry_get_text_area(entry.gobj(), &area);
  int width = 0, height = 0;
  entry.create_pango_layout(text)->get_pixel_size(width, height);
  if (width > area.width)
    return "text of " + std::to_string(width) + " px in a text area of " + std::to_string(area.width) + " px";
  return "";
}

// What keeps the text the entry shows now, in the size it draws it in, from its text area.
std::string CutShownInEntry(Gtk::Entry& entry) {
  if (!entry.get_mapped()) return "not shown";
  GdkRectangle area;
  gtk_entry_get_text_area(entry.gobj(), &area);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(gtk_entry_get_layout(entry.gobj()), &width, &height);
  if (width > area.width)
    return "text of " + std::to_string(width) + " px in a text area of " + std::to_string(area.width) + " px";
  return "";
}

class TextsWholeTest : public AppFixture {};

TEST_F(TextsWholeTest, TheFontsAreThoseOfAFreshSystem) {
  ASSERT_TRUE(kOnlyDejaVuSans);
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
  // Pango adds its generic names, which stand for what there is.
  const std::set<std::string> generic{"Monospace", "Sans", "Serif", "System-ui"};
  std::set<std::string> names, faces;
  for (int i = 0; i < count; ++i) {
    const std::string name = pango_font_family_get_name(families[i]);
    if (generic.count(name)) continue;
    names.insert(name);
    PangoFontFace** list = nullptr;
    int n = 0;
    pango_font_family_list_faces(families[i], &list, &n);
    // Slanted faces Pango makes up from the upright ones are no fonts of their own.
    for (int k = 0; k < n; ++k)
      if (!pango_font_face_is_synthesized(list[k])) faces.insert(pango_font_face_get_face_name(list[k]));
    g_free(list);
  }
  g_free(families);
  EXPECT_EQ(names, (std::set<std::string>{"DejaVu Sans"}));
  EXPECT_EQ(faces, (std::set<std::string>{"Book", "Bold"})) << "no condensed cut";
}

TEST_F(TextsWholeTest, EveryTextOfTheFourWindowsIsDrawnWholeInItsPlace) {
  app::TForm1& main = Form1();
  app::TForm2& search = *context.Form2;
  app::TForm4& save = *context.Form4;
  app::TForm3::NewWindowFor(main, context);
  auto& popup = dynamic_cast<app::TForm3&>(*main.Owned().back());
  // The tabs' captions as the window starts with them, before page titles replace them.
  main.Timer1.SetEnabled(false);
  ShowMainWindow();
  for (Gtk::Window* window : std::initializer_list<Gtk::Window*>{&main, &search, &save, &popup})
    fwtest::ShowAndWait(*window);

  struct Text {
    const char* where;
    Gtk::Widget& control;
    Glib::ustring text;
  };
  const std::vector<Text> texts = {
      {"main window, save options", main.SpeedButton1, "Kaydetme Seçenekleri"},
      {"main window, open mode", main.RadioButton1, "Açık Dolaş"},
      {"main window, hidden mode", main.RadioButton2, "Gizli Dolaş"},
      {"main window, search", main.BitBtn6, "Ara"},
      {"main window, tab 1", main.TabSheet1.TabLabel(), "Sayfa 1 (Normal)"},
      {"main window, tab 5", main.TabSheet5.TabLabel(), "Sayfa 5 (Normal)"},
      {"search window, advice", search.Panel4,
       "Bulduğunuz Sonucu Açmak İçin Sonuca Sağ Tıklayıp \"Yeni Pencerede Aç\" Seçeneğini Seçiniz."},
      {"popup, back", popup.SpeedButton1, "GERİ"},
      {"popup, forward", popup.SpeedButton2, "İLERİ"},
      {"popup, refresh", popup.SpeedButton5, "YENİLE"},
      {"popup, go", popup.SpeedButton3, "GİT"},
      {"popup, stop", popup.SpeedButton4, "DUR"},
      {"save window, HTML", save.SpeedButton1, "HTML Olarak Kaydet"},
      {"save window, text", save.SpeedButton2, "TEXT Olarak Kaydet"},
      {"save window, close", save.SpeedButton4, "Kapat"},
  };
  // A text that does not fit is drawn smaller once its control has its size,
  // which takes a layout pass of its own.
  auto all_whole = [&] {
    for (const Text& t : texts)
      if (!Cut(t.control, t.text).empty()) return false;
    return true;
  };
  testing_support::SpinUntil(all_whole, 5s);
  for (const Text& t : texts) EXPECT_EQ(Cut(t.control, t.text), "") << t.where;
  // The search box's first text, and the proxy chooser's prompt while nothing is chosen.
  EXPECT_EQ(main.Edit4.Text(), "Aranacak Kelime");
  EXPECT_EQ(CutInEntry(main.Edit4, "Aranacak Kelime"), "") << "main window, search term";
  EXPECT_EQ(CutInEntry(*main.ComboBoxEx1.get_entry(), "Server Seçiniz!"), "") << "main window, proxy prompt";
  // Each country chosen after each other one, and looked at as the window
  // draws it: the flag comes back after a choice without it, and may have to
  // give way again once the entry has been laid out with it. Two captions fit
  // only without their flags; one of them is wider than the chooser even at
  // the smallest size in DejaVu Sans, which has no condensed face: it gets all
  // the room there is.
  // Nor does the toolkit complain as the flags come and go.
  testing_support::ToolkitComplaints complaints;
  main.RadioButton2.clicked();
  Gtk::Entry& chosen = *main.ComboBoxEx1.get_entry();
  const std::set<std::string> without_flag{"Netherlands (Hollanda)", "United Kingdom (İngiltere)"};
  const std::set<std::string> wider_than_the_chooser{"United Kingdom (İngiltere)"};
  const int count = main.ComboBoxEx1.Count();
  for (int before = 0; before < count; ++before)
    for (int k = 0; k < count; ++k) {
      if (k == before) continue;
      main.ComboBoxEx1.SetItemIndex(before);
      ASSERT_TRUE(testing_support::SpinUntilLaidOut(chosen));
      main.ComboBoxEx1.SetItemIndex(k);
      ASSERT_TRUE(testing_support::SpinUntilLaidOut(chosen));
      const Glib::ustring caption = main.ComboBoxEx1.ItemCaption(k);
      const std::string where = "main window, proxy \"" + caption.raw() + "\" chosen after \"" +
                                main.ComboBoxEx1.ItemCaption(before).raw() + "\"";
      ASSERT_EQ(chosen.get_text(), caption) << where;
      EXPECT_EQ(chosen.get_icon_storage_type(Gtk::ENTRY_ICON_PRIMARY) == Gtk::IMAGE_EMPTY,
                without_flag.count(caption.raw()) > 0)
          << where << ": its flag";
      if (!wider_than_the_chooser.count(caption.raw())) {
        EXPECT_EQ(CutShownInEntry(chosen), "") << where;
      }
    }
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});
}

TEST_F(TextsWholeTest, ALongAddressInTheStatusBarLeavesTheBrowsingStateInSight) {
  app::TForm1& f = Form1();
  ShowMainWindow();
  fwtest::ShowAndWait(f);
  const std::string state = " Dolaşma Durumu: Açık!";
  const std::string address = "http://uzun.test/" + std::string(400, 'y');
  Tab(1).url = address;
  ASSERT_TRUE(testing_support::SpinUntil([&] { return f.StatusBar1.PanelText(1) == address + state; }, 5s));
  Gtk::Label* label = FindLabel(f.StatusBar1, address + state);
  ASSERT_NE(label, nullptr);
  // The last character the panel draws at its right edge is the state's own.
  ASSERT_TRUE(testing_support::SpinUntil([&] { return pango_layout_is_ellipsized(gtk_label_get_layout(label->gobj())); }, 5s));
  PangoLayout* layout = gtk_label_get_layout(label->gobj());
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout, (logical.x + logical.width - 1) * PANGO_SCALE, PANGO_SCALE, &index, &trailing);
  const std::string text = label->get_text();
  EXPECT_EQ(index, static_cast<int>(text.size()) - 1) << "the right edge shows \"" << text.substr(index) << "\"";
}

// Every label of `widget` and what keeps any of them from being drawn whole.
void CutLabels(Gtk::Widget& widget, std::vector<std::string>& cuts) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_mapped() && !label->get_text().empty()) {
    const std::string cut = Cut(*label, label->get_text());
    if (!cut.empty()) cuts.push_back("\"" + label->get_text() + "\": " + cut);
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children()) CutLabels(*child, cuts);
}

TEST_F(TextsWholeTest, TheMessageBoxesShowTheirTextsAndButtonsWhole) {
  std::unique_ptr<fw::Dialogs> recorded = fw::Application::Current().SetDialogs(std::make_unique<fw::GtkDialogs>());
  const Glib::ustring folder = fw::DisplayPath(app::kSaveFolder);
  struct Box {
    Glib::ustring text;
    fw::MsgButtons buttons;
    fw::MsgIcon icon;
  };
  const std::vector<Box> boxes = {
      {"Lütfen Server Seçiniz!", fw::MsgButtons::Ok, fw::MsgIcon::None},
      {"Döküman Yüklü Değil!", fw::MsgButtons::Ok, fw::MsgIcon::None},
      {"Kaydetme Hatası!", fw::MsgButtons::Ok, fw::MsgIcon::None},
      {"Kaydetme Hatası! Lütfen Tekrar Deneyin!", fw::MsgButtons::Ok, fw::MsgIcon::None},
      {"Sayfa Başarıyla " + folder + " Alanına Kaydedildi! Alan Açılsın mı?", fw::MsgButtons::YesNo,
       fw::MsgIcon::Question},
      {"Kodlar Başarıyla " + folder + " Alanına Kaydedildi! Alan Açılsın mı?", fw::MsgButtons::YesNo,
       fw::MsgIcon::Question},
  };
  for (const Box& box : boxes) {
    std::vector<std::string> cuts;
    bool seen = false;
    // Looked at from the box's own loop once it is on the screen with its sizes, then answered.
    sigc::connection look = Glib::signal_timeout().connect(
        [&] {
          for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
            auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window);
            if (!dialog || !dialog->get_mapped() || dialog->get_allocated_width() <= 1) continue;
            CutLabels(*dialog, cuts);
            seen = true;
            dialog->response(Gtk::RESPONSE_NO);
            return false;
          }
          return true;
        },
        20);
    fw::Application::Current().GetDialogs().Show(box.text, "Başarılı Kaydetme!", box.buttons, box.icon);
    look.disconnect();
    ASSERT_TRUE(seen) << box.text;
    EXPECT_TRUE(cuts.empty()) << box.text << ": " << (cuts.empty() ? "" : cuts.front());
  }
  fw::Application::Current().SetDialogs(std::move(recorded));
}

}  // namespace
