#include "app/Unit1.h"

#include <glibmm/main.h>

#include "app/Addresses.h"
#include "app/BrowserKeys.h"
#include "app/Pictures.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Dispatch.h"
#include "framework/Paths.h"
#include "framework/Style.h"

namespace app {

TForm1::TForm1(Context& context) : context_(context) {
  for (auto* browser : {&WebBrowser1, &WebBrowser2, &WebBrowser3, &WebBrowser4, &WebBrowser5})
    *browser = context_.browsers.Create();
  // The page the user waits for is tab 1's: the other tabs, not shown at
  // start, start their page processes and load once it has loaded. On two
  // cores, four processes starting beside it made tab 1 take 1.7 times as long.
  auto first_load = std::make_shared<browser::FirstLoadGate>();
  for (int tab = 1; tab <= 5; ++tab) Browser(tab).ShareFirstLoad(first_load);
  // A hidden Go should not wait for its proxy's rules: they are made once
  // tab 1's page is up, after what the user waits for.
  first_load->WhenThrough([this] {
    Glib::signal_idle().connect(sigc::mem_fun(*this, &TForm1::PrepareHiddenBrowsing), Glib::PRIORITY_LOW);
  });
  // Tab 1 loads as soon as the window shows; its page process takes longer
  // to start than the window takes to build, so it starts now.
  WebBrowser1->StartPageProcess();
  Layout();
  BindEvents();
}

bool TForm1::PrepareHiddenBrowsing() {
  fw::Dispatch([this] {
    for (int proxy = 0; proxy < static_cast<int>(kProxyTable.size()); ++proxy)
      Browser(1).PrepareConfinement(ProxyPrefix(context_.settings, proxy));
  });
  return false;
}

void TForm1::Layout() {
  SetCaption("Ombrivo");
  SetClientSize(1039, 627);
  SetBorderStyle(fw::BorderStyle::Sizeable);
  set_icon_list(pictures::WindowIcons());
  fw::SetColors(*this, fw::Color::BtnFace, fw::Color::WindowText);

  // Top panel
  // The theme's own Back, Forward and Refresh are grey at this size, and would
  // look disabled beside the coloured Go and Stop.
  BitBtn1.SetPicture(pictures::BackPicture());
  BitBtn2.SetPicture(pictures::ForwardPicture());
  BitBtn5.SetPicture(pictures::RefreshPicture());
  BitBtn3.SetThemePicture("emblem-default", 48);
  BitBtn4.SetThemePicture("process-stop", 48);
  BitBtn6.SetThemePicture("edit-find", 48);
  fw::Describe(BitBtn1, "Geri", "Geri");
  fw::Describe(BitBtn2, "İleri", "İleri");
  fw::Describe(BitBtn5, "Yenile", "Sayfayı Yenile");
  fw::Describe(BitBtn3, "Git", "Adrese Git");
  fw::Describe(BitBtn4, "Durdur", "Durdur");
  fw::Describe(BitBtn6, "Ara", "Ara");

  Edit1.SetCharCase(fw::Edit::CharCase::LowerSchemeAndHost);
  Edit1.SetText(HomeAddress(context_.settings));
  // Maroon is the design's own: the face under it stays light in a dark theme.
  fw::SetFont(Edit1, {"MS Sans Serif", 14, true, fw::Color::Maroon});
  fw::SetColors(Edit1, fw::Color::LightFace, fw::Color::Maroon);
  fw::Describe(Edit1, "Adres", "Dolaşmak İstediğiniz Adresi Buraya Yazınız");

  Edit4.SetText("Aranacak Kelime");
  fw::SetColors(Edit4, fw::Color::BtnFace, fw::Color::WindowText);
  fw::Describe(Edit4, "Arama", "Aramak İstediğiniz Kelimeleri Yazınız");

  fw::Describe(SpeedButton1, "Kaydetme Seçenekleri", "Sayfayı Kaydetme Seçenekleri");
  RadioButton2.join_group(RadioButton1);
  RadioButton1.set_active(true);
  fw::Describe(RadioButton1, "Açık Dolaş",
               "Bu Seçenek İle Web Sitelerine Hızlı Girersiniz Ancak Adresiniz Görünür.");
  fw::Describe(RadioButton2, "Gizli Dolaş",
               "Bu Seçenek İle Tüm Sitelere Gizli Girersiniz Adresiniz Görünmez Ayrıca Yasaklı Tüm "
               "Sitelerede Girebilirsiniz.");

  for (const auto& flag : pictures::FlagPictures()) ImageList1.Add(flag);
  ComboBoxEx1.SetImages(&ImageList1);
  ComboBoxEx1.SetPrompt("Server Seçiniz!");
  ComboBoxEx1.set_sensitive(false);
  fw::Describe(ComboBoxEx1, "Sunucu", "Giz Dolaşmanız İçin Ülke Adresleri");
  fw::Describe(ComboBox1, "Geçmiş", "Ziyaret Edilen Web Siteleri");

  // The state holders stand in no panel: nothing shows them, and assistive
  // technology, which reads what the window holds, does not meet them.
  Edit2.SetText("1");
  Edit3.SetText("0");
  for (fw::Edit* hidden : {&Edit2, &Edit3}) {
    hidden->set_no_show_all(true);
    hidden->hide();
  }
  Panel3.set_no_show_all(true);
  Panel3.Place(StringGrid1, 16, 24, 329, 81);

  Panel1.Place(BitBtn1, 1, 1, 41, 41);
  Panel1.Place(BitBtn2, 48, 0, 41, 41);
  Panel1.Place(BitBtn5, 89, 1, 41, 41);
  Panel1.Place(Edit1, 137, 1, 632, 32);
  Panel1.Place(BitBtn3, 777, 1, 40, 40);
  Panel1.Place(BitBtn4, 825, 1, 40, 40);
  Panel1.Place(Edit4, 880, 8, 129, 21);
  Panel1.Place(SpeedButton1, 0, 40, 137, 22);
  Panel1.Place(RadioButton1, 137, 41, 113, 17);
  Panel1.Place(RadioButton2, 249, 41, 113, 17);
  Panel1.Place(ComboBoxEx1, 384, 31, 145, 22);
  Panel1.Place(ComboBox1, 544, 32, 225, 21);
  Panel1.Place(BitBtn6, 928, 32, 81, 17);
  Panel1.SetTabOrder({&BitBtn4, &BitBtn3, &Edit1, &RadioButton2, &RadioButton1, &BitBtn5, &BitBtn1,
                      &ComboBoxEx1, &BitBtn2, &ComboBox1, &Edit4, &BitBtn6});
  Panel1.set_size_request(-1, 65);

  // Page area
  fw::SetColors(Panel2, fw::Color::Navy, fw::Color::White);
  Panel2.Fill(PageControl1);
  for (int tab = 1; tab <= 5; ++tab) {
    Sheet(tab).Fill(Browser(tab).Widget());
    PageControl1.AddPage(Sheet(tab));
  }
  for (int tab = 1; tab <= 5; ++tab) Sheet(tab).SetUntitledName("Sayfa " + fw::IntToStr(tab));

  StatusBar1.set_size_request(-1, 19);

  Client().pack_start(Panel1, false, false);
  Client().pack_start(Panel2, true, true);
  Client().pack_start(FindBar1, false, false);
  Client().pack_end(StatusBar1, false, false);
  Client().pack_end(DownloadBar1, false, false);
  if (browser::DownloadList* downloads = context_.browsers.Downloads()) DownloadBar1.Watch(*downloads);
  Client().set_focus_chain({&Panel2, &Panel1, &DownloadBar1});
  Client().show_all();
}

// Every event the main window reacts to, and the handler it goes to.
void TForm1::BindEvents() {
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
  BitBtn2.OnClick = [this] { BitBtn2Click(); };
  BitBtn5.OnClick = [this] { BitBtn5Click(); };
  BitBtn3.OnClick = [this] { BitBtn3Click(); };
  BitBtn4.OnClick = [this] { BitBtn4Click(); };
  BitBtn6.OnClick = [this] { BitBtn6Click(); };
  Edit1.OnClick = [this] { Edit1Click(); };
  Edit1.OnDblClick = [this] { Edit1DblClick(); };
  Edit1.OnKeyPress = [this](char32_t& key) { Edit1KeyPress(key); };
  Edit4.OnClick = [this] { Edit4Click(); };
  Edit4.OnKeyPress = [this](char32_t& key) { Edit4KeyPress(key); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  RadioButton1.OnClick = [this] { RadioButton1Click(); };
  RadioButton2.OnClick = [this] { RadioButton2Click(); };
  ComboBoxEx1.OnChange = [this] { ComboBoxEx1Change(); };
  ComboBox1.OnChange = [this] { ComboBox1Change(); };
  TabSheet1.OnShow = [this] { TabSheet1Show(); };
  TabSheet2.OnShow = [this] { TabSheet2Show(); };
  TabSheet3.OnShow = [this] { TabSheet3Show(); };
  TabSheet4.OnShow = [this] { TabSheet4Show(); };
  TabSheet5.OnShow = [this] { TabSheet5Show(); };
  WebBrowser1->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser1NewWindow2(target, cancel); };
  WebBrowser2->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser2NewWindow2(target, cancel); };
  WebBrowser3->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser3NewWindow2(target, cancel); };
  WebBrowser4->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser4NewWindow2(target, cancel); };
  WebBrowser5->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser5NewWindow2(target, cancel); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  Timer3.OnTimer = [this] { Timer3Timer(); };
  Timer4.OnTimer = [this] { Timer4Timer(); };
  Timer5.OnTimer = [this] { Timer5Timer(); };
  Timer6.OnTimer = [this] { Timer6Timer(); };

  // Keys: the bar's commands, Stop, and the tabs through the page control,
  // which runs the shown tab's step as a click on it does.
  AddBrowserKeys(Keys(), {.window = *this,
                          .back = BitBtn1,
                          .forward = BitBtn2,
                          .refresh = BitBtn5,
                          .address = Edit1,
                          .address_click = [this] { Edit1Click(); },
                          .page = [this]() -> browser::WebBrowser& { return Browser(ActiveTab()); },
                          .find = FindBar1,
                          .escape = [this] { BitBtn4.clicked(); },
                          .new_window = [this] { return TForm3::NewWindowFor(*this, context_); }});
  // The save options button takes no focus: Ctrl+S is the keyboard's way to
  // the save window, as to a desktop browser's saving; Ctrl+Q closes the
  // window as its close box does, for a desktop without a window manager's keys.
  Keys().Add({"<Control>s"}, SpeedButton1);
  Keys().Add({"<Control>q"}, [this] { Close(); });
  // The engine scrolls with Page Up and Down whatever the modifiers: the
  // window takes them first.
  Keys().Add({"<Control>Tab"}, [this] { PageControl1.SelectNextPage(+1); });
  Keys().Add({"<Control><Shift>Tab"}, [this] { PageControl1.SelectNextPage(-1); });
  Keys().Add({"<Control>Page_Down"}, [this] { PageControl1.SelectNextPage(+1); }, fw::Shortcuts::Order::BeforeFocus);
  Keys().Add({"<Control>Page_Up"}, [this] { PageControl1.SelectNextPage(-1); }, fw::Shortcuts::Order::BeforeFocus);
  for (int tab = 1; tab <= 5; ++tab)
    Keys().Add({"<Control>" + std::to_string(tab)}, [this, tab] { PageControl1.SetActivePageIndex(tab - 1); });

  // A sync tick copies what it reads into the shared controls; until some of
  // that changes, another tick would write what is shown already, so the
  // sync timers sleep and whatever they read wakes them.
  for (int tab = 1; tab <= 5; ++tab) {
    SyncTimer(tab).SetSleepsWhenIdle(true);
    Browser(tab).OnLocationChange = [this, tab] {
      SyncTimer(tab).Wake();
      if (tab == loaded_untold_) TellLoad();
    };
    Browser(tab).OnDocumentComplete = [this, tab] { PageLoaded(tab); };
  }
  Edit1.signal_changed().connect([this] { WakeSyncTimers(); });
  // Load progress comes straight from the controls' events, so it keeps no
  // sleeping sync timer awake.
  for (int tab = 1; tab <= 5; ++tab)
    Browser(tab).OnProgressChange = [this, tab] {
      if (tab == ActiveTab()) ShowLoadProgress();
    };
  RadioButton1.signal_toggled().connect([this] { WakeSyncTimers(); });
  StringGrid1.OnChange = [this] { WakeSyncTimers(); };
}

