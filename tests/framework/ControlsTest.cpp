// Radio buttons, choosers, pages, grid, status bar, buttons and descriptions.
#include <atkmm/object.h>
#include <gtk/gtk.h>
#include <gtkmm/cellview.h>
#include <gtkmm/settings.h>

#include <fstream>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "framework/Controls.h"
#include "framework/Form.h"
#include "framework/Style.h"
#include "framework/Text.h"

using fwtest::FrameworkTest;
using testing_support::SpinUntil;

// ---------------------------------------------------------------- RadioButton

namespace {
// Two buttons of one group whose handlers log the partner's state at the moment they run. That
// shows both which handler ran and whether the partner had already gone off. The handlers capture
// this, so a pair must not be copied or moved.
struct RadioPair {
  // Declared before the buttons because they join it in their own initialisers. The first to join,
  // normal, begins as the checked one.
  Gtk::RadioButton::Group group;
  fw::RadioButton normal{group, "Normal"};
  fw::RadioButton proxy{group, "Vekil"};
  std::vector<std::string> log;
  RadioPair() {
    normal.OnClick = [this] { log.push_back(std::string("normal, vekil ") + (proxy.Checked() ? "on" : "off")); };
    proxy.OnClick = [this] { log.push_back(std::string("vekil, normal ") + (normal.Checked() ? "on" : "off")); };
  }
};
}  // namespace

