// What assistive technology reads of the four windows: every control a user
// works with has a name and, where it has a hint, the hint as description.
#include <atk/atk.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FrameworkTest.h"

namespace {

// ATK gives a null pointer for an object without a name, and a std::string must not be built from
// null; an empty string stands for "no name" instead. The text belongs to the accessible object,
// so it is copied and not freed.
std::string Name(Gtk::Widget& w) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(w.gobj()));
  return name ? name : "";
}
std::string Description(Gtk::Widget& w) {
  const char* text = atk_object_get_description(gtk_widget_get_accessible(w.gobj()));
  return text ? text : "";
}

// Roles a user acts on or reads.
bool Interactive(AtkRole role) {
  // Only the roles listed here count as needing a name. Anything else, such as a label, a panel or
  // a scroll bar, falls to the default and is never reported, so a new kind of control has to be
  // added here to be checked.
  switch (role) {
    case ATK_ROLE_PUSH_BUTTON:
    case ATK_ROLE_TOGGLE_BUTTON:
    case ATK_ROLE_RADIO_BUTTON:
    case ATK_ROLE_CHECK_BOX:
    case ATK_ROLE_TEXT:
    case ATK_ROLE_ENTRY:
    case ATK_ROLE_COMBO_BOX:
    case ATK_ROLE_PAGE_TAB:
    case ATK_ROLE_TABLE:
    case ATK_ROLE_TREE_TABLE:
    case ATK_ROLE_LIST:
      return true;
    default:
      return false;
  }
}

// Every showing, interactive object under `object` that has no name, as "role at path".
void Unnamed(AtkObject* object, const std::string& path, std::vector<std::string>& out) {
  // The state set comes with a reference of its own, which is dropped as soon as the one question
  // has been asked of it.
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool showing = atk_state_set_contains_state(states, ATK_STATE_SHOWING);
  g_object_unref(states);
  // Returning here leaves out the whole subtree, not just this object. A closed list or a hidden
  // window therefore yields no findings at all, which is why the callers open and show things
  // before they ask.
  if (!showing) return;
  const AtkRole role = atk_object_get_role(object);
  const char* name = atk_object_get_name(object);
  // The path grows by one step for each level, with the name in brackets where there is one: an
  // unnamed text box inside an unnamed filler reads "/filler/text". That lets a failure message
  // point to the control.
  const std::string here = path + "/" + atk_role_get_name(role) + (name && *name ? "(" + std::string(name) + ")" : "");
  if (Interactive(role) && !(name && *name)) out.push_back(here);
  const int n = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < n; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    // A child may be missing although it was counted; the walk passes over it and goes on with its
    // siblings.
    if (!child) continue;
    Unnamed(child, here, out);
    // The child was handed over with a reference, held until its own subtree has been walked.
    g_object_unref(child);
  }
}

// The starting path is empty, so each reported path begins with "/" and the role of the window
// itself. An empty result means either that all is named or that the window is not showing, so
// show it first.
std::vector<std::string> UnnamedIn(Gtk::Window& window) {
  std::vector<std::string> out;
  Unnamed(gtk_widget_get_accessible(GTK_WIDGET(window.gobj())), "", out);
  return out;
}

// A widget without a tooltip gives an empty string, which is the same value the tables use for "no
// hint".
std::string Tooltip(Gtk::Widget& w) { return w.get_tooltip_text().raw(); }

class NamesTest : public AppFixture {
 protected:
  // The base fixture goes first, as the rest uses what it prepares. The main window is then shown
  // and waited for, since Unnamed sees only objects that are showing.
  void SetUp() override {
    AppFixture::SetUp();
    ShowMainWindow();
    fwtest::ShowAndWait(Form1());
  }
};

