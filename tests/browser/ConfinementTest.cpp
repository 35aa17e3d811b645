// A control kept to one origin, against the real engine: a pass-through proxy
// serves a page whose every lure points at the site behind it.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Engine.h"
#include "NetworkTrap.h"
#include "Proxy.h"
#include "Support.h"
#include "browser/Confinement.h"

namespace {

using namespace std::chrono_literals;
using testing_support::IsLoading;
using testing_support::kLures;
using testing_support::RaisedMessage;
using testing_support::SpinUntil;

bool FeatureOn(WebKitWebView* view, const char* identifier) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  WebKitFeatureList* features = webkit_settings_get_all_features();
  bool on = false, known = false;
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::string(webkit_feature_get_identifier(feature)) == identifier) {
      known = true;
      on = webkit_settings_get_feature_enabled(settings, feature);
    }
  }
  webkit_feature_list_unref(features);
  // A name the engine does not know would read as a feature that is off.
  EXPECT_TRUE(known) << identifier;
  return on;
}

void TurnOn(WebKitSettings* settings, const char* identifier) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::string(webkit_feature_get_identifier(feature)) == identifier)
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
  }
  webkit_feature_list_unref(features);
}

// What keeps a confined view from other hosts beside the rule list: the four
// link hints and service workers.
constexpr const char* kFeaturesOffWhenConfined[] = {"LinkDNSPrefetch", "LinkPreconnect", "LinkPreconnectEarlyHints",
                                                    "LinkPrefetch", "ServiceWorkers"};

