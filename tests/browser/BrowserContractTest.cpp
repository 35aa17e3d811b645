// The same cases against the test double and the real control, so that what
// the windows' tests learn from the double holds for the engine.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Engine.h"
#include "Support.h"
#include "browser/FakeBrowser.h"

namespace {

using testing_support::RaisedMessage;
using testing_support::StringStream;
using testing_support::TestServer;

// The double has no pages: its harness plays the part of the server.
struct FakeHarness {
  void Serve(const std::string& path, const std::string& body, const std::string& content_type) {
    pages[path] = {body, content_type};
  }
  void Open(const std::string& path) {
    browser.Navigate(server.HostPort() + path);
    const auto& [body, type] = pages.at(path);
    browser.has_document = true;
    browser.html_document = type.starts_with("text/html");
    browser.markup = body;
  }
  bool Settled(const std::string& url) { return browser.LocationURL() == url; }

  TestServer server;
  browser::FakeBrowser browser;
  std::map<std::string, std::pair<std::string, std::string>> pages;
};

struct EngineHarness {
  EngineHarness() { engine.Show(browser); }
  void Serve(const std::string& path, const std::string& body, const std::string& content_type) {
    server.Page(path, body, content_type);
  }
  void Open(const std::string& path) { browser.Navigate(server.HostPort() + path); }
  bool Settled(const std::string& url) { return testing_support::WaitUntilLoaded(browser, url); }

  testing_support::Engine engine;
  TestServer server;
  browser::WebKitBrowser browser{engine.session};
};

template <class Harness>
class BrowserContract : public ::testing::Test {
 protected:
  BrowserContract() {
    h.Serve("/a", "<html><head><title>A</title></head><body>a</body></html>", "text/html; charset=utf-8");
    h.Serve("/b", "<html><head><title>B</title></head><body>b</body></html>", "text/html; charset=utf-8");
  }
  browser::WebBrowser& Browser() { return h.browser; }
  Harness h;
};

struct HarnessNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, FakeHarness> ? "Fake" : "WebKit";
  }
};

using Harnesses = ::testing::Types<FakeHarness, EngineHarness>;
TYPED_TEST_SUITE(BrowserContract, Harnesses, HarnessNames);

TYPED_TEST(BrowserContract, HoldsNothingBeforeAnyLoad) {
  EXPECT_EQ(this->Browser().LocationURL(), "");
  EXPECT_EQ(this->Browser().LocationName(), "");
  EXPECT_EQ(this->Browser().GetDocument(), nullptr);
  EXPECT_EQ(this->Browser().LoadProgress(), 0.0);
}

TYPED_TEST(BrowserContract, AddressWithoutSchemeLoadsOverHttp) {
  this->h.Open("/a");
  EXPECT_TRUE(this->h.Settled(this->h.server.Url("/a"))) << this->Browser().LocationURL();
  // A load that has ended leaves no progress on show.
  EXPECT_EQ(this->Browser().LoadProgress(), 0.0);
}

TYPED_TEST(BrowserContract, HistoryStepsRaiseWhereThereIsNoPage) {
  EXPECT_EQ(RaisedMessage([&] { this->Browser().GoBack(); }), "Geri gidilecek sayfa yok");
  EXPECT_EQ(RaisedMessage([&] { this->Browser().GoForward(); }), "İleri gidilecek sayfa yok");
  this->h.Open("/a");
  ASSERT_TRUE(this->h.Settled(this->h.server.Url("/a")));
  EXPECT_EQ(RaisedMessage([&] { this->Browser().GoBack(); }), "Geri gidilecek sayfa yok");
  EXPECT_EQ(RaisedMessage([&] { this->Browser().GoForward(); }), "İleri gidilecek sayfa yok");
}

TYPED_TEST(BrowserContract, BackAndForwardStepThroughTwoLoads) {
  const std::string a = this->h.server.Url("/a"), b = this->h.server.Url("/b");
  this->h.Open("/a");
  ASSERT_TRUE(this->h.Settled(a));
  this->h.Open("/b");
  ASSERT_TRUE(this->h.Settled(b));

  this->Browser().GoBack();
  ASSERT_TRUE(this->h.Settled(a)) << this->Browser().LocationURL();
  EXPECT_EQ(RaisedMessage([&] { this->Browser().GoBack(); }), "Geri gidilecek sayfa yok");
  this->Browser().GoForward();
  ASSERT_TRUE(this->h.Settled(b)) << this->Browser().LocationURL();
  EXPECT_EQ(RaisedMessage([&] { this->Browser().GoForward(); }), "İleri gidilecek sayfa yok");
}

