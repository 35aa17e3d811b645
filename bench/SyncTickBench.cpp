// The 10 ms sync tick and the 3 s caption tick against the real engine with
// a loaded page: what the main window costs while a user only reads.
#include <benchmark/benchmark.h>

#include <memory>

#include "Support.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"

namespace {

struct LoadedWindow {
  LoadedWindow() : session(/*sandbox=*/false), browsers(session) {
    site.Page("/", "<html><head><title>Ölçüm Sayfası</title></head><body>metin</body></html>");
    site.Page("/ombrivo.htm", "<html><head><title>Hoş Geldiniz</title></head></html>");
    // The context holds references or host text from members declared below: the server gives its
    // address, the factory its controls. Members are destroyed in reverse order of declaration, so
    // the context goes before the factory, the session and the server.
    context = std::make_unique<app::Context>(
        app::Context{app::Settings{.home_host = site.HostPort(),
                                   .proxy_hosts = {"p", "p", "p", "p", "p", "p"},
                                   .yahoo_host = "y",
                                   .google_host = "g",
                                   .tr_search_host = "t"}, browsers});
    app::CreateForms(fw::Application::Current(), *context);
    context->Form1->show();
    // Runs until the caption carries the title of the page at "/", for at most 30 seconds. The
    // outcome is kept, not asserted, so that a benchmark can report a failed load itself.
    loaded = testing_support::SpinUntil(
        [&] { return context->Form1->Caption() == "Ölçüm Sayfası / Ombrivo"; }, std::chrono::seconds(30));
  }
  testing_support::TempDrive drive;
  testing_support::Recorders recorders;
  testing_support::TestServer site;
  browser::Session session;
  browser::WebKitBrowserFactory browsers;
  std::unique_ptr<app::Context> context;
  bool loaded = false;
};

std::unique_ptr<LoadedWindow> window;

// Built at the first call, which comes from a benchmark and so after main has made the application
// that the constructor asks for. Later calls, from either benchmark, get the same window, and the
// page load stays outside the timed loops.
LoadedWindow& Window() {
  if (!window) window = std::make_unique<LoadedWindow>();
  return *window;
}

void BM_SyncTickFollowedOpenTab(benchmark::State& state) {
  LoadedWindow& w = Window();
  // No return is needed: once an error is set, the library runs no round of the loop below.
  if (!w.loaded) state.SkipWithError("the page did not load");
  // The handler is called directly, so the figure is the cost of one tick without the wait between
  // ticks.
  for (auto _ : state) w.context->Form1->Timer2Timer();
}
BENCHMARK(BM_SyncTickFollowedOpenTab)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CaptionTick(benchmark::State& state) {
  LoadedWindow& w = Window();
  if (!w.loaded) state.SkipWithError("the page did not load");
  for (auto _ : state) w.context->Form1->Timer1Timer();
}
BENCHMARK(BM_CaptionTick)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  fw::Application application;
  application.SetTitle("Ombrivo");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The forms go before the context they were created with, which the window object owns.
  application.DestroyForms();
  window.reset();  // while the application object still stands
  return 0;
}
