// The real control against the real engine and a local server.
#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "Engine.h"
#include "Support.h"
#include "browser/FakeBrowser.h"

namespace {

using testing_support::Engine;
using testing_support::IsLoading;
using testing_support::RaisedMessage;
using testing_support::SpinUntil;
using testing_support::StringStream;
using testing_support::TestServer;
using testing_support::WaitForTitle;
using testing_support::WaitUntilLoaded;

// Takes every request and never answers it: a page that is still loading for as long as the test wants.
class SilentServer {
 public:
  // A null path makes OnRequest the handler for every path. It gets this as its user data, so the
  // object must stay at one address while the server runs; the tests keep it as a local that is
  // not moved.
  SilentServer() : server_(soup_server_new(nullptr, nullptr)) {
    soup_server_add_handler(server_.get(), nullptr, &SilentServer::OnRequest, this, nullptr);
    GError* error = nullptr;
    // Port 0 lets the system pick a free port, so this server can run beside the fixture's own.
    // The chosen number is read back from the server below.
    if (!soup_server_listen_local(server_.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
      // The text is copied out before the GError that owns it is freed, because the exception
      // needs it afterwards.
      std::string message = error->message;
      g_error_free(error);
      throw std::runtime_error("silent server: " + message);
    }
    // The list and the GUri objects in it belong to the caller, so both are released once the port
    // has been read.
    GSList* uris = soup_server_get_uris(server_.get());
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }
  ~SilentServer() { soup_server_disconnect(server_.get()); }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Raised by OnRequest from the main loop, so a test has to spin the loop, as SpinUntil does,
  // before it can see a change.
  int requests = 0;

 private:
  // The pause is what keeps the client waiting: without it libsoup would send a response as soon
  // as the handler returned. The count goes up first, so a test that sees 1 knows the load has
  // reached the server and is in flight.
  static void OnRequest(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer self) {
    ++static_cast<SilentServer*>(self)->requests;
    soup_server_message_pause(msg);
  }
  browser::GObjectPtr<SoupServer> server_;
  int port_ = 0;
};

class WebKitBrowserTest : public ::testing::Test {
 protected:
  // Runs after the members below are built, so every test, and every fixture derived from this
  // one, starts with the control already handed to the engine but not navigated.
  WebKitBrowserTest() { engine.Show(control); }

  // The result doubles as an expected value: the stop test compares saved bytes with
  // Page("Gösterilen"), so the markup has to be the same on every call.
  std::string Page(const std::string& title, const std::string& body = "") {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
  }

