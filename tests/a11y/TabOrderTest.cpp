// The Tab key through the main window: the page area first, then the top
// panel in its layout's order; hidden and disabled controls are passed over.
// A user presses Tab in the active window; the display is shared with other
// tests' windows, which take the input focus at will, so each press comes
// right after the window is told it has the focus again. (In an inactive
// window GTK does not move the focus on from a button.)
#include <gdk/gdkkeysyms.h>
#include <gtkmm/combobox.h>

#include <map>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FrameworkTest.h"

namespace {

void Press(Gtk::Window& window, guint keyval, guint state = 0) {
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window.gobj()))));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(event);
  gdk_event_free(event);
  ASSERT_TRUE(window.is_active());
  fwtest::Key(window, keyval, state);
}

class TabOrderTest : public AppFixture {
 protected:
  // Presses Tab until the focus comes back to where it started, and names each
  // control it stopped at. Bounded: a chain that never closes fails the test.
  std::vector<std::string> OneRound() {
    app::TForm1& f = Form1();
    std::map<Gtk::Widget*, std::string> names = {
        {&f.BitBtn1, "BitBtn1"},       {&f.BitBtn2, "BitBtn2"},         {&f.BitBtn3, "BitBtn3"},
        {&f.BitBtn4, "BitBtn4"},       {&f.BitBtn5, "BitBtn5"},         {&f.BitBtn6, "BitBtn6"},
        {&f.Edit1, "Edit1"},           {&f.Edit2, "Edit2"},             {&f.Edit3, "Edit3"},
        {&f.Edit4, "Edit4"},           {&f.RadioButton1, "RadioButton1"}, {&f.RadioButton2, "RadioButton2"},
        {&f.ComboBox1, "ComboBox1"},   {&f.PageControl1, "PageControl1"}, {&f.SpeedButton1, "SpeedButton1"},
        {f.ComboBoxEx1.get_child(), "ComboBoxEx1"},
    };
    auto name_of = [&](Gtk::Widget* w) -> std::string {
      if (!w) return "(none)";
      // The chooser's own button belongs to the chooser.
      for (Gtk::Widget* up = w; up; up = up->get_parent())
        if (up == &f.ComboBoxEx1) return w == f.ComboBoxEx1.get_child() ? "ComboBoxEx1" : "ComboBoxEx1/button";
      auto it = names.find(w);
      return it != names.end() ? it->second : std::string("other:") + G_OBJECT_TYPE_NAME(w->gobj());
    };
    f.PageControl1.grab_focus();
    Gtk::Widget* start = f.get_focus();
    std::vector<std::string> order{name_of(start)};
    for (int step = 0; step < 40; ++step) {
      Press(f, GDK_KEY_Tab);
      Gtk::Widget* now = f.get_focus();
      if (now == start) return order;
      order.push_back(name_of(now));
    }
    ADD_FAILURE() << "the focus did not come round in 40 presses";
    return order;
  }
};

TEST_F(TabOrderTest, TabGoesFromThePagesThroughTheTopPanelInItsOrder) {
  struct Case {
    const char* mode;
    std::vector<std::string> expected;
  };
  // A radio group is one stop, at its checked button, as in every GTK program:
  // the arrow keys move within the group. The server chooser is a stop only
  // while hidden browsing enables it.
  const std::vector<Case> cases = {
      {"open",
       {"PageControl1", "BitBtn4", "BitBtn3", "Edit1", "RadioButton1", "BitBtn5", "BitBtn1", "BitBtn2",
        "ComboBox1", "Edit4", "BitBtn6"}},
      {"hidden",
       {"PageControl1", "BitBtn4", "BitBtn3", "Edit1", "RadioButton2", "BitBtn5", "BitBtn1", "ComboBoxEx1",
        "ComboBoxEx1/button", "BitBtn2", "ComboBox1", "Edit4", "BitBtn6"}},
  };
  ShowMainWindow();
  fwtest::ShowAndWait(Form1());
  for (const Case& c : cases) {
    if (std::string(c.mode) == "hidden") Form1().RadioButton2.clicked();
    EXPECT_EQ(OneRound(), c.expected) << c.mode;
  }
}

TEST_F(TabOrderTest, ShiftTabWalksTheSameStopsBackwards) {
  ShowMainWindow();
  fwtest::ShowAndWait(Form1());
  app::TForm1& f = Form1();
  f.BitBtn6.grab_focus();
  std::vector<Gtk::Widget*> back{f.get_focus()};
  for (int step = 0; step < 10; ++step) {
    Press(f, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
    back.push_back(f.get_focus());
  }
  const std::vector<Gtk::Widget*> expected = {&f.BitBtn6, &f.Edit4, &f.ComboBox1,   &f.BitBtn2, &f.BitBtn1, &f.BitBtn5,
                                              &f.RadioButton1, &f.Edit1, &f.BitBtn3, &f.BitBtn4, &f.PageControl1};
  EXPECT_EQ(back, expected);
}

TEST_F(TabOrderTest, APopupsBarIsInTheTabOrderInTheOrderItStands) {
  ShowMainWindow();
  fwtest::ShowAndWait(Form1());
  app::TForm3::NewWindowFor(Form1(), context);
  auto& popup = dynamic_cast<app::TForm3&>(*Form1().Owned().back());
  fwtest::ShowAndWait(popup);
  EXPECT_EQ(popup.get_focus(), &popup.Edit1) << "a new popup has the keyboard in its address box";
  const std::map<Gtk::Widget*, std::string> names = {
      {&popup.SpeedButton1, "GERİ"}, {&popup.SpeedButton2, "İLERİ"}, {&popup.SpeedButton5, "YENİLE"},
      {&popup.Edit1, "Adres"},       {&popup.SpeedButton3, "GİT"},   {&popup.SpeedButton4, "DUR"},
  };
  popup.SpeedButton1.grab_focus();
  std::vector<std::string> order{"GERİ"};
  for (int step = 0; step < 5; ++step) {
    Press(popup, GDK_KEY_Tab);
    auto it = names.find(popup.get_focus());
    order.push_back(it != names.end() ? it->second : "other");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"GERİ", "İLERİ", "YENİLE", "Adres", "GİT", "DUR"}));
  // Enter or Space on a button the keyboard reached clicks it.
  int stops = 0;
  popup.SpeedButton4.OnClick = [&] { ++stops; };
  Press(popup, GDK_KEY_space);
  EXPECT_EQ(stops, 1);
}

}  // namespace
