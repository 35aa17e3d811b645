// Hidden browsing against the real engine: a local CGI-style web proxy reads
// its target from the path and fetches it from a second local server, the
// site the user means to hide from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameworkTest.h"
#include "ProxiedProgram.h"
#include "Proxy.h"
#include "Support.h"
#include "app/Addresses.h"
#include "app/Program.h"
#include "app/Unit3.h"
#include "app/Unit1.h"
#include "app/Unit4.h"
#include "browser/WebKitBrowser.h"
#include "framework/Application.h"
#include "framework/Paths.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SpinUntil;

constexpr const char* kGermanPath = "/~itcs/proxy/nph-proxy.cgi/000000A/";

class HiddenBrowsing : public testing_support::ProxiedProgram {
 protected:
  void ShowMainWindow() {
    f().show();
    ASSERT_TRUE(SpinUntil([&] { return f().WebBrowser1->LocationName() == "Ev"; }, 20s));
  }
  // Hidden mode through entry 3 (Germany), chosen as the user picks it, then Go.
  void GoHidden(const std::string& address) {
    f().RadioButton2.clicked();
    gtk_combo_box_set_active(GTK_COMBO_BOX(f().ComboBoxEx1.gobj()), 3);
    f().Edit1.SetText(address);
    f().BitBtn3.clicked();
  }
  void GoOpen(const std::string& address) {
    f().RadioButton1.clicked();
    f().Edit1.SetText(address);
    f().BitBtn3.clicked();
  }
  bool ProxyAsked(const std::string& path, std::size_t times = 1) {
    return std::count(proxy.Asked().begin(), proxy.Asked().end(), path) >= static_cast<long>(times);
  }
};

TEST_F(HiddenBrowsing, HiddenAddressGoesThroughTheChosenProxyAndTheTabShowsIt) {
  target.Page("/gizli/sayfa", "<html><head><title>Gizli Sayfa</title></head><body>içerik</body></html>");
  ShowMainWindow();
  GoHidden("http://" + target.HostPort() + "/gizli/sayfa");

  const std::string expected_path = kGermanPath + std::string("http/") + target.HostPort() + "/gizli/sayfa";
  ASSERT_TRUE(SpinUntil([&] { return f().WebBrowser1->LocationName() == "Gizli Sayfa"; }, 20s));
  ASSERT_EQ(proxy.Asked(), std::vector<std::string>{expected_path});
  EXPECT_EQ(target.Hits("/gizli/sayfa"), 1);
  EXPECT_EQ(target.DirectHits(), 0);
  EXPECT_EQ(f().WebBrowser1->LocationURL(), "http://" + p + expected_path);

  // The hidden-mode selection paused the tab; showing it again synchronises it once.
  f().PageControl1.SetActivePageIndex(1);
  f().PageControl1.SetActivePageIndex(0);
  ASSERT_TRUE(SpinUntil([&] { return f().Caption() == "Gizli Sayfa / Ombrivo"; }, 5s));
  EXPECT_EQ(f().Edit1.Text(), target.HostPort() + "/gizli/sayfa");
  EXPECT_EQ(f().StatusBar1.PanelText(1), "http://" + p + expected_path + " Dolaşma Durumu: Gizli!");
  EXPECT_EQ(f().StatusBar1.PanelText(0), "Gizli Sayfa");
  EXPECT_TRUE(f().RadioButton2.Checked());
  EXPECT_TRUE(recorders.dialogs.empty());
}

// What the proxy is asked for each form of address.
struct ProxyPathCase {
  const char* name;
  const char* typed;
  const char* asked;  // after the proxy's script path
  const char* kept;   // the hidden address and the address box afterwards
};
void PrintTo(const ProxyPathCase& c, std::ostream* os) { *os << c.name; }

// Puts the site's address in for "{T}" ("127.0.0.1:port"), and the same port
// behind "localhost" for "{l}" and "LOCALHOST" for "{L}".
std::string Fill(std::string text, const std::string& host) {
  const std::string port = host.substr(host.find(':') + 1);
  const std::pair<std::string, std::string> names[] = {
      {"{T}", host}, {"{l}", "localhost:" + port}, {"{L}", "LOCALHOST:" + port}};
  for (const auto& [name, value] : names)
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
      text.replace(at, name.size(), value);
  return text;
}

class ProxyPathTest : public HiddenBrowsing, public ::testing::WithParamInterface<ProxyPathCase> {};