void TForm1::WakeSyncTimers() {
  for (int tab = 1; tab <= 5; ++tab) SyncTimer(tab).Wake();
}

browser::WebBrowser& TForm1::Browser(int tab) {
  switch (tab) {
    case 1: return *WebBrowser1;
    case 2: return *WebBrowser2;
    case 3: return *WebBrowser3;
    case 4: return *WebBrowser4;
    case 5: return *WebBrowser5;
  }
  throw fw::Error("Geçersiz sayfa numarası: " + std::to_string(tab));
}

fw::TabSheet& TForm1::Sheet(int tab) {
  std::array<fw::TabSheet*, 5> sheets{&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
  if (tab < 1 || tab > 5) throw fw::Error("Geçersiz sayfa numarası: " + std::to_string(tab));
  return *sheets[tab - 1];
}

fw::Timer& TForm1::SyncTimer(int tab) {
  std::array<fw::Timer*, 5> timers{&Timer2, &Timer3, &Timer4, &Timer5, &Timer6};
  if (tab < 1 || tab > 5) throw fw::Error("Geçersiz sayfa numarası: " + std::to_string(tab));
  return *timers[tab - 1];
}

int TForm1::ActiveTab() { return fw::StrToInt(Edit2.Text()); }

namespace {
// Tab N's column of the tab state table.
int StateColumn(int tab) { return tab - 1; }
}  // namespace

TForm1::TabStateCells TForm1::TabState(int tab) {
  return {StringGrid1.Cell(StateColumn(tab), kModeFlagRow), StringGrid1.Cell(StateColumn(tab), kHiddenAddressRow)};
}

// ---------------------------------------------------------------- start-up

void TForm1::FormCreate() {
  ComboBox1.AddItem(HomeAddress(context_.settings));
  ComboBox1.SetItemIndex(0);
  for (int tab = 1; tab <= 5; ++tab) StringGrid1.SetCell(StateColumn(tab), kTabNameRow, "Sayfa " + fw::IntToStr(tab));
  for (int tab = 1; tab <= 5; ++tab) StringGrid1.SetCell(StateColumn(tab), kModeFlagRow, "0");
}

void TForm1::FormShow() {
  fw::CreateDir(kSaveFolder);  // An existing or uncreatable folder is not reported.
  Edit1.SetText(HomeAddress(context_.settings));
  WebBrowser1->Navigate(HomeAddress(context_.settings));
  for (int tab = 2; tab <= 5; ++tab) Browser(tab).Navigate(WelcomePage(context_.settings));
  for (int k = 0; k < static_cast<int>(kProxyTable.size()); ++k)
    ComboBoxEx1.AddItem(kProxyTable[k].label, k, k, 0);
}

// ---------------------------------------------------------------- Go command

void TForm1::BitBtn3Click() {
  const int tab = ActiveTab();
  const int proxy = fw::StrToInt(Edit3.Text());
  if (RadioButton1.Checked()) {
    Browser(tab).Unconfine();
    Browser(tab).Navigate(Edit1.Text());
    StringGrid1.SetCell(StateColumn(tab), kModeFlagRow, "0");
    ComboBox1.AddItem(Edit1.Text());
    return;
  }
  if (proxy == -1) {
    fw::ShowMessage("Lütfen Server Seçiniz!");
    return;
  }
  Edit1.SetFocus();
  Edit1.SetSelStart(0);
  Edit1.SetSelLength(7);
  if (fw::IdenticalText(Edit1.SelText(), "http://")) Edit1.SetSelText("");
  ComboBox1.AddItem(Edit1.Text());
  StringGrid1.SetCell(StateColumn(tab), kModeFlagRow, "1");
  StringGrid1.SetCell(StateColumn(tab), kHiddenAddressRow, Edit1.Text());
  // The page of a hidden tab talks to its proxy only, or the site would see the user after all.
  const Glib::ustring prefix = ProxyPrefix(context_.settings, proxy);
  Browser(tab).ConfineTo(prefix);
  Browser(tab).Navigate(ProxyAddress(prefix, Edit1.Text()));
}

PageToSave TForm1::SavePage() {
  // A hidden tab's page is asked through the proxy it keeps to, so that the
  // save, too, sends nothing to the site from the user's own address.
  const Glib::ustring prefix = Browser(ActiveTab()).Confinement();
  if (prefix.empty()) return {Edit1.Text(), ""};
  return {ProxyAddress(prefix, ProxyTarget(Edit1.Text())), prefix};
}

// ---------------------------------------------------------------- tabs and sync

void TForm1::TabShown(int tab) {
  for (int other = 1; other <= 5; ++other) SyncTimer(other).SetEnabled(other == tab);
  Edit2.SetText(fw::IntToStr(tab));
  ShowLoadProgress();
}

// Assistive technology hears of the shown tab's loads only: a tab out of
// sight that loads says nothing. The title often comes after the load's end.
void TForm1::PageLoaded(int tab) {
  if (tab != ActiveTab()) return;
  loaded_untold_ = tab;
  TellLoad();
}

void TForm1::TellLoad() {
  if (loaded_untold_ != ActiveTab()) {
    loaded_untold_ = 0;
    return;
  }
  const Glib::ustring title = Browser(loaded_untold_).LocationName();
  if (title.empty()) return;
  loaded_untold_ = 0;
  StatusBar1.Announce(title + " yüklendi");
}

void TForm1::ShowLoadProgress() { Edit1.set_progress_fraction(Browser(ActiveTab()).LoadProgress()); }

void TForm1::Timer1Timer() {
  for (int tab = 1; tab <= 5; ++tab) Sheet(tab).SetCaption(Browser(tab).LocationName());
}

void TForm1::SyncTick(int tab) {
  const std::string flag = TabState(tab).mode_flag.raw();
  if (flag == "0") {
    RadioButton1.Check();  // may run the open-mode selection, nested
    Edit1.SetText(Browser(tab).LocationURL());
  }
  if (flag == "1") {
    RadioButton2.Check();  // may run the hidden-mode selection, which pauses this very tab
    Edit1.SetText(TabState(tab).hidden_address);
  }
  const Glib::ustring status = RadioButton1.Checked() ? "Açık!" : "Gizli!";
  StatusBar1.SetPanelText(0, Browser(tab).LocationName());
  StatusBar1.SetPanelText(1, Browser(tab).LocationURL() + " Dolaşma Durumu: " + status);
  SetCaption(Browser(tab).LocationName() + " / Ombrivo");
  fw::Application::Current().SetTitle(Browser(tab).LocationName() + " / Ombrivo");
}

// ---------------------------------------------------------------- commands

void TForm1::PauseActiveTab() { SyncTimer(ActiveTab()).SetEnabled(false); }

void TForm1::RadioButton1Click() { ComboBoxEx1.set_sensitive(false); }

void TForm1::RadioButton2Click() {
  PauseActiveTab();
  Edit1.SetText("www.");
  ComboBoxEx1.set_sensitive(true);
}

void TForm1::ComboBoxEx1Change() { Edit3.SetText(fw::IntToStr(ComboBoxEx1.ItemIndex())); }

void TForm1::ComboBox1Change() {
  PauseActiveTab();
  Edit1.SetText(ComboBox1.Text());
}

void TForm1::BitBtn1Click() {
  try {
    Browser(ActiveTab()).GoBack();
  } catch (const browser::Error&) {
    // No earlier page: Back does nothing and says nothing.
  }
}

void TForm1::BitBtn2Click() {
  try {
    Browser(ActiveTab()).GoForward();
  } catch (const browser::Error&) {
    // No later page: Forward does nothing and says nothing.
  }
}

void TForm1::BitBtn5Click() { Browser(ActiveTab()).Refresh(); }

void TForm1::BitBtn4Click() { Browser(ActiveTab()).Stop(); }

void TForm1::Edit1KeyPress(char32_t& key) {
  if (key == fw::kEnter) BitBtn3.Click();
}

void TForm1::Edit1Click() { PauseActiveTab(); }

void TForm1::Edit1DblClick() {
  Edit1.SetSelStart(0);
  Edit1.SetSelLength(static_cast<int>(Edit1.Text().size()));
}

void TForm1::Edit4KeyPress(char32_t& key) {
  if (key == fw::kEnter) BitBtn6.Click();
}

void TForm1::Edit4Click() {
  Edit4.SetText("");
  Edit4.SetFocus();
}

void TForm1::SpeedButton1Click() { context_.Form4->ShowFor(SavePage()); }

void TForm1::BitBtn6Click() { context_.Form2->Search(Edit4.Text()); }

// ---------------------------------------------------------------- new windows

void TForm1::WebBrowser1NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = TForm3::NewWindowFor(*this, context_);
}
void TForm1::WebBrowser2NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = TForm3::NewWindowFor(*this, context_);
}
void TForm1::WebBrowser3NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = TForm3::NewWindowFor(*this, context_);
}
void TForm1::WebBrowser4NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = TForm3::NewWindowFor(*this, context_);
}
void TForm1::WebBrowser5NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = TForm3::NewWindowFor(*this, context_);
}

}  // namespace app
