// The search command over the real engine, with local servers as the three
// search services: what reaches each service, in which order, and popups
// opened from the panes while the search window is shown.
#include <libsoup/soup.h>

#include <map>
#include <set>

#include "EngineApp.h"
#include "FrameworkTest.h"

namespace {

using namespace std::chrono_literals;
using popup_tests::Page;
using popup_tests::Popups;
using popup_tests::WhileModal;
using testing_support::SpinUntil;
using testing_support::TestServer;

// A query as a form decodes it: "+" and "%20" are spaces, "%26" an ampersand inside a value.
std::map<std::string, std::string> Decoded(const std::string& query) {
  // A map holds one value for each name and sorts the names, so comparing two of them ignores the
  // order of the fields in the query. Tests that care about order or spelling look at the raw
  // query as well.
  std::map<std::string, std::string> fields;
  GHashTable* table = soup_form_decode(query.c_str());
  GHashTableIter it;
  gpointer key, value;
  g_hash_table_iter_init(&it, table);
  while (g_hash_table_iter_next(&it, &key, &value))
    fields[static_cast<const char*>(key)] = static_cast<const char*>(value);
  // The strings were copied into the map in the loop; those in the table go with this last
  // reference.
  g_hash_table_unref(table);
  return fields;
}

using PaneTag = std::pair<int, std::vector<int>*>;

// Logs the pane's number each time it is sent to an address.
void OnUriChanged(GObject*, GParamSpec*, gpointer tag) {
  // The tag points into a vector of the test body, so the handler must be disconnected before that
  // vector goes or moves its elements.
  auto* t = static_cast<PaneTag*>(tag);
  t->second->push_back(t->first);
}

// Searching backwards from position 0 can match at index 0 alone, so a prefix found later in the
// string does not count.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  // The size test comes first because the unsigned subtraction would wrap around for a string
  // shorter than the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Fixture for searches that go out over HTTP. Search drives the main window's button while the
// search window is modal, and Last then picks the newest request a service received, so a test can
// run several searches in a row and look at each in turn.
class EngineSearchTest : public popup_tests::EngineApp {
 protected:
  EngineSearchTest() {
    yahoo.Page("/bin/search", Page("Yahoo Sonuçları"));
    google.Page("/search", Page("Google Sonuçları"));
    tr.Page("/src/", Page("Türkçe Sonuçlar"));
  }
  // One search for `term`; returns once every service has had its request
  // and the user has closed the window.
  void Search(const std::string& term, const std::function<void()>& also = {}) {
    // The counts are taken before the click, and the wait asks for growth beyond them, so requests
    // left from an earlier search in the same test cannot satisfy it.
    const int y = yahoo.Hits("/bin/search"), g = google.Hits("/search"), t = tr.Hits("/src/");
    Form1().Edit4.SetText(term);
    // Must stand before the click: Click does not return until the modal window closes, so the
    // waiting and the closing have to be arranged beforehand.
    WhileModal modal(Form2(), [&] {
      EXPECT_TRUE(SpinUntil(
          [&] { return yahoo.Hits("/bin/search") > y && google.Hits("/search") > g && tr.Hits("/src/") > t; }, 30s));
      // Runs while the window is still up and after the three services were asked.
      if (also) also();
    });
    Form1().BitBtn6.Click();
    // The expectations in the lambda prove nothing if it never ran, so the modal run itself is
    // checked too.
    EXPECT_TRUE(modal.ran_modal);
    EXPECT_FALSE(modal.expired);
    EXPECT_FALSE(Form2().get_visible());
  }
  static const TestServer::Request& Last(const TestServer& server, const std::string& path) {
    // Walks from the newest request back, so after several searches the latest one for the path is
    // found.
    for (auto it = server.Requests().rbegin(); it != server.Requests().rend(); ++it)
      if (it->path == path) return *it;
    throw std::runtime_error("no request for " + path);
  }
};

TEST_F(EngineSearchTest, EachServiceGetsTheTermAsOneValueAndTheFixedPartsAsWritten) {
  // One round adds 6 bytes, so the loop stops after 1667 rounds at 10002 bytes. Whole rounds are
  // added, so no letter is cut in the middle.
  std::string long_term;
  while (long_term.size() < 10000) long_term += "ab ç&";  // counted in bytes: ç is two
  struct Case {
    const char* name;
    std::string term;
  } cases[] = {
      {"plain", "kitap"},          {"empty", ""},           {"ampersand", "a&b"},
      {"plus and percent", "c++ 50%"}, {"Turkish letters", "çığır öğün"}, {"number sign", "#x"},
      {"spaces only", "     "},    {"very long", long_term},
  };
  // The cases share one fixture and its servers; each pass reads the requests of its own search
  // through Last.
  for (const auto& c : cases) {
    Search(c.term);
    const std::string top = Last(yahoo, "/bin/search").query;
    const std::string middle = Last(google, "/search").query;
    const std::string bottom = Last(tr, "/src/").query;
    EXPECT_TRUE(StartsWith(top, "p=")) << c.name;
    // The whole map is compared, so a term that leaks out of its value fails. With "a&b" sent
    // unescaped, p would come back as "a".
    EXPECT_EQ(Decoded(top), (std::map<std::string, std::string>{{"p", c.term}})) << c.name;
    EXPECT_TRUE(StartsWith(middle, "hl=tr&ie=UTF8&oe=UTF8&q=")) << c.name << ": " << middle;
    // Decoding turns both "+" and "%20" into a space, so the spelling of the fixed tail can be
    // checked on the raw query alone.
    EXPECT_TRUE(EndsWith(middle, "&btnG=Google%27da+Ara&lr=lang_tr")) << c.name << ": " << middle;
    EXPECT_EQ(Decoded(middle), (std::map<std::string, std::string>{
                                   {"hl", "tr"}, {"ie", "UTF8"}, {"oe", "UTF8"}, {"q", c.term},
                                   {"btnG", "Google'da Ara"}, {"lr", "lang_tr"}}))
        << c.name;
    EXPECT_TRUE(StartsWith(bottom, "q=")) << c.name << ": " << bottom;
    EXPECT_TRUE(EndsWith(bottom, "&submit=+ara+&meta=ltr")) << c.name << ": " << bottom;
    // The blanks around "ara" are part of the value: "+ara+" decodes to " ara ".
    EXPECT_EQ(Decoded(bottom),
              (std::map<std::string, std::string>{{"q", c.term}, {"submit", " ara "}, {"meta", "ltr"}}))
        << c.name;
  }
  EXPECT_TRUE(recorders.dialogs.empty());
}

TEST_F(EngineSearchTest, PanesStartInOrderBeforeTheWindowShowsAndASecondSearchReloadsThem) {
  std::vector<int> started;
  // The engine makes a pane's view at its first operation; the log needs them before the search.
  browser::WebBrowser* panes[] = {Form2().WebBrowser1.get(), Form2().WebBrowser2.get(), Form2().WebBrowser3.get()};
  std::vector<PaneTag> tags;
  for (int k = 0; k < 3; ++k) {
    // Any operation would create the view; Stop does so without loading an address.
    panes[k]->Stop();
    tags.emplace_back(k + 1, &started);
  }
  // A second loop, because emplace_back may move the elements of the vector. The handlers keep
  // pointers to them, so the tags must all be in place before the first is connected.
  for (int k = 0; k < 3; ++k)
    g_signal_connect(View(*panes[k]), "notify::uri", G_CALLBACK(&OnUriChanged), &tags[k]);
  // What stands when the window comes up: the panes started so far, in order, and their addresses.
  std::vector<std::vector<int>> started_at_show;
  std::vector<std::vector<std::string>> uris_at_show;
  Form2().signal_show().connect([&] {
    // Stores a copy, since the log is cleared before the next search and goes on growing after the
    // window is up.
    started_at_show.push_back(started);
    std::vector<std::string> uris;
    for (auto* pane : panes) uris.push_back(pane->LocationURL());
    uris_at_show.push_back(uris);
  });

  const char* terms[] = {"ilk", "ikinci"};
  for (const char* term : terms) {
    started.clear();
    Search(term);
    // The pages settle before the next search, so that the log holds only what that search started.
    ASSERT_TRUE(SpinUntil([&] {
      // One pane still loading is enough to keep waiting.
      for (auto* pane : panes)
        if (webkit_web_view_is_loading(View(*pane))) return false;
      return true;
    }, 30s));
    for (auto* pane : panes) ASSERT_TRUE(Answers(*pane));
  }
  // Asserted before the loop indexes both lists by search number.
  ASSERT_EQ(uris_at_show.size(), 2u);
  for (int s = 0; s < 2; ++s) {
    // Exactly one address change for each pane, in pane order, and all three before the show
    // signal.
    EXPECT_EQ(started_at_show[s], (std::vector<int>{1, 2, 3})) << s;
    EXPECT_TRUE(StartsWith(uris_at_show[s][0], yahoo.Url("/bin/search?p=") + terms[s])) << uris_at_show[s][0];
    // The term follows further fields here, so only the beginning is compared; the other two
    // addresses carry it right after the first "=".
    EXPECT_TRUE(StartsWith(uris_at_show[s][1], google.Url("/search?hl=tr"))) << uris_at_show[s][1];
    EXPECT_TRUE(StartsWith(uris_at_show[s][2], tr.Url("/src/?q=") + terms[s])) << uris_at_show[s][2];
  }
  EXPECT_EQ(yahoo.Hits("/bin/search"), 2);
  EXPECT_EQ(google.Hits("/search"), 2);
  EXPECT_EQ(tr.Hits("/src/"), 2);
  // The tags are locals of this test, so the views must stop pointing at them before it returns.
  for (int k = 0; k < 3; ++k) g_signal_handlers_disconnect_by_data(View(*panes[k]), &tags[k]);
}

TEST_F(EngineSearchTest, PanesOverTheEngineKeepTheirHeightsAndTheMiddleOneTakesTheRest) {
  using popup_tests::Box;
  using popup_tests::PlaceIn;
  Search("düzen", [&] {
    app::TForm2& f = Form2();
    ASSERT_TRUE(popup_tests::WaitUntilLaidOut(f));
    for (int height : {689, 800}) {
      // 689 is the height the window opens with; only the second pass resizes.
      if (height != 689) {
        f.resize(742, height);
        // A resize takes effect later in the main loop, so the places are read after the new
        // height has arrived.
        ASSERT_TRUE(SpinUntil([&] { return f.Client().get_allocated_height() == height; })) << height;
        ASSERT_TRUE(testing_support::SpinUntilLaidOut(f)) << height;
      }
      EXPECT_EQ(PlaceIn(f.Panel1, f.Client()), (Box{0, 0, 742, 265})) << height;
      // The outer panes take 265 + 223 = 488, which leaves the middle one 201 at height 689 and
      // 312 at 800. Its page is 2 less each way for the 1-px border.
      EXPECT_EQ(PlaceIn(f.Panel3, f.Client()), (Box{0, 265, 742, height - 488})) << height;
      EXPECT_EQ(PlaceIn(f.Panel2, f.Client()), (Box{0, height - 223, 742, 223})) << height;
      EXPECT_EQ(PlaceIn(f.WebBrowser2->Widget(), f.Panel3), (Box{1, 1, 740, height - 490})) << height;
    }
  });
}

TEST_F(EngineSearchTest, PopupsFromAPaneBelongToTheSearchWindowAreUsableAndAbove) {
  // Set before the search, so the top pane's page opens a second window by script as it loads.
  yahoo.Page("/bin/search", Page("Yahoo Sonuçları", "window.open('/sonuc.htm');"));
  yahoo.Page("/sonuc.htm", Page("Sonuç"));
  StartProgram();
  app::TForm3* popup = nullptr;
  // Set inside the modal run and checked after it. A failed assertion in the lambda leaves only
  // the lambda, and the flag then stays false.
  bool took_input = false;
  Search("bir", [&] {
    ASSERT_TRUE(SpinUntil([&] { return Popups(Form2()).size() == 1; }, 30s));
    popup = Popups(Form2())[0];
    ASSERT_TRUE(SpinUntil([&] { return Loaded(*popup->WebBrowser1, yahoo.Url("/sonuc.htm")); }, 30s));
    ASSERT_TRUE(popup_tests::WaitUntilLaidOut(*popup));
    EXPECT_TRUE(popup->get_visible());
    EXPECT_TRUE(popup_tests::KeptAbove(*popup));
    EXPECT_FALSE(popup_tests::KeptAbove(Form2()));
    fwtest::Click(popup->Edit1);
    // A click into the address box switches the popup's timer off, so a stopped timer shows that
    // the click got through while the search window was modal.
    took_input = !popup->Timer1.Enabled();
    // The pane keeps its own page; the new address went to the popup.
    EXPECT_TRUE(SpinUntil([&] { return Form2().WebBrowser1->LocationName() == "Yahoo Sonuçları"; }, 30s));
  });
  EXPECT_TRUE(took_input);
  ASSERT_NE(popup, nullptr);
  // The search window is closed by now, and its popup stays open.
  EXPECT_TRUE(popup->get_visible());
  EXPECT_TRUE(Popups(Form1()).empty());
  EXPECT_TRUE(recorders.dialogs.empty());
}

}  // namespace