TEST_F(FrameworkTest, RadioCheckFromCodeRunsTheClickHandlerBeforeReturning) {
  RadioPair radios;
  ASSERT_TRUE(radios.normal.Checked());
  radios.proxy.Check();
  // Marks the moment Check came back. A handler put off to the main loop would log after this
  // entry, or not at all.
  radios.log.push_back("returned");
  // The partner is off by the time the handler runs, and the handler is done before Check returns.
  EXPECT_EQ(radios.log, (std::vector<std::string>{"vekil, normal off", "returned"}));
  EXPECT_TRUE(radios.proxy.Checked());
  EXPECT_FALSE(radios.normal.Checked());

  // Checking the checked one runs nothing.
  radios.log.clear();
  radios.proxy.Check();
  EXPECT_TRUE(radios.log.empty());

  // The one that goes off runs nothing; the other runs once.
  radios.normal.Check();
  EXPECT_EQ(radios.log, (std::vector<std::string>{"normal, vekil off"}));
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(FrameworkTest, RadioJoinedToAGroupLaterBehavesTheSame) {
  fw::RadioButton first("Normal");
  fw::RadioButton second("Vekil");
  // Each button starts as the checked one of its own group. Joining leaves first checked and turns
  // second off, before either has a handler to run.
  second.join_group(first);
  std::vector<std::string> log;
  first.OnClick = [&] { log.push_back("first"); };
  second.OnClick = [&] { log.push_back(first.Checked() ? "second, first on" : "second, first off"); };
  ASSERT_TRUE(first.Checked());
  second.Check();
  log.push_back("returned");
  first.Check();
  // No "first" stands before "returned": losing the check when second took it ran no handler. It
  // appears only once first is checked again.
  EXPECT_EQ(log, (std::vector<std::string>{"second, first off", "returned", "first"}));
}

TEST_F(FrameworkTest, AChosenRadioButtonIsDrawnWithoutTheSvgRenderer) {
  Glib::ustring theme;
  Gtk::Settings::get_default()->get_property("gtk-theme-name", theme);
  // How the mark is drawn depends on the theme, so under any other one the test is skipped and not
  // failed.
  if (theme != "Adwaita") GTEST_SKIP() << "the theme is " << theme.raw();
  const auto svg_loader_mapped = [] {
    // gdk-pixbuf loads its format loaders as shared modules on demand, and a loaded module is
    // listed in the process's memory map.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
      if (line.find("pixbufloader-svg") != std::string::npos) return true;
    return false;
  };
  // If something earlier in the program had already loaded the module, the same check at the end
  // could not tell whether drawing the buttons did it, so the test stops here.
  ASSERT_FALSE(svg_loader_mapped()) << "loaded before the form was shown";
  fw::Form form;
  RadioPair radios;
  fw::Panel panel;
  form.Client().pack_start(panel, true, true);
  panel.Place(radios.normal, 0, 0, 113, 17);
  panel.Place(radios.proxy, 120, 0, 113, 17);
  panel.show_all();
  ASSERT_TRUE(radios.normal.Checked());
  fwtest::ShowAndWait(form);
  // A frame drawn after the window was laid out has drawn the buttons.
  ASSERT_TRUE(testing_support::SpinUntilLaidOut(form));
  EXPECT_FALSE(svg_loader_mapped());
}

TEST_F(FrameworkTest, RadioUserClickRunsTheHandlerOnce) {
  RadioPair radios;
  radios.proxy.clicked();
  // One entry only: normal goes off with the same click, and its handler stays silent.
  EXPECT_EQ(radios.log, (std::vector<std::string>{"vekil, normal off"}));
  EXPECT_TRUE(radios.proxy.Checked());
  radios.log.clear();
  // A click on the button that is already checked changes nothing, so the handler must not run,
  // even though GTK still emits the clicked signal.
  radios.proxy.clicked();
  EXPECT_TRUE(radios.log.empty());
  EXPECT_TRUE(radios.proxy.Checked());
}

TEST_F(FrameworkTest, RadioHandlerErrorDuringCheckReachesTheCaller) {
  RadioPair radios;
  radios.proxy.OnClick = [] { throw fw::Error("vekil yok"); };
  // Check lets the handler's error through to its caller, so no dialog is recorded. The change
  // itself is not undone: proxy stays checked.
  EXPECT_THROW(radios.proxy.Check(), fw::Error);
  EXPECT_TRUE(radios.proxy.Checked());
  EXPECT_TRUE(recorders.dialogs.empty());
  // The same handler raising on a user's click goes to the error report.
  radios.normal.Check();
  radios.proxy.clicked();
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_EQ(recorders.dialogs[0].text, "vekil yok.");
  // Check is usable again after an error.
  radios.proxy.OnClick = [&] { radios.log.push_back("vekil"); };
  radios.log.clear();
  radios.normal.Check();
  radios.proxy.Check();
  // Both handlers run once and in order, so the two errors before have left nothing behind that
  // blocks or repeats a handler.
  EXPECT_EQ(radios.log, (std::vector<std::string>{"normal, vekil off", "vekil"}));
}

// ---------------------------------------------------------------- ComboBoxEx

namespace {
// The combo is given a pointer to images, so images is declared first and with that destroyed
// last. The handler captures this, so the fixture must not be copied or moved.
struct HistoryCombo {
  fw::ImageList images;
  fw::ComboBoxEx combo;
  int changes = 0;
  HistoryCombo() {
    images.Add(Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 16, 16));
    images.Add(Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 16, 16));
    combo.SetImages(&images);
    combo.SetPrompt("Adres yazın");
    combo.AddItem("http://bir.example/", 0, 0, 0);
    combo.AddItem("http://iki.example/", 1, 1, 0);
    combo.AddItem("http://uc.example/", 0, 0, 0);
    // Set after the items are added, so changes starts from 0 whatever filling the list sets off.
    combo.OnChange = [this] { ++changes; };
  }
};
}  // namespace

TEST_F(FrameworkTest, ComboBoxExShowsItsPromptWhileNothingIsSelected) {
  HistoryCombo h;
  EXPECT_EQ(h.combo.ItemIndex(), -1);
  EXPECT_EQ(h.combo.Text(), "");
  EXPECT_EQ(h.combo.get_entry()->get_placeholder_text(), "Adres yazın");
  // The entry shows its placeholder only while it is empty, so picking an item replaces the prompt
  // by the item's caption.
  h.combo.SetItemIndex(1);
  EXPECT_EQ(h.combo.Text(), "http://iki.example/");
  // Back to no selection: the text goes, so that the prompt shows again.
  h.combo.SetItemIndex(-1);
  EXPECT_EQ(h.combo.ItemIndex(), -1);
  EXPECT_EQ(h.combo.Text(), "");
  // Neither selecting an item nor clearing the selection from code counts as a change.
  EXPECT_EQ(h.changes, 0);
}

