#include "app/Unit4.h"

#include "app/Addresses.h"
#include "browser/StreamAdapter.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Paths.h"
#include "framework/Shell.h"
#include "framework/Style.h"

namespace app {

TForm4::TForm4(Context& context) : WebBrowser1(context.browsers.Create()) {
  SetCaption("Form4");
  SetBorderStyle(fw::BorderStyle::None);
  SetClientSize(226, 151);
  // GTK centres a plain window on its first show only; this one comes up in
  // the middle of the screen every time it is shown.
  set_position(Gtk::WIN_POS_CENTER_ALWAYS);
  // The browser control lies below the visible area: it loads, unseen.
  area_.set_size_request(226, 151);
  SpeedButton1.set_size_request(153, 22);
  SpeedButton2.set_size_request(153, 22);
  SpeedButton4.set_size_request(105, 22);
  WebBrowser1->Widget().set_size_request(113, 33);
  area_.put(SpeedButton1, 40, 24);
  area_.put(SpeedButton2, 40, 56);
  area_.put(SpeedButton4, 64, 96);
  area_.put(WebBrowser1->Widget(), 48, 160);
  Client().pack_start(area_, true, true);
  // No title bar, but a thin line of the theme's border colour round it, so
  // that it reads as a window of its own and not as a piece of the page.
  fw::DrawBorderLine(Client());
  Client().show_all();
  // The caption is never seen; a screen reader says what the window is for.
  fw::Describe(*this, "Kaydetme Seçenekleri");
  // Without a mouse: Tab goes round the three buttons (never into the page
  // out of sight), Enter or Space clicks the one with the focus.
  for (fw::SpeedButton* button : {&SpeedButton1, &SpeedButton2, &SpeedButton4}) button->SetTabStop(true);
  area_.set_focus_chain({&SpeedButton1, &SpeedButton2, &SpeedButton4});

  OnShow = [this] { FormShow(); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  SpeedButton4.OnClick = [this] { SpeedButton4Click(); };
  Keys().Add({"Escape"}, SpeedButton4);
}

void TForm4::SpeedButton4Click() { Close(); }

void TForm4::ShowFor(const PageToSave& page) {
  SetPage(page);
  ShowModal();
}

void TForm4::FormShow() {
  if (page_.proxy_prefix.empty())
    WebBrowser1->Unconfine();
  else
    WebBrowser1->ConfineTo(page_.proxy_prefix);
  WebBrowser1->Navigate(page_.address);
}

bool TForm4::SaveDocumentChecked(browser::WebBrowser& browser, const Glib::ustring& file_name) {
  const auto document = browser.GetDocument();
  if (!document) {
    fw::ShowMessage("Döküman Yüklü Değil!");
    return false;
  }
  browser::PersistStreamInit& persist = document->QueryPersistStreamInit();
  fw::FileStream file(file_name, fw::FileMode::Create);
  browser::StreamAdapter stream(file);
  if (persist.Save(stream, true) < 0) {
    fw::ShowMessage("Kaydetme Hatası!");
    return false;
  }
  file.Commit();
  return true;
}

bool TForm4::SaveDocument(browser::WebBrowser& browser, const Glib::ustring& file_name) {
  const auto document = browser.GetDocument();
  if (!document) return false;
  browser::PersistStreamInit& persist = document->QueryPersistStreamInit();
  std::int32_t result = 0;
  {
    fw::FileStream file(file_name, fw::FileMode::Create);
    browser::StreamAdapter stream(file);
    result = persist.Save(stream, true);
    if (result >= 0) file.Commit();
  }
  return result >= 0;
}

namespace {

// The folder as the user finds it on this system, not the drive the program names it by.
Glib::ustring SaveFolderShown() { return fw::DisplayPath(kSaveFolder); }

void OfferToOpenFolder(const Glib::ustring& text) {
  if (fw::MessageBox(text, "Başarılı Kaydetme!", fw::MsgButtons::YesNo, fw::MsgIcon::Question) ==
      fw::MsgResult::Yes)
    fw::ShellExecute("open", kSaveFolder, "", "", fw::ShowCommand::Maximized);
}

}  // namespace

void TForm4::SpeedButton1Click() {
  try {
    const Glib::ustring title = WebBrowser1->LocationName();
    const Glib::ustring file_name = Glib::ustring(kSaveFolder) + "\\" + fw::PlainFileName(title) + ".html";
    if (!SaveDocumentChecked(*WebBrowser1, file_name)) return;
    OfferToOpenFolder("Sayfa Başarıyla " + SaveFolderShown() + " Alanına Kaydedildi! Alan Açılsın mı?");
  } catch (...) {
    // Whatever went wrong, the user is told the same and may try again.
    fw::ShowMessage("Kaydetme Hatası! Lütfen Tekrar Deneyin!");
  }
}

void TForm4::SpeedButton2Click() {
  try {
    const Glib::ustring title = WebBrowser1->LocationName();
    const Glib::ustring file_name = Glib::ustring(kSaveFolder) + "\\" + fw::PlainFileName(title) + ".txt";
    if (!SaveDocument(*WebBrowser1, file_name)) {
      fw::ShowMessage("Kaydetme Hatası! Lütfen Tekrar Deneyin!");
      return;
    }
    OfferToOpenFolder("Kodlar Başarıyla " + SaveFolderShown() + " Alanına Kaydedildi! Alan Açılsın mı?");
  } catch (...) {
    fw::ShowMessage("Kaydetme Hatası! Lütfen Tekrar Deneyin!");
  }
}

}  // namespace app
