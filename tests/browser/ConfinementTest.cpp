// A control kept to one origin, against the real engine: a pass-through proxy
// serves a page whose every lure points at the site behind it.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Engine.h"
#include "Proxy.h"
#include "Support.h"

namespace {

using namespace std::chrono_literals;
using testing_support::IsLoading;
using testing_support::kLures;
using testing_support::RaisedMessage;
using testing_support::SpinUntil;

bool FeatureOn(WebKitWebView* view, const char* identifier) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  WebKitFeatureList* features = webkit_settings_get_all_features();
  bool on = false;
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::string(webkit_feature_get_identifier(feature)) == identifier)
      on = webkit_settings_get_feature_enabled(settings, feature);
  }
  webkit_feature_list_unref(features);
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
    for (const char* hint : {"LinkDNSPrefetch", "LinkPreconnect", "LinkPrefetch"})
      EXPECT_FALSE(FeatureOn(view, hint)) << hint;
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

}  // namespace