TEST_F(FrameworkTest, ComboBoxExChangeComesFromTheUserOnly) {
  // Laid out too narrow for its caption, the chosen item gives up its picture
  // once, without the toolkit's complaint on every layout after.
  testing_support::ToolkitComplaints complaints;
  HistoryCombo h;
  h.combo.SetItemIndex(2);
  EXPECT_EQ(h.combo.ItemIndex(), 2);
  EXPECT_EQ(h.combo.Text(), "http://uc.example/");
  EXPECT_EQ(h.changes, 0);

  // The path a user's choice from the list takes.
  gtk_combo_box_set_active(GTK_COMBO_BOX(h.combo.gobj()), 0);
  // A choice alters both the selected item and the text in the entry, yet it has to reach OnChange
  // as one change and not two.
  EXPECT_EQ(h.changes, 1);
  EXPECT_EQ(h.combo.ItemIndex(), 0);
  EXPECT_EQ(h.combo.Text(), "http://bir.example/");

  // Typing leaves no item selected, even when the text is an item's.
  h.changes = 0;
  fw::Form form;
  form.Client().pack_start(h.combo, false, false);
  h.combo.show();
  fwtest::ShowAndWait(form);
  h.combo.get_entry()->grab_focus();
  // Focusing an entry selects its text by default, and typing would replace it. Putting the cursor
  // at the end drops the selection, so "x" is appended.
  h.combo.get_entry()->set_position(-1);
  fwtest::Type(form, "x");
  EXPECT_EQ(h.combo.ItemIndex(), -1);
  EXPECT_EQ(h.combo.Text(), "http://bir.example/x");
  EXPECT_EQ(h.changes, 1);
  fwtest::Key(form, GDK_KEY_BackSpace);
  // The text is the first item's caption again, but it was reached by typing, so the index stays
  // at -1 and is not looked up from the text.
  EXPECT_EQ(h.combo.ItemIndex(), -1);
  EXPECT_EQ(h.combo.Text(), "http://bir.example/");
  EXPECT_EQ(h.changes, 2);
  // The form is declared later and so destroyed first. Taking the combo out keeps the form from
  // going while the combo is still inside it.
  form.Client().remove(h.combo);
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});
}

TEST_F(FrameworkTest, ComboBoxExItemsKeepCaptionAndImage) {
  HistoryCombo h;
  ASSERT_EQ(h.combo.Count(), 3);
  const char* captions[] = {"http://bir.example/", "http://iki.example/", "http://uc.example/"};
  const int images[] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    // The middle item has image 1 and its neighbours 0, so an index shifted by one item would
    // show.
    EXPECT_EQ(h.combo.ItemCaption(i), captions[i]);
    EXPECT_EQ(h.combo.ItemImageIndex(i), images[i]);
  }
  // The entry is a child of the combo, so turning the combo off has to turn off typing as well.
  h.combo.set_sensitive(false);
  EXPECT_FALSE(h.combo.is_sensitive());
  EXPECT_FALSE(h.combo.get_entry()->is_sensitive());
}

// ---------------------------------------------------------------- ComboBox

TEST_F(FrameworkTest, ComboBoxKeepsItemsInOrderAndSelectsSilently) {
  fw::ComboBox combo;
  int changes = 0;
  combo.OnChange = [&] { ++changes; };
  for (const char* item : {"Türkiye", "ABD", "Hollanda", "Almanya"}) combo.AddItem(item);
  ASSERT_EQ(combo.Count(), 4);
  EXPECT_EQ(combo.Item(0), "Türkiye");
  EXPECT_EQ(combo.Item(1), "ABD");
  EXPECT_EQ(combo.Item(3), "Almanya");
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  combo.SetItemIndex(2);
  EXPECT_EQ(combo.ItemIndex(), 2);
  EXPECT_EQ(combo.Text(), "Hollanda");
  EXPECT_EQ(changes, 0);
  // The user's choice: a row of the open list activated.
  combo.DropDown();
  // Path "1" is the second row, "ABD". Activating it has to select the item, report one change and
  // close the list, as the next three checks show.
  combo.List().row_activated(Gtk::TreePath("1"), *combo.List().get_column(0));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo.Text(), "ABD");
  EXPECT_FALSE(combo.DroppedDown());
  // Nothing to type into.
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(combo.get_child()), nullptr);
}