// Checks name and description through ATK and the tooltip through GTK against one table, so that
// the spoken hint and the visible one cannot drift apart.
TEST_F(NamesTest, EachControlHasItsNameAndItsHintAsDescription) {
  app::TForm1& f = Form1();
  app::TForm3& p = *start_popup;
  app::TForm4& s = *context.Form4;
  // `control` only points at a widget owned by its form; `where` is there to name the row in a
  // failure message.
  struct Case {
    const char* where;
    Gtk::Widget* control;
    std::string name;
    std::string hint;  // empty: the control has none
  };
  const std::string open = "Bu Seçenek İle Web Sitelerine Hızlı Girersiniz Ancak Adresiniz Görünür.";
  const std::string hidden =
      "Bu Seçenek İle Tüm Sitelere Gizli Girersiniz Adresiniz Görünmez Ayrıca Yasaklı Tüm Sitelerede Girebilirsiniz.";
  // Each combo box has two rows, one for itself and one for its inner part (the entry or the
  // list), because the keyboard focus can be in the part and it must then read the same.
  const std::vector<Case> cases = {
      {"Form1.BitBtn1", &f.BitBtn1, "Geri", "Geri"},
      {"Form1.BitBtn2", &f.BitBtn2, "İleri", "İleri"},
      {"Form1.BitBtn5", &f.BitBtn5, "Yenile", "Sayfayı Yenile"},
      {"Form1.Edit1", &f.Edit1, "Adres", "Dolaşmak İstediğiniz Adresi Buraya Yazınız"},
      {"Form1.BitBtn3", &f.BitBtn3, "Git", "Adrese Git"},
      {"Form1.BitBtn4", &f.BitBtn4, "Durdur", "Durdur"},
      {"Form1.Edit4", &f.Edit4, "Arama", "Aramak İstediğiniz Kelimeleri Yazınız"},
      {"Form1.SpeedButton1", &f.SpeedButton1, "Kaydetme Seçenekleri", "Sayfayı Kaydetme Seçenekleri"},
      {"Form1.RadioButton1", &f.RadioButton1, "Açık Dolaş", open},
      {"Form1.RadioButton2", &f.RadioButton2, "Gizli Dolaş", hidden},
      {"Form1.ComboBoxEx1", &f.ComboBoxEx1, "Sunucu", "Giz Dolaşmanız İçin Ülke Adresleri"},
      {"Form1.ComboBoxEx1 field", f.ComboBoxEx1.get_entry(), "Sunucu", "Giz Dolaşmanız İçin Ülke Adresleri"},
      {"Form1.ComboBox1", &f.ComboBox1, "Geçmiş", "Ziyaret Edilen Web Siteleri"},
      {"Form1.ComboBox1 list", &f.ComboBox1.List(), "Geçmiş", "Ziyaret Edilen Web Siteleri"},
      {"Form1.BitBtn6", &f.BitBtn6, "Ara", "Ara"},
      {"Form3.SpeedButton1", &p.SpeedButton1, "GERİ", ""},
      {"Form3.SpeedButton2", &p.SpeedButton2, "İLERİ", ""},
      {"Form3.SpeedButton5", &p.SpeedButton5, "YENİLE", ""},
      {"Form3.Edit1", &p.Edit1, "Adres", ""},
      {"Form3.SpeedButton3", &p.SpeedButton3, "GİT", ""},
      {"Form3.SpeedButton4", &p.SpeedButton4, "DUR", ""},
      {"Form4.SpeedButton1", &s.SpeedButton1, "HTML Olarak Kaydet", ""},
      {"Form4.SpeedButton2", &s.SpeedButton2, "TEXT Olarak Kaydet", ""},
      {"Form4.SpeedButton4", &s.SpeedButton4, "Kapat", ""},
  };
  // These are expectations and not assertions, so one run reports every wrong row.
  for (const Case& c : cases) {
    EXPECT_EQ(Name(*c.control), c.name) << c.where;
    EXPECT_EQ(Description(*c.control), c.hint) << c.where;
  }
  // The hint shows as the control's tooltip; a part shows its control's, as
  // GTK asks the parents of a widget without a tooltip of its own.
  for (const Case& c : cases) {
    // The inner parts are recognised by address. Their own tooltip is not compared with the hint,
    // while their name and description were checked in the loop before.
    const bool part = c.control == f.ComboBoxEx1.get_entry() || c.control == &f.ComboBox1.List();
    if (!part) {
      EXPECT_EQ(Tooltip(*c.control), c.hint) << c.where;
    }
  }
}

