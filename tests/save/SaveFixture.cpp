#include "SaveFixture.h"

#include <glib/gstdio.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/Program.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"
#include "framework/Paths.h"

namespace save_testing {
namespace {

using namespace std::chrono_literals;

// One session for the whole test program: starting the engine's processes
// again for every test costs seconds. It is never freed, because the engine
// must not be torn down after the application object has gone at exit.
browser::Session& SharedSession() {
  static auto* session = new browser::Session(/*sandbox=*/false);
  return *session;
}

app::Settings SaveSettings(const std::string& home) {
  return app::Settings{.home_host = home,
                       .proxy_hosts = {"p0.test", "p1.test", "p2.test", "p3.test", "p4.test", "p5.test"},
                       .yahoo_host = "yahoo.test",
                       .google_host = "google.test",
                       .tr_search_host = "tr.test"};
}

}  // namespace

// The factory is made first because the context is built from *factory_. As factory_ is also
// declared before context_, it is destroyed after it. The ASSERT_TRUE below compiles only in a
// function returning void, so Build cannot return a value.
void SaveFixture::Build(Engine engine) {
  if (engine == Engine::Real)
    factory_ = std::make_unique<browser::WebKitBrowserFactory>(SharedSession());
  else
    factory_ = std::make_unique<browser::FakeBrowserFactory>();
  context_ = std::make_unique<app::Context>(app::Context{SaveSettings(site.HostPort()), *factory_});
  fw::Application& application = fw::Application::Current();
  application.SetTitle("Ombrivo");
  app::CreateForms(application, *context_);
  ASSERT_TRUE(fw::CreateDir(app::kSaveFolder));
}

void SaveFixture::TearDown() {
  // context_ is null when a test did not call Build, and then there are no forms to destroy.
  if (context_) fw::Application::Current().DestroyForms();
}

browser::FakeBrowser& SaveFixture::Double() {
  auto* fake = dynamic_cast<browser::FakeBrowser*>(Form4().WebBrowser1.get());
  if (!fake) throw std::logic_error("the save window runs on the real engine");
  return *fake;
}

void SaveFixture::ShowSaveWindowFor(const std::string& address) {
  Form1().Edit1Click();
  Form1().Edit1.SetText(address);
  ShowSaveWindow();
}

void SaveFixture::ShowSaveWindow() {
  Form4().SetPage(Form1().SavePage());
  Form4().show();
}

bool SaveFixture::PageReady(const std::string& title) {
  return DocumentReady() && Form4().WebBrowser1->LocationName() == title;
}

bool SaveFixture::DocumentReady() {
  auto* real = dynamic_cast<browser::WebKitBrowser*>(Form4().WebBrowser1.get());
  // For the double this cast gives null and the document alone decides; the real engine must also
  // have a view that has stopped loading.
  if (real && (!real->View() || webkit_web_view_is_loading(real->View()))) return false;
  return Form4().WebBrowser1->GetDocument() != nullptr;
}

bool SaveFixture::WaitForDocument() {
  return testing_support::SpinUntil([&] { return DocumentReady(); }, 20s);
}

bool SaveFixture::WaitForTitle(const std::string& title) {
  return testing_support::SpinUntil([&] { return Form4().WebBrowser1->LocationName() == title; }, 20s);
}

bool SaveFixture::WaitForErrorPage(const std::string& url) {
  // A reference cast throws std::bad_cast when the double is in use, so this wait works on the
  // real engine only.
  auto& real = dynamic_cast<browser::WebKitBrowser&>(*Form4().WebBrowser1);
  return testing_support::SpinUntil(
      [&] {
        WebKitWebView* view = real.View();
        return view && !webkit_web_view_is_loading(view) && webkit_web_view_get_main_resource(view) &&
               real.LocationURL() == url;
      },
      20s);
}

bool SaveFixture::WaitForPage(const std::string& title) {
  return testing_support::SpinUntil([&] { return PageReady(title); }, 20s);
}

bool SaveFixture::LoadPage(const std::string& path, const std::string& title, const std::string& body) {
  site.Page(path, body);
  ShowSaveWindowFor(site.Url(path));
  return WaitForPage(title);
}

std::string SaveFixture::Folder() const { return fw::MapPath(app::kSaveFolder); }

std::string SaveFixture::PageSaved() const {
  return "Sayfa Başarıyla " + drive.Root().Path() + "/Ombrivo Alanına Kaydedildi! Alan Açılsın mı?";
}

std::string SaveFixture::SourceSaved() const {
  return "Kodlar Başarıyla " + drive.Root().Path() + "/Ombrivo Alanına Kaydedildi! Alan Açılsın mı?";
}

std::optional<std::string> SaveFixture::FileBytes(const std::string& path) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link to a regular file gives nullopt, as a
  // missing name does.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file gives an empty string, which callers can tell from nullopt.
  return bytes.str();
}

std::vector<std::string> SaveFixture::Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  // A directory that cannot be opened gives no entries instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SaveFixture::OpenFilesUnder(const std::string& dir) {
  std::vector<std::string> open;
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code unreadable;
    const std::string target = std::filesystem::read_symlink(fd.path(), unreadable).string();
    // The added slash keeps a sibling out: for /t/Ombrivo, a file in /t/Ombrivo2 does not match.
    // Descriptors whose link cannot be read are skipped.
    if (!unreadable && target.rfind(dir + "/", 0) == 0) open.push_back(target);
  }
  return open;
}

::testing::AssertionResult IsPlainMessage(const testing_support::ShownDialog& shown, const std::string& text) {
  const Glib::ustring& title = fw::Application::Current().Title();
  if (shown.text == text && shown.caption == title && shown.buttons == fw::MsgButtons::Ok &&
      shown.icon == fw::MsgIcon::None)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shown \"" << shown.text << "\" captioned \"" << shown.caption
                                       << "\", expected the plain message \"" << text << "\" captioned \""
                                       << title << "\"";
}

::testing::AssertionResult IsQuestion(const testing_support::ShownDialog& shown, const std::string& text) {
  if (shown.text == text && shown.caption == "Başarılı Kaydetme!" && shown.buttons == fw::MsgButtons::YesNo &&
      shown.icon == fw::MsgIcon::Question)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shown \"" << shown.text << "\" captioned \"" << shown.caption
                                       << "\", expected the question \"" << text << "\"";
}

// The non-ASCII text makes a change of encoding show up when saved bytes are compared with the
// served body.
std::string PageWithTitle(const std::string& escaped_title) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escaped_title +
         "</title></head>\n<body><p>Çalışkan öğrenciler ışığı söndürdü.</p></body></html>\n";
}

}  // namespace save_testing