// The control and its list, opened once, go together without the toolkit's
// complaint about an object already freed, and the list is not left behind.
TEST_F(FrameworkTest, ComboBoxGoesWithItsList) {
  testing_support::ToolkitComplaints complaints;
  gpointer list = nullptr;
  {
    fw::ComboBox combo;
    combo.AddItem("Türkiye");
    combo.DropDown();
    // The list sits in a popover, which is found by walking up from the tree view. The popover is
    // what could be left behind, so that is what the test watches.
    list = gtk_widget_get_ancestor(GTK_WIDGET(combo.List().gobj()), GTK_TYPE_POPOVER);
    ASSERT_NE(list, nullptr);
    // GObject writes null into list when the popover goes. Without this the pointer would keep its
    // old value and the last check could not tell whether the popover is gone.
    g_object_add_weak_pointer(G_OBJECT(list), &list);
  }
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});
  EXPECT_EQ(list, nullptr);
}

// ---------------------------------------------------------------- Pages

namespace {
// Puts the show events of the pages and of the form into one log, so that their order can be
// checked. The handlers keep a reference to the log, which therefore has to outlive the form.
struct PagesForm : fw::Form {
  PagesForm(std::vector<std::string>& log) {
    for (auto* sheet : {&one, &two, &three}) {
      pages.AddPage(*sheet);
      // Copied into the handler by value, so the log gets the name that the page was built with.
      const Glib::ustring caption = sheet->Caption();
      sheet->OnShow = [&log, caption] { log.push_back(caption); };
    }
    OnShow = [&log] { log.push_back("form"); };
    Client().pack_start(pages, true, true);
    pages.show();
    SetClientSize(300, 200);
  }
  fw::PageControl pages;
  // Declared after pages and so destroyed before it. The notebook loses its pages one by one while
  // it is still alive and has to move to another page when the current one goes.
  fw::TabSheet one{"bir"}, two{"iki"}, three{"üç"};
};
}  // namespace

TEST_F(FrameworkTest, PageShowRunsEachTimeThePageBecomesVisible) {
  std::vector<std::string> log;
  {
    PagesForm form(log);
    EXPECT_TRUE(log.empty()) << "built but not shown";
    fwtest::ShowAndWait(form);
    // The first page is shown before the form's own show event runs.
    EXPECT_EQ(log, (std::vector<std::string>{"bir", "form"}));

    log.clear();
    form.pages.set_current_page(2);
    // Selecting the current page again is no change and adds nothing, so four calls leave three
    // entries.
    form.pages.set_current_page(2);
    form.pages.SetActivePageIndex(0);
    form.pages.set_current_page(2);
    EXPECT_EQ(log, (std::vector<std::string>{"üç", "bir", "üç"}));
    EXPECT_EQ(form.pages.ActivePageIndex(), 2);

    // Shown again, the form shows its current page again.
    log.clear();
    form.hide();
    form.show();
    // The log was cleared before hide(), so this also shows that hiding runs no show event.
    EXPECT_EQ(log, (std::vector<std::string>{"üç", "form"}));
  }
}

TEST_F(FrameworkTest, ShowEventsRunBeforeTheFormIsOnTheScreen) {
  std::vector<std::string> log;
  PagesForm form(log);
  // The two handlers log whether the window was mapped when they ran. The plain names expected
  // below mean that both ran while show() was still under way.
  form.one.OnShow = [&] { log.push_back(form.get_mapped() ? "bir mapped" : "bir"); };
  form.OnShow = [&] { log.push_back(form.get_mapped() ? "form mapped" : "form"); };
  fwtest::ShowAndWait(form);
  EXPECT_EQ(log, (std::vector<std::string>{"bir", "form"}));

  // A page that the form's show event selects appears in place of the first
  // and runs its own show event as it does; the first runs nothing more, and
  // still runs its event when it is selected later.
  log.clear();
  form.hide();
  form.two.OnShow = [&] { log.push_back(form.get_mapped() ? "iki mapped" : "iki"); };
  form.OnShow = [&] {
    log.push_back("form");
    form.pages.SetActivePageIndex(1);
  };
  form.pages.SetActivePageIndex(0);
  form.show();
  // The page chosen in the form's handler runs its event only once the window is mapped, unlike
  // the two entries before it. The log keeps this order even though the handler made the selection
  // earlier.
  EXPECT_EQ(log, (std::vector<std::string>{"bir", "form", "iki mapped"}));
  log.clear();
  form.pages.SetActivePageIndex(0);
  // With the form already on the screen, selecting a page runs its event at once, inside the call.
  EXPECT_EQ(log, (std::vector<std::string>{"bir mapped"}));
}