TEST_F(NamesTest, NoControlAUserWorksWithIsLeftUnnamedInAnyWindow) {
  std::vector<std::string> unnamed = UnnamedIn(Form1());
  // The history list, open.
  Form1().ComboBox1.AddItem("ikinci.test");
  Form1().ComboBox1.DropDown();
  // The list has to be mapped before the next walk; otherwise the walk would skip it as not
  // showing and the test would pass without having looked at it.
  ASSERT_TRUE(testing_support::SpinUntil([&] { return Form1().ComboBox1.List().get_mapped(); }));
  // This walks the whole window again, not just the list, so a control unnamed in both states is
  // listed twice, once with the prefix.
  for (const std::string& s : UnnamedIn(Form1())) unnamed.push_back("with the list open: " + s);
  // The element type is spelled out because the three pointers are of different form classes. Each
  // window is shown, walked and hidden before the next.
  for (fw::Form* w : std::initializer_list<fw::Form*>{context.Form2, start_popup, context.Form4}) {
    fwtest::ShowAndWait(*w);
    for (const std::string& s : UnnamedIn(*w)) unnamed.push_back(w->Caption().raw() + ": " + s);
    w->hide();
  }
  // Comparing with an empty vector, rather than asking for its size, makes a failure print the
  // paths of the unnamed controls.
  EXPECT_EQ(unnamed, std::vector<std::string>{});
}

TEST_F(NamesTest, TabPagesCarryTheirCaptionsAndStatusPanelsReadTheirText) {
  app::TForm1& f = Form1();
  AtkObject* pages = gtk_widget_get_accessible(GTK_WIDGET(f.PageControl1.gobj()));
  // An assertion, because tab_name uses the child at each index without checking it for null.
  ASSERT_EQ(atk_object_get_n_accessible_children(pages), 5);
  // The name is copied into `text` before the reference is dropped, since the string belongs to
  // the tab's accessible object.
  auto tab_name = [&](int index) {
    AtkObject* tab = atk_object_ref_accessible_child(pages, index);
    EXPECT_EQ(atk_object_get_role(tab), ATK_ROLE_PAGE_TAB);
    const char* name = atk_object_get_name(tab);
    std::string text = name ? name : "";
    g_object_unref(tab);
    return text;
  };
  // Captions count from one and accessible children from zero: tab 1 is child 0 and must read
  // "Sayfa 1 (Normal), sekme 1 / 5".
  for (int tab = 1; tab <= 5; ++tab)
    EXPECT_EQ(tab_name(tab - 1), "Sayfa " + std::to_string(tab) + " (Normal), sekme " + std::to_string(tab) + " / 5");
  // A caption follows its page's title, and the name follows the caption;
  // tabs of the same title are told apart by their place.
  f.TabSheet3.SetCaption("Hoş Geldiniz");
  f.TabSheet4.SetCaption("Hoş Geldiniz");
  EXPECT_EQ(tab_name(2), "Hoş Geldiniz, sekme 3 / 5");
  EXPECT_EQ(tab_name(3), "Hoş Geldiniz, sekme 4 / 5");
  EXPECT_EQ(f.TabSheet3.TabLabel().get_text(), "Hoş Geldiniz") << "the caption shown has no number";

  f.StatusBar1.SetPanelText(0, "Ana Sayfa");
  f.StatusBar1.SetPanelText(1, "http://home.test/ Dolaşma Durumu: Açık!");
  std::vector<std::string> panels;
  AtkObject* bar = gtk_widget_get_accessible(GTK_WIDGET(f.StatusBar1.gobj()));
  EXPECT_EQ(atk_object_get_role(bar), ATK_ROLE_STATUSBAR);
  for (int i = 0; i < atk_object_get_n_accessible_children(bar); ++i) {
    AtkObject* frame = atk_object_ref_accessible_child(bar, i);
    if (atk_object_get_role(frame) == ATK_ROLE_NOTIFICATION) {  // what the bar announces, below
      g_object_unref(frame);
      continue;
    }
    // Each remaining child is a panel's frame and must hold just its label, as child 0 is taken
    // for the panel's text.
    ASSERT_EQ(atk_object_get_n_accessible_children(frame), 1);
    AtkObject* label = atk_object_ref_accessible_child(frame, 0);
    EXPECT_EQ(atk_object_get_role(label), ATK_ROLE_LABEL);
    ASSERT_TRUE(ATK_IS_TEXT(label));
    // An end offset of -1 means up to the end of the text. The result is a new string that the
    // caller frees.
    char* text = atk_text_get_text(ATK_TEXT(label), 0, -1);
    panels.push_back(text);
    g_free(text);
    g_object_unref(label);
    g_object_unref(frame);
  }
  EXPECT_EQ(panels, (std::vector<std::string>{"Ana Sayfa", "http://home.test/ Dolaşma Durumu: Açık!"}));
  // The advice of the search window is read as it stands.
  AtkObject* advice = gtk_widget_get_accessible(GTK_WIDGET(context.Form2->Panel4.gobj()));
  EXPECT_EQ(std::string(atk_object_get_name(advice)),
            "Bulduğunuz Sonucu Açmak İçin Sonuca Sağ Tıklayıp \"Yeni Pencerede Aç\" Seçeneğini Seçiniz.");
}