TEST(ConfinementRules, AllowOnlyTheOriginAndAddressesThatStayOnThisMachine) {
  const std::string origin = "http://proxy.test:8080/";
  const struct {
    const char* uri;
    bool allowed;
  } rows[] = {
      {"http://proxy.test:8080/", true},
      {"http://proxy.test:8080/cgi/000000A/http/site.test/a?b#c", true},
      {"about:blank", true},
      {"about:srcdoc", true},
      {"data:text/html,<p>x</p>", true},
      {"blob:http://proxy.test:8080/0b8c0e2e", true},
      // Look-alikes and prefixes of the origin.
      {"http://proxy.test:8080", false},
      {"http://proxy.test:80801/", false},
      {"http://proxy.test:8080.site.test/", false},
      {"http://proxy.test.site.test:8080/", false},
      {"http://proxyXtest:8080/", false},
      {"http://proxy.test:8080@site.test/", false},
      {"http://site.test/?http://proxy.test:8080/", false},
      {"http://site.test/http://proxy.test:8080/", false},
      {"https://proxy.test:8080/", false},
      {"ws://proxy.test:8080/", false},
      {"http://proxy.test/", false},
      {"HTTP://PROXY.TEST:8080/", false},
      // Elsewhere.
      {"http://site.test/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& row : rows) EXPECT_EQ(browser::ConfinementRules::Allows(origin, row.uri), row.allowed) << row.uri;
  EXPECT_FALSE(browser::ConfinementRules::Allows(origin, nullptr));
}

class ConfinementTest : public ::testing::Test {
 protected:
  ConfinementTest() {
    // Off in the engine's defaults, so that its lure would prove nothing;
    // a confined view must keep it off whatever the session says.
    TurnOn(engine.session.Settings(), "LinkPrefetch");
    engine.Show(control);
    site.Page("/lures", testing_support::LurePage(site.HostPort(), second.HostPort()));
    site.Page("/window", testing_support::LureWindowPage(site.HostPort()));
    control.OnNewWindow2 = [this](browser::WebBrowser*& target, bool&) {
      auto& popup = popups.emplace_back(std::make_unique<browser::WebKitBrowser>(engine.session));
      engine.Show(*popup);
      target = popup.get();
    };
  }

  std::string Prefix() const { return "http://" + proxy.HostPort() + "/cgi-bin/nph-proxy.cgi/000000A/http/"; }
  bool Asked(const std::string& path) const {
    return std::find(proxy.Asked().begin(), proxy.Asked().end(), path) != proxy.Asked().end();
  }
  // The window that the page opened through the proxy.
  browser::WebKitBrowser* ProxiedWindow() const {
    for (const auto& popup : popups)
      if (popup->LocationURL() == Prefix() + site.HostPort() + "/window") return popup.get();
    return nullptr;
  }

  // Loads the lure page through the proxy and waits until every lure of the
  // page and of its window has had its answer or failed.
  void SpringLures() {
    control.Navigate(Prefix() + site.HostPort() + "/lures");
    ASSERT_TRUE(SpinUntil([&] { return Asked("/sentinel") && Asked("/window-sentinel"); }, 30s));
    ASSERT_TRUE(SpinUntil(
        [&] { return std::none_of(popups.begin(), popups.end(), [](auto& p) { return IsLoading(*p); }); }, 30s));
    EXPECT_TRUE(testing_support::WaitForTitle(control, "Tuzaklar"));
    ASSERT_NE(ProxiedWindow(), nullptr);
    EXPECT_TRUE(testing_support::WaitForTitle(*ProxiedWindow(), "Pencere"));
    EXPECT_EQ(site.Hits("/lures"), 1);
    EXPECT_EQ(site.Hits("/window"), 1);
  }

  testing_support::Engine engine;
  testing_support::TestServer site;
  testing_support::FetchingProxy proxy;
  testing_support::ConnectionCounter second;
  browser::WebKitBrowser control{engine.session};
  std::vector<std::unique_ptr<browser::WebKitBrowser>> popups;
};

// Without confinement the lures work, so the test below can tell.
TEST_F(ConfinementTest, FreePageReachesTheSiteByEveryLure) {
  SpringLures();
  for (const auto& lure : kLures) EXPECT_GE(site.Hits(lure.path), 1) << lure.name;
  EXPECT_GE(second.connections, 1) << "preconnect";
  EXPECT_EQ(control.Confinement(), "");
  EXPECT_EQ(ProxiedWindow()->Confinement(), "");
  EXPECT_TRUE(FeatureOn(control.View(), "LinkDNSPrefetch"));
}

TEST_F(ConfinementTest, ConfinedPageAndItsWindowTalkToTheProxyOnly) {
  control.ConfineTo(Prefix());
  SpringLures();
  for (const auto& lure : kLures) EXPECT_EQ(site.Hits(lure.path), 0) << lure.name;
  EXPECT_EQ(site.DirectHits(), 0);
  EXPECT_EQ(second.connections, 0);
  // The window opened straight at the site was refused; the one through the proxy keeps to it too.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(control.Confinement(), Prefix());
  EXPECT_EQ(ProxiedWindow()->Confinement(), Prefix());
  // Looking up hosts ahead of requests is not the rule list's business: the settings turn it off.
  for (WebKitWebView* view : {control.View(), ProxiedWindow()->View()})
    for (const char* feature : kFeaturesOffWhenConfined) EXPECT_FALSE(FeatureOn(view, feature)) << feature;
}

// The rules are compiled once per origin and then live in memory only: a
// control confined later, in a web process of its own, is kept in by them too.
TEST_F(ConfinementTest, RulesCompiledForOneControlKeepAnotherInToo) {
  browser::WebKitBrowser first{engine.session};
  engine.Show(first);
  first.ConfineTo(Prefix());
  control.ConfineTo(Prefix());
  SpringLures();
  EXPECT_EQ(site.DirectHits(), 0);
  EXPECT_EQ(second.connections, 0);
}

// The rule list alone would show a blocked page at the site's address; the
// navigation rules leave the page on show and start no load at all.
TEST_F(ConfinementTest, AConfinedPagesLinkElsewhereStartsNoLoad) {
  const std::string elsewhere = site.Url("/baska");
  site.Page("/bag", "<!doctype html><title>Bağlantı</title><a id=\"a\" href=\"" + elsewhere + "\">öte</a>");
  site.Page("/sonra", "<!doctype html><title>Sonra</title>");
  control.ConfineTo(Prefix());
  control.Navigate(Prefix() + site.HostPort() + "/bag");
  ASSERT_TRUE(testing_support::WaitForTitle(control, "Bağlantı"));
  struct Seen {
    std::string elsewhere;
    bool decided = false;
    std::vector<std::string> started{};
  } seen{.elsewhere = elsewhere};
  // Sees every decision before any handler, so also one the control ends.
  const guint signal = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
  const gulong hook = g_signal_add_emission_hook(
      signal, 0,
      +[](GSignalInvocationHint*, guint, const GValue* values, gpointer data) -> gboolean {
        auto* decision = WEBKIT_POLICY_DECISION(g_value_get_object(&values[1]));
        if (WEBKIT_IS_NAVIGATION_POLICY_DECISION(decision)) {
          WebKitNavigationAction* action =
              webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
          if (static_cast<Seen*>(data)->elsewhere == webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))
            static_cast<Seen*>(data)->decided = true;
        }
        return TRUE;
      },
      &seen, nullptr);
  const gulong started = g_signal_connect(
      control.View(), "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        if (event == WEBKIT_LOAD_STARTED) static_cast<Seen*>(data)->started.push_back(webkit_web_view_get_uri(view));
      }),
      &seen);
  webkit_web_view_evaluate_javascript(control.View(), "document.getElementById('a').click()", -1, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
  ASSERT_TRUE(SpinUntil([&] { return seen.decided; }));
  // A load asked for after the decision: had the link's load begun, it would have begun first.
  control.Navigate(Prefix() + site.HostPort() + "/sonra");
  EXPECT_TRUE(testing_support::WaitForTitle(control, "Sonra"));
  g_signal_remove_emission_hook(signal, hook);
  g_signal_handler_disconnect(control.View(), started);
  EXPECT_EQ(std::count(seen.started.begin(), seen.started.end(), elsewhere), 0);
  EXPECT_EQ(site.Hits("/baska"), 0);
  EXPECT_EQ(site.DirectHits(), 0);
}