TEST_P(ProxyPathTest, ProxyIsAskedInItsOwnFormForTheTargetsScheme) {
  const ProxyPathCase& c = GetParam();
  target.Page("/gizli/Sayfa", "<html><head><title>Gizli</title></head></html>");
  ShowMainWindow();
  GoHidden(Fill(c.typed, target.HostPort()));
  const std::string asked = kGermanPath + Fill(c.asked, target.HostPort());
  ASSERT_TRUE(SpinUntil([&] { return ProxyAsked(asked); }, 20s)) << (proxy.Asked().empty() ? "" : proxy.Asked()[0]);
  EXPECT_TRUE(SpinUntil([&] { return f().WebBrowser1->LocationName() == "Gizli"; }, 20s));
  EXPECT_EQ(proxy.Asked().size(), 1u);
  EXPECT_EQ(target.DirectHits(), 0);
  const std::string kept = Fill(c.kept, target.HostPort());
  EXPECT_EQ(f().StringGrid1.Cell(0, 2), kept);
  EXPECT_EQ(f().Edit1.Text(), kept);
  EXPECT_EQ(f().ComboBox1.Item(f().ComboBox1.Count() - 1), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ProxyPathTest,
    ::testing::Values(ProxyPathCase{"Http", "http://{T}/gizli/Sayfa?id=AbC", "http/{T}/gizli/Sayfa?id=AbC",
                                    "{T}/gizli/Sayfa?id=AbC"},
                      ProxyPathCase{"Https", "https://{T}/gizli/Sayfa", "https/{T}/gizli/Sayfa", "https://{T}/gizli/Sayfa"},
                      ProxyPathCase{"HttpsInCapitals", "HTTPS://{T}/gizli/Sayfa", "https/{T}/gizli/Sayfa",
                                    "https://{T}/gizli/Sayfa"},
                      ProxyPathCase{"NoScheme", "{T}/gizli/Sayfa", "http/{T}/gizli/Sayfa", "{T}/gizli/Sayfa"}),
    [](const auto& info) { return std::string(info.param.name); });

// The page of lures through a proxy that passes it on unchanged: hidden, it
// and the window it opens reach the site through the proxy only; back in
// open mode through Go, the same page reaches it directly.
TEST_F(HiddenBrowsing, HiddenPageAndItsWindowsReachTheSiteOnlyThroughTheProxy) {
  testing_support::ConnectionCounter second;
  target.Page("/lures", testing_support::LurePage(target.HostPort(), second.HostPort()));
  target.Page("/window", testing_support::LureWindowPage(target.HostPort()));
  ShowMainWindow();

  GoHidden("http://" + target.HostPort() + "/lures");
  ASSERT_TRUE(SpinUntil([&] { return ProxyAsked("/sentinel") && ProxyAsked("/window-sentinel"); }, 30s));
  EXPECT_TRUE(SpinUntil([&] { return f().WebBrowser1->LocationName() == "Tuzaklar"; }, 5s));
  EXPECT_EQ(target.Hits("/lures"), 1);
  EXPECT_EQ(target.Hits("/window"), 1);  // the window opened through the proxy got its page
  EXPECT_EQ(target.DirectHits(), 0);
  EXPECT_EQ(second.connections, 0);

  GoOpen("http://" + p + kGermanPath + "http/" + target.HostPort() + "/lures");
  ASSERT_TRUE(SpinUntil([&] { return ProxyAsked("/sentinel", 2) && ProxyAsked("/window-sentinel", 2); }, 30s));
  for (const auto& lure : testing_support::kLures) {
    if (lure.fires_by_default) {
      EXPECT_GE(target.Hits(lure.path), 1) << lure.name;
    }
  }
}

// A middle-click on a link of a hidden page: the link's window is confined as
// the tab is, and its page comes through the proxy, never from the site.
TEST_F(HiddenBrowsing, AMiddleClickedLinkOfAHiddenPageOpensConfinedThroughTheProxy) {
  // Relative, so that it stays under the proxy's path, as a CGI proxy rewrites links.
  target.Page("/liste", "<html><head><title>Liste</title></head><body style=\"margin:0\">"
                        "<a href=\"hedef\" style=\"display:block;height:3000px\">Hedef</a></body></html>");
  target.Page("/hedef", "<html><head><title>Hedef</title></head><body>hedef</body></html>");
  ShowMainWindow();
  GoHidden("http://" + target.HostPort() + "/liste");
  ASSERT_TRUE(SpinUntil([&] { return f().WebBrowser1->LocationName() == "Liste"; }, 20s));
  Gtk::Widget& page = *Glib::wrap(GTK_WIDGET(dynamic_cast<browser::WebKitBrowser&>(*f().WebBrowser1).View()));
  ASSERT_TRUE(testing_support::SpinUntilLaidOut(page));
  fwtest::Click(page, 2);
  ASSERT_TRUE(SpinUntil([&] { return f().Owned().size() == 1; }, 20s));
  auto& popup = dynamic_cast<app::TForm3&>(*f().Owned().back());
  EXPECT_TRUE(SpinUntil([&] { return popup.WebBrowser1->LocationName() == "Hedef"; }, 20s))
      << popup.WebBrowser1->LocationURL();
  EXPECT_FALSE(popup.WebBrowser1->Confinement().empty());
  EXPECT_EQ(popup.WebBrowser1->Confinement(), f().WebBrowser1->Confinement());
  EXPECT_EQ(target.Hits("/hedef"), 1);
  EXPECT_EQ(target.DirectHits(), 0);
  EXPECT_EQ(f().WebBrowser1->LocationName(), "Liste");
}

// What the address box holds and the site is asked for, by what was typed.
struct CaseCase {
  const char* name;
  bool hidden;
  const char* typed;
  const char* box;
  const char* path;   // as the site reads it
  const char* query;  // as sent
};
void PrintTo(const CaseCase& c, std::ostream* os) { *os << c.name; }

class AddressCaseTest : public HiddenBrowsing, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(AddressCaseTest, PathAndQueryKeepTheirCaseAllTheWay) {
  const CaseCase& c = GetParam();
  ShowMainWindow();
  auto fill = [&](const char* text) { return Fill(text, target.HostPort()); };
  if (c.hidden) f().RadioButton2.clicked();
  f().Edit1.SetText(fill(c.typed));
  EXPECT_EQ(f().Edit1.Text(), fill(c.box));
  if (c.hidden) {
    GoHidden(fill(c.typed));
  } else {
    f().BitBtn3.clicked();
  }
  // Before the tab writes the page's address back into the box.
  EXPECT_EQ(f().ComboBox1.Item(f().ComboBox1.Count() - 1), f().Edit1.Text());
  ASSERT_TRUE(SpinUntil([&] { return !target.Requests().empty(); }, 20s));
  EXPECT_EQ(target.Requests()[0].path, c.path);
  EXPECT_EQ(target.Requests()[0].query, c.query);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressCaseTest,
    ::testing::Values(
        CaseCase{"MixedCaseHost", false, "HTTP://{L}/Yol", "http://{l}/Yol", "/Yol", ""},
        CaseCase{"MixedCasePathAndQuery", false, "http://{T}/Sayfa?id=AbC", "http://{T}/Sayfa?id=AbC", "/Sayfa",
                 "id=AbC"},
        CaseCase{"NoScheme", false, "{L}/Bir/İki", "{l}/Bir/İki", "/Bir/İki", ""},
        CaseCase{"TurkishLettersInThePath", false, "http://{T}/Şehir/IĞDIR", "http://{T}/Şehir/IĞDIR",
                 "/Şehir/IĞDIR", ""},
        CaseCase{"HiddenMode", true, "HTTP://{T}/Gizli/Yol?Q=Z", "http://{T}/Gizli/Yol?Q=Z", "/Gizli/Yol", "Q=Z"}),
    [](const auto& info) { return std::string(info.param.name); });

// The save window of a hidden tab asks the proxy, never the site, and saves what the proxy served.
TEST_F(HiddenBrowsing, HiddenSaveGoesThroughTheTabsProxy) {
  const std::string body = "<html><head><meta charset=\"utf-8\"><title>Kayıt</title></head><body>gizli</body></html>";
  target.Page("/kayit", body);
  proxy.stamp = "<!-- vekil -->";
  ShowMainWindow();
  GoHidden("http://" + target.HostPort() + "/kayit");
  ASSERT_TRUE(SpinUntil([&] { return f().WebBrowser1->LocationName() == "Kayıt"; }, 20s));
  // Another proxy chosen since does not change the one the tab went through.
  gtk_combo_box_set_active(GTK_COMBO_BOX(f().ComboBoxEx1.gobj()), 0);

  app::TForm4& save = *context.Form4;
  // As the save options button does, without its modal loop.
  save.SetPage(f().SavePage());
  save.show();
  ASSERT_TRUE(SpinUntil([&] { return save.WebBrowser1->LocationName() == "Kayıt"; }, 20s));
  save.SpeedButton1.clicked();
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_EQ(recorders.dialogs[0].caption, "Başarılı Kaydetme!");

  const std::string through = kGermanPath + std::string("http/") + target.HostPort() + "/kayit";
  EXPECT_EQ(proxy.Asked(), (std::vector<std::string>{through, through}));
  EXPECT_EQ(target.Hits("/kayit"), 2);
  EXPECT_EQ(target.DirectHits(), 0);
  std::ifstream file(fw::MapPath(app::kSaveFolder) + "/Kayıt.html", std::ios::binary);
  std::ostringstream saved;
  saved << file.rdbuf();
  EXPECT_EQ(saved.str(), body + proxy.stamp);
  save.hide();
}

}  // namespace