// Every object under `object`, depth first, with the widget it stands for.
void Walk(AtkObject* object, std::vector<AtkObject*>& out) {
  // Unlike Unnamed, this does not ask whether an object is showing, so closed and hidden parts are
  // listed too. A parent comes before its children, and siblings keep their order.
  out.push_back(object);
  const int n = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < n; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (!child) continue;
    Walk(child, out);
    g_object_unref(child);  // the widget's accessible lives as long as the widget
  }
}

// The pointers carry no references of their own. Use the result at once, before widgets in the
// tree are destroyed.
std::vector<AtkObject*> TreeOf(Gtk::Widget& w) {
  std::vector<AtkObject*> out;
  Walk(gtk_widget_get_accessible(w.gobj()), out);
  return out;
}

// Compares accessible objects by identity. A widget left out of the tree still has an accessible
// object when asked for it; it is just not reached from the window.
bool InTree(Gtk::Widget& window, Gtk::Widget& w) {
  const auto tree = TreeOf(window);
  return std::find(tree.begin(), tree.end(), gtk_widget_get_accessible(w.gobj())) != tree.end();
}

TEST_F(NamesTest, TheHistoryListReadsAsAComboBoxWithItsChosenItemAndItsItems) {
  app::TForm1& f = Form1();
  AtkObject* list = gtk_widget_get_accessible(GTK_WIDGET(f.ComboBox1.gobj()));
  EXPECT_EQ(atk_object_get_role(list), ATK_ROLE_COMBO_BOX);
  EXPECT_EQ(Name(f.ComboBox1), "Geçmiş");
  f.ComboBox1.AddItem("ikinci.test");
  f.ComboBox1.AddItem("üçüncü.test");
  int value_changes = 0;
  // The swapped form passes the counter as the first argument, so the handler needs no other
  // parameter. The plus sign turns the lambda into the plain function pointer that the macro can
  // cast.
  gulong watch = g_signal_connect_swapped(list, "value-changed", G_CALLBACK(+[](int* n) { ++*n; }), &value_changes);
  struct Case {
    int index;
    std::string text;
  };
  // The rows go from the item already chosen to another and then to none. Index 0 brings no
  // signal, 2 and -1 bring one each, which makes the two changes expected after the loop.
  for (const Case& c : {Case{0, "home.test"}, Case{2, "üçüncü.test"}, Case{-1, ""}}) {
    f.ComboBox1.SetItemIndex(c.index);
    ASSERT_TRUE(ATK_IS_VALUE(list));
    gdouble value = 0;
    gchar* text = nullptr;
    atk_value_get_value_and_text(ATK_VALUE(list), &value, &text);
    EXPECT_EQ(std::string(text ? text : "(null)"), c.text) << c.index;
    EXPECT_EQ(value, c.index);
    g_free(text);
    ASSERT_TRUE(ATK_IS_SELECTION(list));
    // At most one item is selected: the count is 1 for index 0 or 2, and 0 for index -1.
    EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(list)), c.index >= 0 ? 1 : 0);
    if (c.index >= 0) {
      // The 0 means the first selected item, not the first row: with index 2 chosen it must give
      // "üçüncü.test".
      AtkObject* chosen = atk_selection_ref_selection(ATK_SELECTION(list), 0);
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(std::string(atk_object_get_name(chosen)), c.text);
      g_object_unref(chosen);
    }
  }
  // The handler writes to a local variable, so it must be gone before the test returns.
  g_signal_handler_disconnect(list, watch);
  EXPECT_EQ(value_changes, 2) << "each new choice is announced (the first was chosen already)";

  // The items, closed as open: the one child is the list the control opens.
  ASSERT_EQ(atk_object_get_n_accessible_children(list), 1);
  AtkObject* items = atk_object_ref_accessible_child(list, 0);
  EXPECT_EQ(items, gtk_widget_get_accessible(GTK_WIDGET(f.ComboBox1.List().gobj())));
  // The link must hold both ways: the list is the combo box's child, and its parent is the combo
  // box.
  EXPECT_EQ(atk_object_get_parent(items), list);
  std::vector<std::string> names;
  // The tree also holds the list itself, so only the table cells are taken; walking depth first
  // gives them in row order.
  for (AtkObject* o : TreeOf(f.ComboBox1.List()))
    if (atk_object_get_role(o) == ATK_ROLE_TABLE_CELL) names.push_back(atk_object_get_name(o));
  EXPECT_EQ(names, (std::vector<std::string>{"home.test", "ikinci.test", "üçüncü.test"}));
  g_object_unref(items);
}

