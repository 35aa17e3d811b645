// The first start of the default build, which names no real site: the
// program's own start and welcome pages, over the real engine, with nothing
// asked of the network for them.
#include <gtest/gtest.h>

#include "NetworkTrap.h"
#include "Support.h"
#include "app/Addresses.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "browser/BuiltInPages.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SpinUntil;

// Starts the whole program on reserved host names and checks that its built-in pages fill the tabs
// while the network trap records no request. The trap is set on the session's web context before a
// browser is made from it, and the program's hosts are given to the session before the forms are
// created and begin to load. The test then waits for tab 1's title in the caption and for tab 5's
// on its sheet, and only then reads the rest.
TEST(FirstStart, DefaultBuildShowsItsOwnStartAndWelcomePagesWithTheirTitles) {
  testing_support::TempDrive drive;
  testing_support::Recorders recorders;
  browser::Session session(/*sandbox=*/false);
  testing_support::NetworkTrap trap(session.Context());
  browser::WebKitBrowserFactory browsers(session);
  // Names under .invalid and .test are reserved and belong to no real site, so the pages cannot
  // have come from one.
  app::Settings settings{.home_host = "ombrivo.invalid",
                         .proxy_hosts = {"us.proxy.ombrivo.invalid", "nl.proxy.ombrivo.invalid",
                                         "uk.proxy.ombrivo.invalid", "de.proxy.ombrivo.invalid",
                                         "jp.proxy.ombrivo.invalid", "ca.proxy.ombrivo.invalid"},
                         .yahoo_host = "search.test",
                         .google_host = "google.test",
                         .tr_search_host = "arama.ombrivo.invalid"};
  app::Context context{settings, browsers};
  session.SetProgramHosts(app::ProgramHosts(settings));
  session.PrefetchHost(app::HomeAddress(settings));
  fw::Application& application = fw::Application::Current();
  application.SetTitle("Ombrivo");
  app::CreateForms(application, context);
  app::TForm1& f = *context.Form1;
  f.show();

  const std::string start = browser::kStartTitle;
  ASSERT_TRUE(SpinUntil([&] { return f.Caption() == start + " / Ombrivo"; }, 20s)) << f.Caption().raw();
  EXPECT_EQ(f.StatusBar1.PanelText(0), start);
  EXPECT_EQ(f.StatusBar1.PanelText(1), "http://ombrivo.invalid/ Dolaşma Durumu: Açık!");
  EXPECT_EQ(f.Edit1.Text(), "http://ombrivo.invalid/");
  // The caption tick puts each page's title on its tab.
  ASSERT_TRUE(SpinUntil([&] { return f.Sheet(5).Caption() == browser::kWelcomeTitle; }, 20s));
  EXPECT_EQ(f.Sheet(1).Caption(), start);
  for (int tab = 2; tab <= 4; ++tab) EXPECT_EQ(f.Sheet(tab).Caption(), browser::kWelcomeTitle) << tab;
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(trap.proxy.Requests().empty()) << trap.proxy.Requests().front().path;
  EXPECT_TRUE(recorders.dialogs.empty());
  // The forms go while the context, the browser factory and the session they were built on are
  // still in scope.
  application.DestroyForms();
}

}  // namespace