// A worker's requests are its own, not the page's: a page through the proxy gets no worker.
TEST_F(ConfinementTest, AConfinedPageStartsNoServiceWorker) {
  // The page asks for "/worker-ready" through the worker once it has one;
  // the worker answers that with an absolute address of the site.
  site.Page("/worker", R"(<!doctype html><meta charset="utf-8"><title>İşçi</title><script>
if (!("serviceWorker" in navigator)) fetch("/worker-none");
else navigator.serviceWorker.register("sw.js").then(() => navigator.serviceWorker.ready)
  .then(() => navigator.serviceWorker.controller ? 0 : new Promise(r => navigator.serviceWorker.oncontrollerchange = r))
  .then(() => fetch("/worker-ready"), () => fetch("/worker-refused"));
</script>)");
  const std::string at_site = "http://" + site.HostPort();
  site.Page("/sw.js",
            "self.addEventListener('install', e => e.waitUntil(fetch('" + at_site + "/worker-install').catch(() => {})));"
            "self.addEventListener('activate', e => e.waitUntil(clients.claim()));"
            "self.addEventListener('fetch', e => { if (e.request.url.endsWith('/worker-ready'))"
            " e.respondWith(fetch('" + at_site + "/worker-fetch', {mode: 'no-cors'}).catch(() => new Response('')).then(() => fetch(e.request))); });",
            "text/javascript");
  control.ConfineTo(Prefix());
  control.Navigate(Prefix() + site.HostPort() + "/worker");
  ASSERT_TRUE(
      SpinUntil([&] { return Asked("/worker-none") || Asked("/worker-ready") || Asked("/worker-refused"); }, 30s));
  // The rule list holds a worker's requests in this engine, but a worker
  // is not counted on to keep to it.
  EXPECT_TRUE(Asked("/worker-none"));
  EXPECT_EQ(site.Hits("/worker-fetch"), 0);
  EXPECT_EQ(site.DirectHits(), 0);
}