// Looks for the holders twice: by their own accessible objects, and by the text "1" or "0" on any
// text object in the window, which would also catch a holder reached by another way.
TEST_F(NamesTest, TheStateHoldersAreNotInTheTree) {
  app::TForm1& f = Form1();
  EXPECT_FALSE(InTree(f, f.Edit2));
  EXPECT_FALSE(InTree(f, f.Edit3));
  EXPECT_FALSE(InTree(f, f.StringGrid1));
  EXPECT_FALSE(InTree(f, f.Panel3));
  for (AtkObject* o : TreeOf(f)) {
    if (atk_object_get_role(o) != ATK_ROLE_TEXT || !ATK_IS_TEXT(o)) continue;
    char* text = atk_text_get_text(ATK_TEXT(o), 0, -1);
    const std::string shown = text ? text : "";
    g_free(text);
    EXPECT_TRUE(shown != "1" && shown != "0") << "a hidden edit's text in the tree: " << shown;
  }
  // The state is still there to be read and written.
  EXPECT_EQ(f.Edit2.Text(), "1");
  EXPECT_EQ(f.StringGrid1.Cell(4, 0), "Sayfa 5");
  EXPECT_TRUE(InTree(f, f.Edit1)) << "the test finds what is in the tree";
}

TEST_F(NamesTest, WindowsAndPanesAreNamedAfterWhatTheyShow) {
  app::TForm2& search = *context.Form2;
  struct Case {
    const char* where;
    Gtk::Widget* widget;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"top pane", &search.Panel1, "Yahoo"},
      {"middle pane", &search.Panel3, "Google"},
      {"bottom pane", &search.Panel2, "Türkçe Arama"},
      {"save window", context.Form4, "Kaydetme Seçenekleri"},
      {"search window", &search, "Ombrivo / Arama Sayfaları"},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(*c.widget), c.name) << c.where;
  EXPECT_EQ(context.Form4->Caption(), "Form4") << "the caption stays as it is, never seen";

  // A popup window is named after its page's title, which its timer makes its caption.
  browser::WebBrowser* page = app::TForm3::NewWindowFor(Form1(), context);
  // The popup just made is the last of the windows the main form owns. A cast to a reference
  // throws when the type is another, so a wrong object fails the test here.
  auto& popup = dynamic_cast<app::TForm3&>(*Form1().Owned().back());
  auto& fake = dynamic_cast<browser::FakeBrowser&>(*page);
  fake.Navigate("http://acilir.test/");
  fake.title = "Açılır Sayfa";
  // The tick is called directly, so the test does not have to wait for the timer.
  popup.Timer1Timer();
  EXPECT_EQ(Name(popup), "Açılır Sayfa");
}