TEST_F(FrameworkTest, PageShowDoesNotRunWhileTheNotebookIsBuiltOrDestroyed) {
  std::vector<std::string> log;
  // Each page takes a turn as the current one, since the page that the notebook falls back to
  // while it is taken down depends on which was current.
  for (int current : {0, 1, 2}) {
    log.clear();
    {
      PagesForm form(log);
      fwtest::ShowAndWait(form);
      form.pages.set_current_page(current);
      // Showing the form and selecting a page have logged their events by now. Clearing here
      // leaves only what the destruction at the end of this block would add.
      log.clear();
    }
    // The message is built only when the check fails, and then the log has a first entry to name.
    EXPECT_TRUE(log.empty()) << "current page " << current << ": " << log.front();
  }
  // A page control never shown runs nothing.
  log.clear();
  {
    fw::PageControl pages;
    fw::TabSheet a("a"), b("b");
    a.OnShow = [&] { log.push_back("a"); };
    b.OnShow = [&] { log.push_back("b"); };
    pages.AddPage(a);
    pages.AddPage(b);
    pages.set_current_page(1);
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(FrameworkTest, TabSheetCaptionIsWrittenOnlyWhenItChanges) {
  fw::TabSheet sheet("Sayfa 1");
  int notified = 0;
  // Counts the writes to the label. The text alone could not show a needless one, as it would read
  // the same afterwards.
  sheet.TabLabel().property_label().signal_changed().connect([&] { ++notified; });
  sheet.SetCaption("Sayfa 1");
  EXPECT_EQ(notified, 0);
  sheet.SetCaption("Sayfa 1 (Vekil)");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(sheet.TabLabel().get_text(), "Sayfa 1 (Vekil)");
  EXPECT_EQ(sheet.Caption(), "Sayfa 1 (Vekil)");
}

// ---------------------------------------------------------------- StringGrid, StatusBar

TEST_F(FrameworkTest, StringGridCells) {
  fw::StringGrid grid(3, 2);
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), 2);
  // Cells are addressed by column and then row, so with 3 columns and 2 rows the last cell is (2,
  // 1).
  grid.SetCell(2, 1, "son");
  grid.SetCell(0, 0, "ilk");
  EXPECT_EQ(grid.Cell(2, 1), "son");
  EXPECT_EQ(grid.Cell(0, 0), "ilk");
  // A cell never written reads as an empty text and is no error.
  EXPECT_EQ(grid.Cell(1, 0), "");
  // The label at the same column and row of the underlying grid holds the text, so SetCell is seen
  // to change what is on display and not just a stored value.
  auto* label = dynamic_cast<Gtk::Label*>(grid.get_child_at(2, 1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "son");
  int notified = 0;
  label->property_label().signal_changed().connect([&] { ++notified; });
  grid.SetCell(2, 1, "son");
  EXPECT_EQ(notified, 0);
  grid.SetCell(2, 1, "yeni");
  EXPECT_EQ(notified, 1);
  // One step over each edge: column 3 of 3, row 2 of 2, and -1 for both. Reading and writing must
  // refuse alike.
  for (auto [c, r] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    EXPECT_THROW(grid.Cell(c, r), fw::Error) << c << "," << r;
    EXPECT_THROW(grid.SetCell(c, r, "x"), fw::Error) << c << "," << r;
  }
}

TEST_F(FrameworkTest, StatusBarPanels) {
  fw::Form form;
  // Each panel is given as a width and a bevel. A width of 0 takes what the others leave: in a bar
  // 600 pixels wide the first gets 200 and the second 400. A raised bevel becomes SHADOW_OUT and a
  // lowered one SHADOW_IN.
  fw::StatusBar bar({{200, fw::Panel::Bevel::Raised}, {0, fw::Panel::Bevel::Lowered}});
  form.Client().pack_end(bar, false, false);
  bar.show();
  form.SetClientSize(600, 40);
  fwtest::ShowAndWait(form);

  ASSERT_EQ(bar.PanelCount(), 2);
  // The panels; the bar's notice for assistive technology takes no room.
  std::vector<Gtk::Frame*> children;
  for (Gtk::Widget* child : bar.get_children())
    if (auto* frame = dynamic_cast<Gtk::Frame*>(child)) children.push_back(frame);
    else EXPECT_EQ(child, &bar.Notice());
  ASSERT_EQ(children.size(), 2u);
  auto* first = children[0];
  auto* second = children[1];
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->get_shadow_type(), Gtk::SHADOW_OUT);
  EXPECT_EQ(second->get_shadow_type(), Gtk::SHADOW_IN);
  EXPECT_EQ(first->get_allocated_width(), 200);
  // The two panels fill the bar with no gap between or beside them.
  EXPECT_EQ(first->get_allocated_width() + second->get_allocated_width(), bar.get_allocated_width());
  EXPECT_GE(bar.get_allocated_width(), 600);

  auto* label = dynamic_cast<Gtk::Label*>(second->get_child());
  ASSERT_NE(label, nullptr);
  int notified = 0;
  label->property_label().signal_changed().connect([&] { ++notified; });
  bar.SetPanelText(1, "http://ornek.example/ yükleniyor");
  bar.SetPanelText(1, "http://ornek.example/ yükleniyor");
  // The second call repeats the text already shown and is not written to the label.
  EXPECT_EQ(notified, 1);
  bar.SetPanelText(0, "Bitti");
  EXPECT_EQ(bar.PanelText(0), "Bitti");
  EXPECT_EQ(bar.PanelText(1), "http://ornek.example/ yükleniyor");
  // Long texts widen neither the first panel nor the window.
  const int window_width = form.get_allocated_width();
  bar.SetPanelText(0, Glib::ustring(300, 'x'));
  bar.SetPanelText(1, Glib::ustring(300, 'y'));
  // The sizes change only when the window is laid out again. Without this wait the checks would
  // read the old allocations and pass whatever the texts did.
  ASSERT_TRUE(testing_support::SpinUntilLaidOut(form));
  EXPECT_EQ(first->get_allocated_width(), 200);
  EXPECT_EQ(form.get_allocated_width(), window_width);
  form.Client().remove(bar);
}

