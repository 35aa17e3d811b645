// The program's start against the real engine, with the product's web site
// played by a local server.
#include <gtest/gtest.h>

#include "Support.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "browser/WebKitBrowser.h"
#include "EngineProgram.h"
#include "framework/Application.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SpinUntil;

TEST(EngineStartup, TabsLoadHomeAndWelcomePagesAndTheFollowedTabShowsItsPage) {
  testing_support::TempDrive drive;
  testing_support::Recorders recorders;
  testing_support::TestServer site;
  site.Page("/", "<html><head><title>Ana Sayfa</title></head><body>ev</body></html>");
  site.Page("/ombrivo.htm", "<html><head><title>Hoş Geldiniz</title></head><body>merhaba</body></html>");

  browser::Session session(/*sandbox=*/false);
  browser::WebKitBrowserFactory browsers(session);
  app::Settings settings{.home_host = site.HostPort(),
                         .proxy_hosts = {"p0", "p1", "p2", "p3", "p4", "p5"},
                         .yahoo_host = "y",
                         .google_host = "g",
                         .tr_search_host = "t"};
  app::Context context{settings, browsers};
  fw::Application& application = fw::Application::Current();
  application.SetTitle("Ombrivo");
  app::CreateForms(application, context);
  app::TForm1& f = *context.Form1;
  f.show();

  ASSERT_TRUE(SpinUntil([&] { return site.Hits("/") == 1 && site.Hits("/ombrivo.htm") == 4; }, 20s));
  ASSERT_TRUE(SpinUntil([&] { return f.Caption() == "Ana Sayfa / Ombrivo"; }, 20s)) << f.Caption().raw();
  EXPECT_EQ(application.Title(), "Ana Sayfa / Ombrivo");
  EXPECT_EQ(f.StatusBar1.PanelText(0), "Ana Sayfa");
  EXPECT_EQ(f.StatusBar1.PanelText(1), site.Url("/") + " Dolaşma Durumu: Açık!");
  EXPECT_EQ(f.Edit1.Text(), site.Url("/"));
  // The caption tick writes every tab's title, whichever is shown.
  ASSERT_TRUE(SpinUntil([&] { return f.Sheet(5).Caption() == "Hoş Geldiniz"; }, 20s));
  EXPECT_EQ(f.Sheet(1).Caption(), "Ana Sayfa");
  EXPECT_EQ(f.ComboBox1.Count(), 1);
  EXPECT_TRUE(recorders.dialogs.empty());
  application.DestroyForms();
}

// The page the user waits for goes first: the site is asked for "/" and has
// answered it, and tab 1 has committed, before tabs 2 to 5 ask for theirs or
// even start their page processes.
using EngineStart = testing_support::EngineProgram;

TEST_F(EngineStart, TabOneCommitsBeforeTheOtherTabsStartOrAskTheSite) {
  app::TForm1& f = Form1();
  f.show();
  // Until they start, the waiting tabs read as just after their Navigate.
  for (int tab = 2; tab <= 5; ++tab) {
    EXPECT_EQ(f.Browser(tab).LocationURL(), site.Url("/ombrivo.htm")) << tab;
    EXPECT_EQ(f.Browser(tab).LocationName(), "") << tab;
  }
  struct Seen {
    testing_support::TestServer* site;
    std::vector<browser::WebKitBrowser*> others{};
    std::vector<std::string> at_commit{};
    int others_with_a_view = 0;
    bool spelling_at_commit = false;
    bool committed = false;
  } seen{.site = &site};
  for (int tab = 2; tab <= 5; ++tab) {
    seen.others.push_back(dynamic_cast<browser::WebKitBrowser*>(&f.Browser(tab)));
    ASSERT_NE(seen.others.back(), nullptr) << tab;
  }
  WebKitWebView* view = View(f.Browser(1));
  ASSERT_NE(view, nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
                     auto& s = *static_cast<Seen*>(data);
                     if (event != WEBKIT_LOAD_COMMITTED || s.committed) return;
                     // The empty document that started the page process is no page.
                     if (g_strcmp0(webkit_web_view_get_uri(view), "about:blank") == 0) return;
                     s.committed = true;
                     for (const auto& r : s.site->Requests()) s.at_commit.push_back(r.path);
                     for (auto* other : s.others) s.others_with_a_view += other->View() ? 1 : 0;
                     s.spelling_at_commit = webkit_web_context_get_spell_checking_enabled(webkit_web_view_get_context(view));
                   }),
                   &seen);

  ASSERT_TRUE(SpinUntil([&] { return site.Hits("/") == 1 && site.Hits("/ombrivo.htm") == 4; }, 20s));
  g_signal_handlers_disconnect_by_data(view, &seen);
  ASSERT_TRUE(seen.committed);
  EXPECT_EQ(seen.at_commit, std::vector<std::string>{"/"});
  EXPECT_EQ(seen.others_with_a_view, 0);
  // Nor has the dictionary been loaded, which holds the user-interface thread a while.
  EXPECT_FALSE(seen.spelling_at_commit);
  std::vector<std::string> pages;
  for (const auto& r : site.Requests())
    if (r.path == "/" || r.path == "/ombrivo.htm") pages.push_back(r.path);
  EXPECT_EQ(pages, (std::vector<std::string>{"/", "/ombrivo.htm", "/ombrivo.htm", "/ombrivo.htm", "/ombrivo.htm"}));
  EXPECT_TRUE(SpinUntil([&] { return f.Browser(5).LocationName() == "Hoş Geldiniz"; }, 20s));
  // Once the start's pages have loaded, the pages' fields are spell-checked.
  EXPECT_TRUE(SpinUntil([&] { return webkit_web_context_get_spell_checking_enabled(webkit_web_view_get_context(view)); }, 20s));
  EXPECT_TRUE(recorders.dialogs.empty());
}

}  // namespace