// A screen reader hears that the shown tab's page has loaded, with its title,
// wherever the keyboard is; tabs out of sight load without a word.
TEST_F(NamesTest, TheShownTabsLoadsAreToldWithTheirTitleAndNoOtherTabsLoads) {
  app::TForm1& f = Form1();
  AtkObject* notice = gtk_widget_get_accessible(f.StatusBar1.Notice().gobj());
  EXPECT_EQ(atk_object_get_role(notice), ATK_ROLE_NOTIFICATION);
  std::vector<std::string> told;
  // The signal detail limits the handler to changes of the showing state, and only a change to
  // "on" is recorded, with the name the notice has at that moment.
  const gulong watch = g_signal_connect(
      notice, "state-change::showing",
      G_CALLBACK(+[](AtkObject* object, const char*, gboolean on, std::vector<std::string>* out) {
        if (on) out->push_back(atk_object_get_name(object));
      }),
      &told);
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> told;  // by this step
  };
  // The steps build on each other and must stay in this order: a title that comes late belongs to
  // the load of an earlier step, and from the eighth step on tab 2 is the shown one.
  const std::vector<Step> steps = {
      {"the shown tab's page loads", [&] { Tab(1).title = "Birinci"; Tab(1).Finish(); }, {"Birinci yüklendi"}},
      {"a tab out of sight loads", [&] { Tab(3).title = "Üçüncü"; Tab(3).Finish(); }, {}},
      {"a title changes without a load", [&] { Tab(1).title = "Yeni Başlık"; }, {}},
      {"a load ends before its title comes", [&] { Tab(1).Navigate("http://gec.test/"); Tab(1).Finish(); }, {}},
      {"meanwhile a tab out of sight loads", [&] { Tab(4).title = "Dört"; Tab(4).Finish(); }, {}},
      {"then the title comes", [&] { Tab(1).title = "Geç Gelen"; }, {"Geç Gelen yüklendi"}},
      {"the next title change is no load", [&] { Tab(1).title = "Sonra"; }, {}},
      {"a load ends in tab 2, then tab 2 is shown", [&] {
         Tab(2).Navigate("http://iki.test/");
         Tab(2).Finish();
         // Page indexes count from zero, so 1 shows tab 2. Its load had ended while it was out of
         // sight, so the title that follows must not be announced.
         f.PageControl1.SetActivePageIndex(1);
         Tab(2).title = "İkinci";
       }, {}},
      {"tab 2, shown, loads", [&] { Tab(2).Finish(); }, {"İkinci yüklendi"}},
      {"tab 1, now out of sight, gets its title late", [&] {
         Tab(1).Navigate("http://bir.test/");
         Tab(1).Finish();
         Tab(1).title = "Görünmez";
       }, {}},
  };
  for (const Step& s : steps) {
    // Cleared before each step, so the comparison holds only what that step announced.
    told.clear();
    s.act();
    EXPECT_EQ(told, s.told) << s.what;
  }
  // The handler keeps the address of the local `told`, so it is taken off before the test ends.
  g_signal_handler_disconnect(notice, watch);
  // Starting from -1 makes sure that the zero checked below came from the call.
  int minimum = -1, natural = -1;
  f.StatusBar1.Notice().get_preferred_width(minimum, natural);
  EXPECT_EQ(natural, 0) << "nothing of it shows on the screen";
}

// One page gets a title and four have none, which shows both sides in one pass: the accessible
// name falls back to the page number, while the visible label stays empty.
TEST_F(NamesTest, ATabWithoutATitleIsNamedAfterItsNumber) {
  app::TForm1& f = Form1();
  Tab(2).title = "İkinci";
  f.Timer1Timer();  // every other page has no title
  AtkObject* pages = gtk_widget_get_accessible(GTK_WIDGET(f.PageControl1.gobj()));
  std::vector<std::string> names, shown;
  for (int i = 0; i < 5; ++i) {
    AtkObject* tab = atk_object_ref_accessible_child(pages, i);
    names.push_back(atk_object_get_name(tab));
    g_object_unref(tab);
    // Sheet counts from one, the accessible children from zero; both lists are filled in the same
    // tab order.
    shown.push_back(f.Sheet(i + 1).TabLabel().get_text());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Sayfa 1, sekme 1 / 5", "İkinci, sekme 2 / 5", "Sayfa 3, sekme 3 / 5",
                                             "Sayfa 4, sekme 4 / 5", "Sayfa 5, sekme 5 / 5"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"", "İkinci", "", "", ""})) << "what the tabs show is the title";
}

}  // namespace