// ---------------------------------------------------------------- Buttons

TEST_F(FrameworkTest, BitBtnStaysAtItsSizeWithALargePicture) {
  auto picture = fw::ThemePicture("document-open", 48);
  if (!picture) picture = fw::ThemePicture("image-missing", 48);
  ASSERT_TRUE(picture) << "the icon theme has no picture to try";
  // At 48 pixels the picture is taller than both buttons, 25 and 22 high, so a button that follows
  // its content would have to grow.
  ASSERT_EQ(picture->get_height(), 48);
  fw::Form form;
  fw::Panel panel;
  fw::BitBtn with_caption("Git");
  fw::BitBtn picture_only;
  form.Client().pack_start(panel, true, true);
  panel.Place(with_caption, 8, 8, 75, 25);
  panel.Place(picture_only, 100, 8, 23, 22);
  with_caption.SetPicture(picture);
  picture_only.SetPicture(picture);
  panel.show_all();
  form.SetClientSize(200, 60);
  fwtest::ShowAndWait(form);
  // Makes the size checks count: a button whose picture was dropped would keep its size too.
  EXPECT_TRUE(with_caption.Picture().HasPicture());
  EXPECT_EQ(with_caption.get_allocated_width(), 75);
  EXPECT_EQ(with_caption.get_allocated_height(), 25);
  EXPECT_EQ(picture_only.get_allocated_width(), 23);
  EXPECT_EQ(picture_only.get_allocated_height(), 22);
}