  // Declared first because control is built from engine.session. Members are destroyed in reverse
  // order, so the control goes before the engine and the session it uses.
  Engine engine;
  TestServer server;
  browser::WebKitBrowser control{engine.session};
};

TEST_F(WebKitBrowserTest, ViewComesWithTheFirstOperationNotWithReads) {
  EXPECT_EQ(control.LocationName(), "");
  EXPECT_EQ(control.LocationURL(), "");
  EXPECT_EQ(control.GetDocument(), nullptr);
  EXPECT_EQ(control.View(), nullptr);

  // Even an operation that fails creates the view: there is no history, so GoBack throws, yet
  // View() is no longer null afterwards. The four reads above must leave it null.
  EXPECT_THROW(control.GoBack(), browser::Error);
  EXPECT_NE(control.View(), nullptr);
}

TEST_F(WebKitBrowserTest, AddressWithoutSchemeReachesTheServerAndReadsBack) {
  server.Page("/x", Page("Başlık X"));
  // HostPort() carries no scheme, so the control has to complete the address itself. The full form
  // must read back, and a single hit shows that completing it cost no extra request.
  control.Navigate(server.HostPort() + "/x");
  ASSERT_TRUE(WaitForTitle(control, "Başlık X")) << control.LocationName().raw();
  EXPECT_EQ(control.LocationURL(), server.Url("/x"));
  EXPECT_EQ(server.Hits("/x"), 1);
}

TEST_F(WebKitBrowserTest, HistoryStepsBringBackTheTitles) {
  server.Page("/a", Page("Birinci"));
  server.Page("/b", Page("İkinci"));
  control.Navigate(server.Url("/a"));
  // Each page has to arrive before the next step. If the second Navigate overtook the first load,
  // "/a" might leave no history entry and GoBack would have nothing to return to.
  ASSERT_TRUE(WaitForTitle(control, "Birinci"));
  control.Navigate(server.Url("/b"));
  ASSERT_TRUE(WaitForTitle(control, "İkinci"));
  control.GoBack();
  EXPECT_TRUE(WaitForTitle(control, "Birinci"));
  control.GoForward();
  EXPECT_TRUE(WaitForTitle(control, "İkinci"));
}

TEST_F(WebKitBrowserTest, RefreshAsksTheServerAgain) {
  server.Page("/r", Page("Yenile"));
  control.Navigate(server.Url("/r"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/r")));
  ASSERT_EQ(server.Hits("/r"), 1);
  control.Refresh();
  // The hit count is awaited before the load state. The page already counts as loaded at this
  // address, so WaitUntilLoaded alone could succeed before the reload had begun.
  EXPECT_TRUE(SpinUntil([&] { return server.Hits("/r") == 2; }));
  EXPECT_TRUE(WaitUntilLoaded(control, server.Url("/r")));
}

TEST_F(WebKitBrowserTest, StopEndsALoadTheServerNeverAnswersAndKeepsThePageOnShow) {
  server.Page("/shown", Page("Gösterilen"));
  control.Navigate(server.Url("/shown"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/shown")));

  SilentServer silent;
  control.Navigate(silent.Url("/slow"));
  // Stop has to meet a load in flight. Waiting for the request proves that the engine has sent it,
  // and the check after it that the engine still waits for an answer.
  ASSERT_TRUE(SpinUntil([&] { return silent.requests == 1; }));
  ASSERT_TRUE(IsLoading(control));
  control.Stop();
  // The load may end a little after Stop returns, so the loop is spun, but for three seconds at
  // most.
  EXPECT_TRUE(SpinUntil([&] { return !IsLoading(control); }, std::chrono::seconds(3)));

  // The engine's main resource is the stopped load's by now; the document is still the page on show.
  EXPECT_EQ(control.LocationURL(), server.Url("/shown"));
  auto document = control.GetDocument();
  ASSERT_NE(document, nullptr);
  StringStream stream;
  // Save reports success as 0. The bytes must be those of "/shown", not of the stopped load.
  EXPECT_EQ(document->QueryPersistStreamInit().Save(stream, true), 0);
  EXPECT_EQ(stream.data, Page("Gösterilen"));
}

TEST_F(WebKitBrowserTest, AboutBlankHoldsNoDocument) {
  control.Navigate("about:blank");
  ASSERT_TRUE(WaitUntilLoaded(control, "about:blank"));
  EXPECT_EQ(control.GetDocument(), nullptr);

  server.Page("/a", Page("A"));
  control.Navigate(server.Url("/a"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/a")));
  // Makes the last check meaningful: a document exists here, so the null after returning to
  // about:blank shows that it was dropped and not that it had never been there.
  ASSERT_NE(control.GetDocument(), nullptr);
  control.Navigate("about:blank");
  ASSERT_TRUE(WaitUntilLoaded(control, "about:blank"));
  EXPECT_EQ(control.GetDocument(), nullptr);
}

// The bytes must come from what the server sent, not from the live page. The script appends an hr
// element while loading, so markup rebuilt from the DOM would contain a tag that the source lacks.
TEST_F(WebKitBrowserTest, SaveWritesTheBytesAsServed) {
  // Line ends, an encoding the page declares itself and no final newline: nothing may be normalised.
  const std::string markup =
      "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Kayıt</title></head>\r\n"
      "<body><p>Ağaç   gölge\tşişe</p><script>document.body.appendChild(document.createElement('hr'))</script>"
      "</body></html>";
  server.Page("/save", markup);
  control.Navigate(server.Url("/save"));
  ASSERT_TRUE(WaitForTitle(control, "Kayıt"));
  // The title can be known while the rest of the page is still arriving, so the end of the load is
  // awaited too before the bytes are read.
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/save")));
  auto document = control.GetDocument();
  ASSERT_NE(document, nullptr);
  StringStream stream;
  EXPECT_EQ(document->QueryPersistStreamInit().Save(stream, true), 0);
  EXPECT_EQ(stream.data, markup);
}

TEST_F(WebKitBrowserTest, ImageIsNoHtmlDocument) {
  // A real image is encoded in memory, two by two pixels with 8 bits per channel and no alpha, so
  // the engine gets a valid PNG without a fixture file.
  auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 2, 2);
  pixbuf->fill(0x336699ff);
  gchar* png = nullptr;
  gsize size = 0;
  pixbuf->save_to_buffer(png, size, "png");
  // save_to_buffer hands over a buffer from GLib's allocator. The pointer releases it with g_free
  // even when an ASSERT leaves the test early.
  std::unique_ptr<gchar, decltype(&g_free)> keep(png, &g_free);
  // The explicit size matters because PNG data contains zero bytes, at which a plain C string
  // would end.
  server.Page("/dot.png", std::string(png, size), "image/png");

  control.Navigate(server.Url("/dot.png"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/dot.png")));
  auto document = control.GetDocument();
  ASSERT_NE(document, nullptr);
  // An image does yield a document object, unlike about:blank. The refusal comes one step later,
  // when the interface for saving is asked for.
  EXPECT_EQ(RaisedMessage([&] { document->QueryPersistStreamInit(); }), "Belge bu arabirimi desteklemiyor");
}

// Pages that ask for a window at load, each ending with the title "seen <popup's title>"
// once its script reached the new page, or "refused" when it got no window.
struct WindowRequest {
  // Shown in test output through PrintTo, and compared in NewWindowTest to pick out the
  // window.open case.
  const char* name;
  const char* opener;
};
// gtest finds this overload by argument-dependent lookup. Without it a failure would print the raw
// bytes of the struct.
void PrintTo(const WindowRequest& request, std::ostream* out) { *out << request.name; }
// The order counts: entry 0 is the window.open page, which RefusedWindowTest serves by index and
// the suite below names "WindowOpen". Its script polls every 20 ms because the new page gets its
// title some time after window.open has returned.
const WindowRequest kWindowRequests[] = {
    {"window.open",
     "<title>opener</title><script>"
     "var w = window.open('/popup');"
     "if (!w) document.title = 'refused';"
     "else var t = setInterval(function () {"
     "  if (w.document.title == 'Açılan') { clearInterval(t); document.title = 'seen ' + w.document.title; }"
     "}, 20);"
     "</script>"},
    {"target=_blank link",
     "<title>opener</title><a id='l' href='/popup' target='_blank'>aç</a>"
     "<script>document.getElementById('l').click()</script>"},
};

class NewWindowTest : public WebKitBrowserTest, public ::testing::WithParamInterface<WindowRequest> {
 protected:
  // The popup is shown but not navigated, since a control that already shows a page is refused as
  // a target; see TargetShowsAPageAlready below.
  NewWindowTest() {
    server.Page("/opener", GetParam().opener);
    server.Page("/popup", Page("Açılan"));
    engine.Show(popup);
  }
  browser::WebKitBrowser popup{engine.session};
};

TEST_P(NewWindowTest, PageLoadsIntoTheControlTheHandlerNames) {
  int asked = 0;
  // target is a reference, so assigning to it is how the handler names the control that receives
  // the page.
  control.OnNewWindow2 = [&](browser::WebBrowser*& target, bool&) {
    ++asked;
    target = &popup;
  };
  control.Navigate(server.Url("/opener"));
  ASSERT_TRUE(WaitForTitle(popup, "Açılan")) << popup.LocationURL().raw();
  EXPECT_EQ(popup.LocationURL(), server.Url("/popup"));
  EXPECT_EQ(asked, 1);
  // Only window.open hands the opener a handle to the new page.
  if (std::string(GetParam().name) == "window.open") {
    // The script reads the title through the handle it was given, so "seen Açılan" proves that the
    // handle leads to the page inside popup and not to some other window.
    EXPECT_TRUE(WaitForTitle(control, "seen Açılan")) << control.LocationName().raw();
  }
}

// The suffixes are spelled out because gtest accepts letters, digits and underscores there, while
// the name fields contain a dot, spaces and an equals sign.
INSTANTIATE_TEST_SUITE_P(Requests, NewWindowTest, ::testing::ValuesIn(kWindowRequests),
                         [](const auto& info) { return info.index == 0 ? "WindowOpen" : "TargetBlank"; });

// Handlers that leave the page without a window; the page must go on and the program with it.
struct Refusal {
  // Used directly as the gtest suffix, so it must be unique and free of spaces and punctuation.
  const char* name;
  // The popup and the fake come in as arguments because the table is built outside any fixture and
  // its lambdas cannot capture fixture members.
  std::function<void(browser::WebBrowser*& target, bool& cancel, browser::WebKitBrowser& popup,
                     browser::FakeBrowser& fake)>
      handler;
  const char* reported;  // what the default error report shows, or null when nothing
};
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedWindowTest : public WebKitBrowserTest, public ::testing::WithParamInterface<Refusal> {
 protected:
  RefusedWindowTest() {
    // The window.open page is used because its script can tell that it got no window and says so
    // by setting the title to "refused".
    server.Page("/opener", kWindowRequests[0].opener);
    server.Page("/popup", Page("Açılan"));
  }
  browser::WebKitBrowser popup{engine.session};
  browser::FakeBrowser fake;
};

TEST_P(RefusedWindowTest, PageGetsNoWindow) {
  testing_support::Recorders recorders;
  int asked = 0;
  control.OnNewWindow2 = [&](browser::WebBrowser*& target, bool& cancel) {
    ++asked;
    GetParam().handler(target, cancel, popup, fake);
  };
  control.Navigate(server.Url("/opener"));
  ASSERT_TRUE(WaitForTitle(control, "refused")) << control.LocationName().raw();
  EXPECT_EQ(asked, 1);
  // No request for the popup page means that nothing loaded it, neither the named target nor the
  // opener itself.
  EXPECT_EQ(server.Hits("/popup"), 0);
  // The reported text is the thrown one with a full stop added: "Yeni pencere açılamadı" appears
  // as "Yeni pencere açılamadı." in one error dialog. The other refusals must stay silent.
  if (GetParam().reported) {
    ASSERT_EQ(recorders.dialogs.size(), 1u);
    EXPECT_EQ(recorders.dialogs[0].text, GetParam().reported);
    EXPECT_EQ(recorders.dialogs[0].icon, fw::MsgIcon::Error);
  } else {
    EXPECT_TRUE(recorders.dialogs.empty());
  }
  // The page is still alive and answers.
  control.Navigate(server.Url("/popup"));
  EXPECT_TRUE(WaitForTitle(control, "Açılan"));
}

const Refusal kRefusals[] = {
    {"HandlerThrows",
     [](auto&, auto&, auto&, auto&) { throw browser::Error("Yeni pencere açılamadı"); },
     "Yeni pencere açılamadı."},
    {"TargetLeftEmpty", [](auto&, auto&, auto&, auto&) {}, nullptr},
    {"Cancelled",
     [](browser::WebBrowser*& target, bool& cancel, browser::WebKitBrowser& popup, auto&) {
       // A usable target is named on purpose, so that cancel is the one reason left for the
       // refusal.
       target = &popup;
       cancel = true;
     },
     nullptr},
    {"TargetShowsAPageAlready",
     [](browser::WebBrowser*& target, bool&, browser::WebKitBrowser& popup, auto&) {
       // Even about:blank is enough to make the control count as already in use.
       popup.Navigate("about:blank");
       target = &popup;
     },
     nullptr},
    {"TargetIsNoEngineControl",
     [](browser::WebBrowser*& target, bool&, auto&, browser::FakeBrowser& fake) { target = &fake; }, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Handlers, RefusedWindowTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Warming up before the first load: any address the settings may hold is
// accepted, and the load that follows goes through as usual.
TEST_F(WebKitBrowserTest, PrefetchingAHostLeavesTheFollowingLoadAlone) {
  // A port with a path, a name that does not resolve, an empty text, a scheme without a host and a
  // malformed address. The test passes this loop if none of them throws.
  for (const char* address : {"127.0.0.1:1/yol", "ombrivo.invalid", "", "http://", "::bozuk::"})
    engine.session.PrefetchHost(address);
  engine.session.PrefetchHost(server.HostPort());
  server.Page("/", Page("Isındı"));
  // No path is given, so the request has to arrive at "/", the page registered just above.
  control.Navigate(server.HostPort());
  EXPECT_TRUE(testing_support::WaitForTitle(control, "Isındı"));
}

// A closed popup is muted; the word may come before its view is made.
TEST_F(WebKitBrowserTest, MutedFromBeforeTheViewIsMadeAndOverLoads) {
  server.Page("/a", Page("A"));
  server.Page("/b", Page("B"));
  control.SetMuted(true);
  control.Navigate(server.Url("/a"));
  ASSERT_TRUE(testing_support::WaitForTitle(control, "A"));
  EXPECT_TRUE(webkit_web_view_get_is_muted(control.View()));
  control.Navigate(server.Url("/b"));
  ASSERT_TRUE(testing_support::WaitForTitle(control, "B"));
  EXPECT_TRUE(webkit_web_view_get_is_muted(control.View()));
  control.SetMuted(false);
  EXPECT_FALSE(webkit_web_view_get_is_muted(control.View()));
}

}  // namespace

namespace {

// Controls that share a first-load gate: the first load goes first.
TEST_F(WebKitBrowserTest, OtherLoadsWaitForTheFirstPageOrItsBound) {
  enum class First { Loads, NeverAnswers, NeverFinishes };
  struct Case {
    const char* name;
    First first;
  } cases[] = {{"first page loads", First::Loads},
               {"first page never answers", First::NeverAnswers},
               {"first page commits but one of its images never comes", First::NeverFinishes}};
  for (const auto& c : cases) {
    TestServer site;
    SilentServer silent;
    site.Page("/ilk", Page("İlk"));
    site.Page("/yarim", Page("Yarım", "<img src='" + silent.Url("/resim.png") + "'>"));
    site.Page("/ikinci", Page("İkinci"));
    browser::WebKitBrowser first{engine.session}, second{engine.session};
    auto gate = std::make_shared<browser::FirstLoadGate>();
    first.ShareFirstLoad(gate);
    second.ShareFirstLoad(gate);
    engine.Show(first);
    engine.Show(second);
    const std::string first_url = c.first == First::Loads          ? site.Url("/ilk")
                                  : c.first == First::NeverAnswers ? silent.Url("/ilk")
                                                                   : site.Url("/yarim");
    const gint64 asked = g_get_monotonic_time();
    first.Navigate(first_url);
    second.Navigate(site.Url("/ikinci"));
    // The waiting one reads as it would just after its request, and has not
    // even started a page process to share the cores with the first.
    EXPECT_EQ(second.LocationURL(), site.Url("/ikinci")) << c.name;
    EXPECT_EQ(second.LocationName(), "") << c.name;
    EXPECT_EQ(second.View(), nullptr) << c.name;
    // Its page is there, but not all of it: the second waits on (for the bound, below).
    if (c.first == First::NeverFinishes) {
      ASSERT_TRUE(WaitForTitle(first, "Yarım")) << c.name;
    }
    ASSERT_TRUE(WaitUntilLoaded(second, site.Url("/ikinci"))) << c.name;
    // Whatever the control did while it waited left nothing to go back to.
    EXPECT_EQ(RaisedMessage([&] { second.GoBack(); }), "Geri gidilecek sayfa yok") << c.name;
    if (c.first == First::Loads) {
      EXPECT_TRUE(WaitUntilLoaded(first, first_url)) << c.name;
      // The first page was asked for, and answered, before the second.
      ASSERT_EQ(site.Requests().size(), 2u) << c.name;
      EXPECT_EQ(site.Requests()[0].path, "/ilk") << c.name;
      EXPECT_EQ(site.Requests()[1].path, "/ikinci") << c.name;
    } else {
      EXPECT_EQ(silent.requests, 1) << c.name;  // the page, or its image
      EXPECT_TRUE(IsLoading(first)) << c.name;
      // Not before the bound of one second.
      EXPECT_GE(g_get_monotonic_time() - asked, 1000000) << c.name;
    }
  }
}

// A control that started its page process ahead of its first load.
TEST_F(WebKitBrowserTest, EarlyPageProcessLeavesNoTraceOnTheFirstLoad) {
  server.Page("/ilk", Page("İlk"));
  struct Case {
    const char* name;
    bool process_up_first;
  } cases[] = {{"asked at once", false}, {"asked once the process is up", true}};
  for (const auto& c : cases) {
    browser::WebKitBrowser early{engine.session};
    engine.Show(early);
    early.StartPageProcess();
    EXPECT_EQ(early.LocationURL(), "") << c.name;
    EXPECT_EQ(early.LocationName(), "") << c.name;
    if (c.process_up_first) {
      ASSERT_TRUE(SpinUntil([&] { return !IsLoading(early); })) << c.name;
    }
    early.Navigate(server.Url("/ilk"));
    EXPECT_EQ(early.LocationURL(), server.Url("/ilk")) << c.name;
    ASSERT_TRUE(WaitForTitle(early, "İlk")) << c.name;
    ASSERT_TRUE(WaitUntilLoaded(early, server.Url("/ilk"))) << c.name;
    EXPECT_EQ(RaisedMessage([&] { early.GoBack(); }), "Geri gidilecek sayfa yok") << c.name;
    EXPECT_NE(early.GetDocument(), nullptr) << c.name;
  }
  EXPECT_EQ(server.Hits("/ilk"), 2);
}

TEST_F(WebKitBrowserTest, StopRightAfterTheFirstNavigateOfAnEarlyControlLoadsNothing) {
  server.Page("/eski", Page("Eski"));
  server.Page("/sonra", Page("Sonra"));
  browser::WebKitBrowser early{engine.session};
  engine.Show(early);
  early.StartPageProcess();
  early.Navigate(server.Url("/eski"));
  // The loop is not spun between Navigate and Stop, so the request is dropped while the early
  // start may still be going on.
  early.Stop();
  EXPECT_EQ(early.LocationURL(), "");
  ASSERT_TRUE(SpinUntil([&] { return !IsLoading(early); }));
  // A load that started late would have reached the site by the time another page has.
  control.Navigate(server.Url("/sonra"));
  ASSERT_TRUE(WaitUntilLoaded(control, server.Url("/sonra")));
  EXPECT_EQ(server.Hits("/eski"), 0);
  EXPECT_EQ(early.LocationURL(), "");
}

TEST_F(WebKitBrowserTest, RequestOfAWaitingControlReplacesItsLoadAndStopDropsIt) {
  SilentServer silent;
  server.Page("/yeni", Page("Yeni"));
  server.Page("/eski", Page("Eski"));
  browser::WebKitBrowser replaced{engine.session}, stopped{engine.session};
  engine.Show(replaced);
  engine.Show(stopped);
  auto gate = std::make_shared<browser::FirstLoadGate>();
  // The list type is written out because the fixture's control and the locals are all handled
  // through their common base, where ShareFirstLoad is called.
  for (browser::WebBrowser* c : std::initializer_list<browser::WebBrowser*>{&control, &replaced, &stopped})
    c->ShareFirstLoad(gate);
  control.Navigate(silent.Url("/ilk"));  // the first page, held for the whole bound
  replaced.Navigate(server.Url("/eski"));
  // A waiting control keeps its latest request, so "/yeni" takes the place of "/eski" and reads
  // back at once.
  replaced.Navigate(server.Url("/yeni"));
  EXPECT_EQ(replaced.LocationURL(), server.Url("/yeni"));
  stopped.Navigate(server.Url("/eski"));
  stopped.Stop();
  EXPECT_EQ(stopped.LocationURL(), "");
  // The silent server does not answer, so this load starts when the bound runs out. By then the
  // stopped control would have been let go as well, which is what gives the checks below their
  // weight.
  ASSERT_TRUE(WaitUntilLoaded(replaced, server.Url("/yeni")));
  // The engine takes a load's address at once, so a load that had started would show here.
  EXPECT_EQ(stopped.LocationURL(), "");
  // Covers two dropped loads at once: the replaced first request of one control and the stopped
  // request of the other.
  EXPECT_EQ(server.Hits("/eski"), 0);
}

}  // namespace

namespace {

// Stopped before its page commits, a control is back at its empty start
// document, or at nothing: it reads as a control that loaded nothing.
TEST_F(WebKitBrowserTest, StopDuringTheFirstLoadShowsNoStartDocument) {
  struct Case {
    const char* name;
    bool early;
  } cases[] = {{"page process started ahead", true}, {"page process started by the load", false}};
  for (const auto& c : cases) {
    SilentServer silent;
    browser::WebKitBrowser first{engine.session};
    engine.Show(first);
    if (c.early) {
      first.StartPageProcess();
      ASSERT_TRUE(SpinUntil([&] { return !IsLoading(first); })) << c.name;
    }
    first.Navigate(silent.Url("/yavas"));
    ASSERT_TRUE(SpinUntil([&] { return silent.requests == 1; })) << c.name;
    EXPECT_EQ(first.LocationURL(), silent.Url("/yavas")) << c.name;
    first.Stop();
    ASSERT_TRUE(SpinUntil([&] { return !IsLoading(first); })) << c.name;
    EXPECT_EQ(first.LocationURL(), "") << c.name;
    EXPECT_EQ(first.LocationName(), "") << c.name;
  }
}

}  // namespace
