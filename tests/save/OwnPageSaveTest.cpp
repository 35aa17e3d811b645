// A page of the program's own (the word that a load failed, a built-in page)
// is no document of a site: the save window's saves fail on it as on a
// missing document, also right after it saved a real page.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include "SaveFixture.h"
#include "browser/ErrorPages.h"
#include "browser/WebKitBrowser.h"

namespace save_testing {
namespace {

using namespace std::chrono_literals;

class OwnPageSave : public SaveFixture {
 protected:
  bool Shows(const std::string& title) {
    auto& control = dynamic_cast<browser::WebKitBrowser&>(*Form4().WebBrowser1);
    return testing_support::SpinUntil(
        [&] {
          return control.View() && !webkit_web_view_is_loading(control.View()) && control.LocationName() == title;
        },
        20s);
  }
};

TEST_F(OwnPageSave, AFailedLoadsPageIsNeverSaved) {
  Build(Engine::Real);
  site.Raw([](SoupServerMessage* message, const std::string& path) {
    if (path != "/kirik") return false;
    GIOStream* stream = soup_server_message_steal_connection(message);
    g_io_stream_close(stream, nullptr, nullptr);
    g_object_unref(stream);
    return true;
  });
  // First a page that saves, so that nothing of it may stand in for the failed one.
  ASSERT_TRUE(LoadPage("/iyi", "İyi Sayfa", PageWithTitle("İyi Sayfa")));
  Form4().hide();  // "Kapat"; the next show loads the address box again
  ShowSaveWindowFor(site.Url("/kirik"));
  ASSERT_TRUE(Shows(browser::kErrorTitle));
  const auto before = Entries(Folder());

  SaveHtml();
  SaveText();
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[0], "Döküman Yüklü Değil!"));
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[1], kTryAgain));
  EXPECT_EQ(Entries(Folder()), before);
}

}  // namespace
}  // namespace save_testing