TEST_F(FrameworkTest, ThemePictureOfAMissingNameIsEmpty) {
  EXPECT_FALSE(fw::ThemePicture("ombrivo-no-such-icon-name", 16));
}

TEST_F(FrameworkTest, AThemePictureNamedForAButtonIsThereWhenTheButtonIsDrawn) {
  // Picks a name that the installed icon theme really has, so a failure below is not down to the
  // theme.
  const char* name = fw::ThemePicture("document-open", 48) ? "document-open" : "image-missing";
  fw::Form form;
  fw::Panel panel;
  fw::BitBtn named, missing, replaced;
  form.Client().pack_start(panel, true, true);
  panel.Place(named, 0, 0, 41, 41);
  panel.Place(missing, 50, 0, 41, 41);
  panel.Place(replaced, 100, 0, 41, 41);
  named.SetThemePicture(name, 48);
  missing.SetThemePicture("ombrivo-no-such-icon-name", 48);
  // This name finds no picture. If it is looked up later than the call, the empty outcome must not
  // wipe out the picture that is set directly afterwards.
  replaced.SetThemePicture("ombrivo-no-such-icon-name", 48);
  replaced.SetPicture(fw::ThemePicture(name, 16));
  panel.show_all();
  fwtest::ShowAndWait(form);
  // Read only after the form has been shown, as a name has to have become a picture by the time
  // the button is drawn and not necessarily on the call.
  EXPECT_TRUE(named.Picture().HasPicture());
  EXPECT_FALSE(missing.Picture().HasPicture());
  EXPECT_TRUE(replaced.Picture().HasPicture()) << "the picture given last counts";
}

TEST_F(FrameworkTest, SpeedButtonTakesNoFocus) {
  fw::Form form;
  fw::Panel panel;
  fw::Edit edit;
  fw::SpeedButton button("...");
  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  form.Client().pack_start(panel, true, true);
  panel.Place(edit, 8, 8, 100, 21);
  panel.Place(button, 120, 8, 23, 22);
  panel.show_all();
  fwtest::ShowAndWait(form);
  edit.SetFocus();
  fwtest::Click(button);
  EXPECT_EQ(clicks, 1);
  // The click ran the handler, yet the edit keeps the focus, so the user can go on typing where
  // they were.
  EXPECT_TRUE(edit.is_focus());
  // Focus asked for from code is refused as well, not just focus by mouse.
  button.grab_focus();
  EXPECT_FALSE(button.is_focus());
  EXPECT_FALSE(button.get_can_focus());
}

TEST_F(FrameworkTest, ClickFromCodeRunsTheHandlerAndLetsItsErrorThrough) {
  fw::BitBtn bit("Git");
  fw::SpeedButton speed("...");
  int runs = 0;
  bit.OnClick = [&] { ++runs; };
  speed.OnClick = [&] { ++runs; };
  bit.Click();
  speed.Click();
  EXPECT_EQ(runs, 2);
  bit.OnClick = [] { throw fw::Error("git olmadı"); };
  speed.OnClick = [] { throw fw::Error("hızlı olmadı"); };
  // Click lets the error out to its caller, as Check does on a radio button, while clicked() would
  // send it to the error report. That is why the dialog list stays empty.
  EXPECT_THROW(bit.Click(), fw::Error);
  EXPECT_THROW(speed.Click(), fw::Error);
  EXPECT_TRUE(recorders.dialogs.empty());
  // Without a handler, nothing happens.
  fw::BitBtn bare;
  EXPECT_NO_THROW(bare.Click());
}

// ---------------------------------------------------------------- Describe