TEST_F(ConfinementTest, UnconfinedControlGoesOutAgainWithTheSessionsSettings) {
  control.ConfineTo(Prefix());
  control.Navigate(Prefix() + site.HostPort() + "/lures");
  ASSERT_TRUE(SpinUntil([&] { return control.LocationName() == "Tuzaklar" && !IsLoading(control); }, 30s));
  ASSERT_EQ(site.DirectHits(), 0);
  control.Unconfine();
  EXPECT_EQ(control.Confinement(), "");
  EXPECT_EQ(webkit_web_view_get_settings(control.View()), engine.session.Settings());
  control.Navigate(site.Url("/lures"));
  ASSERT_TRUE(SpinUntil([&] { return site.Hits("/fetch") >= 1 && site.Hits("/image.png") >= 1; }, 30s));
}

TEST_F(ConfinementTest, AddressWithoutHostConfinesNothing) {
  for (const char* address : {"", "http://", "::bozuk::"}) {
    EXPECT_NE(RaisedMessage([&] { control.ConfineTo(address); }), "(no error raised)") << address;
    EXPECT_EQ(control.Confinement(), "") << address;
  }
}

// Every host name leads to one local server here, so that a host that only
// looks like the proxy's would be reached if the rule list let it through.
TEST(ConfinementLookAlikes, AHostThatMerelyMatchesTheProxysPatternIsRefused) {
  testing_support::Engine engine;
  testing_support::NetworkTrap trap(engine.session.Context());
  const std::string prefix = "http://proxy.ombrivo.test/cgi/000000A/http/";
  // A "." of the host read as "any character" would let the first one in.
  const std::vector<std::string> look_alikes = {"http://proxyXombrivo.test/", "http://proxy.ombrivoXtest/",
                                                "http://proxy.ombrivo.test.site.test/",
                                                "http://proxy.ombrivo.testsite.test/"};
  std::string images;
  for (const auto& host : look_alikes)
    images += "<img src=\"" + host + "resim.png\" onload=\"settle()\" onerror=\"settle()\">";
  trap.proxy.Page("/cgi/000000A/http/site.test/",
                  "<!doctype html><title>Benzer</title><script>let left = " + std::to_string(look_alikes.size()) +
                      "; function settle() { if (--left == 0) fetch('/sentinel'); }</script>" + images);
  browser::WebKitBrowser control{engine.session};
  engine.Show(control);
  control.ConfineTo(prefix);
  control.Navigate(prefix + "site.test/");
  ASSERT_TRUE(SpinUntil([&] { return trap.proxy.Hits("/sentinel") == 1; }, 30s));
  for (const auto& request : trap.proxy.Requests())
    EXPECT_EQ(request.headers.count("Host") ? request.headers.at("Host") : "", "proxy.ombrivo.test") << request.path;
  EXPECT_EQ(trap.proxy.Hits("/resim.png"), 0);
}

// A confined page's window keeps to the proxy until the user sends it an
// address of their own: then the window goes there, as a tab in open mode does.
TEST_F(ConfinementTest, AConfinedWindowLoadsWhatTheUserSendsOnceUnconfined) {
  site.Page("/yazilan", "<html><head><title>Yazılan</title></head><body></body></html>");
  control.ConfineTo(Prefix());
  SpringLures();
  browser::WebKitBrowser& window = *ProxiedWindow();
  // Still confined, the window's own navigations keep to the proxy.
  window.Navigate(site.Url("/yazilan"));
  ASSERT_TRUE(SpinUntil([&] { return !IsLoading(window); }, 30s));
  EXPECT_EQ(site.Hits("/yazilan"), 0);
  window.Unconfine();
  window.Navigate(site.Url("/yazilan"));
  EXPECT_TRUE(testing_support::WaitForTitle(window, "Yazılan")) << window.LocationName().raw();
  EXPECT_EQ(site.Hits("/yazilan"), 1);
  // The page that opened it is as confined as before.
  EXPECT_EQ(control.Confinement(), Prefix());
  control.Navigate(site.Url("/yazilan"));
  ASSERT_TRUE(SpinUntil([&] { return !IsLoading(control); }, 30s));
  EXPECT_EQ(site.Hits("/yazilan"), 1);
  EXPECT_EQ(site.DirectHits(), 1);
}

}  // namespace