TYPED_TEST(BrowserContract, HtmlDocumentSavesItsMarkup) {
  const std::string markup = "<html><head><title>Kayıt</title></head><body>çğış</body></html>";
  this->h.Serve("/save", markup, "text/html; charset=utf-8");
  this->h.Open("/save");
  ASSERT_TRUE(this->h.Settled(this->h.server.Url("/save")));
  auto document = this->Browser().GetDocument();
  ASSERT_NE(document, nullptr);
  StringStream stream;
  EXPECT_GE(document->QueryPersistStreamInit().Save(stream, true), 0);
  EXPECT_EQ(stream.data, markup);
}

TYPED_TEST(BrowserContract, PlainTextIsNoHtmlDocument) {
  this->h.Serve("/notes.txt", "just text", "text/plain");
  this->h.Open("/notes.txt");
  ASSERT_TRUE(this->h.Settled(this->h.server.Url("/notes.txt")));
  auto document = this->Browser().GetDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(RaisedMessage([&] { document->QueryPersistStreamInit(); }), "Belge bu arabirimi desteklemiyor");
}

TYPED_TEST(BrowserContract, ZoomLevelIsWhatWasSet) {
  this->h.Open("/a");
  ASSERT_TRUE(this->h.Settled(this->h.server.Url("/a")));
  EXPECT_DOUBLE_EQ(this->Browser().ZoomLevel(), 1.0);
  this->Browser().SetZoomLevel(1.5);
  EXPECT_DOUBLE_EQ(this->Browser().ZoomLevel(), 1.5);
  this->h.Open("/b");
  ASSERT_TRUE(this->h.Settled(this->h.server.Url("/b")));
  EXPECT_DOUBLE_EQ(this->Browser().ZoomLevel(), 1.5) << "the zoom stays with the control, page after page";
}

TYPED_TEST(BrowserContract, FindCountsTheMatchesCaseAside) {
  this->h.Serve("/fruit", "<html><head><title>Meyve</title></head><body>Elma, armut, elma; bir ELMA daha.</body></html>",
                "text/html; charset=utf-8");
  this->h.Open("/fruit");
  ASSERT_TRUE(this->h.Settled(this->h.server.Url("/fruit")));
  struct Case {
    const char* text;
    int matches;
  };
  for (const Case& c : {Case{"elma", 3}, Case{"armut", 1}, Case{"muz", 0}}) {
    int counted = -1;
    this->Browser().OnMatchesCounted = [&](int matches) { counted = matches; };
    this->Browser().Find(c.text);
    EXPECT_TRUE(testing_support::SpinUntil([&] { return counted != -1; })) << c.text;
    EXPECT_EQ(counted, c.matches) << c.text;
    this->Browser().FindNext();
    this->Browser().FindPrevious();
  }
  this->Browser().EndFind();
}

TYPED_TEST(BrowserContract, FindStepsRaiseNothingBeforeAnySearch) {
  std::vector<int> counts;
  this->Browser().OnMatchesCounted = [&](int matches) { counts.push_back(matches); };
  auto steps = [&] {
    EXPECT_NO_THROW(this->Browser().FindNext());
    EXPECT_NO_THROW(this->Browser().FindPrevious());
    EXPECT_NO_THROW(this->Browser().EndFind());
    EXPECT_NO_THROW(this->Browser().Find(""));
  };
  steps();  // no page yet: nothing is loaded for them
  EXPECT_EQ(this->Browser().LocationURL(), "");
  EXPECT_EQ(this->Browser().GetDocument(), nullptr);

  this->h.Serve("/fruit", "<html><head><title>Meyve</title></head><body>elma, Elma</body></html>",
                "text/html; charset=utf-8");
  this->h.Open("/fruit");
  ASSERT_TRUE(this->h.Settled(this->h.server.Url("/fruit")));
  steps();
  // The first search after them counts as any search does, and is the only count.
  this->Browser().Find("elma");
  ASSERT_TRUE(testing_support::SpinUntil([&] { return !counts.empty(); }));
  EXPECT_EQ(counts, std::vector<int>{2});
  EXPECT_EQ(this->Browser().LocationURL(), this->h.server.Url("/fruit"));
}

}  // namespace