TEST_F(FrameworkTest, DescribeSetsTooltipAndAccessibleNameAndDescription) {
  fw::Edit edit;
  // The one hint text serves both as the tooltip and as the accessible description; the shorter
  // name goes to assistive technology only.
  fw::Describe(edit, "Adres", "Gidilecek sayfanın adresi");
  EXPECT_EQ(edit.get_tooltip_text(), "Gidilecek sayfanın adresi");
  auto accessible = edit.get_accessible();
  ASSERT_TRUE(accessible);
  EXPECT_EQ(accessible->get_name(), "Adres");
  EXPECT_EQ(accessible->get_description(), "Gidilecek sayfanın adresi");

  // A name alone sets no tooltip.
  fw::BitBtn button;
  fw::Describe(button, "Git");
  EXPECT_FALSE(button.get_has_tooltip());
  EXPECT_EQ(button.get_accessible()->get_name(), "Git");
}

// ---------------------------------------------------------------- Placed controls

// Whatever its text and the fonts installed, a placed control has exactly its
// rectangle, and the panel or page it stands on keeps its own size.
TEST_F(FrameworkTest, PlacedControlsKeepTheirSizeWhateverTheirText) {
  // Two hundred wide letters ask for far more room than the widest rectangle below, 120 pixels, in
  // whatever font is installed.
  const Glib::ustring long_text(200, 'W');
  Gtk::Label ellipsized(long_text), plain(long_text);
  ellipsized.set_ellipsize(Pango::ELLIPSIZE_END);
  fw::BitBtn button(long_text);
  fw::RadioButton radio(long_text);
  fw::SpeedButton speed(long_text);
  fw::Edit edit;
  edit.SetText(long_text);
  Gtk::Label on_page(long_text);
  on_page.set_ellipsize(Pango::ELLIPSIZE_END);

  fw::Form form;
  fw::Panel panel;
  fw::Layers layers;
  form.Client().pack_start(panel, false, false);
  form.Client().pack_start(layers, false, false);
  struct Case {
    const char* name;
    Gtk::Widget& control;
    int left, top, width, height;
  } cases[] = {
      {"ellipsized label", ellipsized, 2, 3, 120, 25},
      {"label", plain, 130, 0, 60, 17},
      {"button with a caption", button, 200, 0, 41, 41},
      {"radio button", radio, 250, 0, 113, 17},
      {"speed button", speed, 370, 0, 73, 22},
      {"edit", edit, 450, 0, 33, 21},
  };
  for (const Case& c : cases) panel.Place(c.control, c.left, c.top, c.width, c.height);
  // Fill gives the layers a child that covers them, and on_page is then placed over it at a fixed
  // rectangle, like a caption on a page.
  Gtk::Label filler;
  layers.Fill(filler);
  layers.Place(on_page, 5, 4, 150, 25);
  form.Client().show_all();
  // The placed control furthest to the right, the edit, ends at 450 + 33 = 483, so 500 is enough
  // for the panel unless some text pushes its way through.
  form.SetClientSize(500, 120);
  fwtest::ShowAndWait(form);

  for (const Case& c : cases) {
    int x = -1, y = -1;
    c.control.translate_coordinates(cases[0].control, 0, 0, x, y);
    // Measured from the first control and not from the panel, so any border the panel has does not
    // matter. For the button with a caption this gives x = 200 - 2 = 198 and y = 0 - 3 = -3.
    EXPECT_EQ(x, c.left - cases[0].left) << c.name;
    EXPECT_EQ(y, c.top - cases[0].top) << c.name;
    EXPECT_EQ(c.control.get_allocated_width(), c.width) << c.name;
    EXPECT_EQ(c.control.get_allocated_height(), c.height) << c.name;
  }
  EXPECT_EQ(panel.get_allocated_width(), 500);
  // The tallest control is 41 pixels high and stands at the top, so the panel may be at most 4
  // pixels higher than that.
  EXPECT_LE(panel.get_allocated_height(), 41 + 4);
  int x = -1, y = -1;
  on_page.translate_coordinates(layers, 0, 0, x, y);
  // Here the distance is from the layers themselves, so a placed child stands exactly at the
  // coordinates it was given.
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(on_page.get_allocated_width(), 150);
  EXPECT_EQ(on_page.get_allocated_height(), 25);
  // Still the width of the form: the 200 letters of the label on the page have not widened the
  // layers.
  EXPECT_EQ(layers.get_allocated_width(), 500);
}
