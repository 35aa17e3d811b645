#pragma once
// The main window: five tabs, the top panel of commands, the status bar, and
// the browsing state held in its controls.
#include <array>
#include <memory>

#include "app/DownloadBar.h"
#include "app/FindBar.h"
#include "app/Unit4.h"
#include "app/Context.h"
#include "browser/WebBrowser.h"
#include "framework/Controls.h"
#include "framework/Form.h"
#include "framework/Timer.h"

namespace app {

class TForm1 : public fw::Form {
 public:
  explicit TForm1(Context& context);

  // Top panel
  fw::Panel Panel1{fw::Panel::Bevel::Raised};
  fw::BitBtn BitBtn1;  // Back
  fw::BitBtn BitBtn2;  // Forward
  fw::BitBtn BitBtn5;  // Refresh
  fw::Edit Edit1;      // address box
  fw::BitBtn BitBtn3;  // Go
  fw::BitBtn BitBtn4;  // Stop
  fw::Edit Edit4;      // search term box
  fw::SpeedButton SpeedButton1{"Kaydetme Seçenekleri"};
  fw::RadioButton RadioButton1{"Açık Dolaş"};   // open mode
  fw::RadioButton RadioButton2{"Gizli Dolaş"};  // hidden mode
  fw::ImageList ImageList1;
  fw::ComboBoxEx ComboBoxEx1;  // proxy chooser
  fw::ComboBox ComboBox1;      // history list
  fw::Edit Edit2;              // active tab number, never visible
  fw::Edit Edit3;              // proxy index, never visible
  fw::BitBtn BitBtn6{"Ara"};   // search

  // Page area
  fw::Panel Panel2{fw::Panel::Bevel::Raised};
  fw::PageControl PageControl1;
  fw::TabSheet TabSheet1{"Sayfa 1 (Normal)"};
  fw::TabSheet TabSheet2{"Sayfa 2 (Normal)"};
  fw::TabSheet TabSheet3{"Sayfa 3 (Normal)"};
  fw::TabSheet TabSheet4{"Sayfa 4 (Normal)"};
  fw::TabSheet TabSheet5{"Sayfa 5 (Normal)"};
  std::unique_ptr<browser::WebBrowser> WebBrowser1, WebBrowser2, WebBrowser3, WebBrowser4,
      WebBrowser5;
  fw::Panel Panel3{fw::Panel::Bevel::Raised};  // never visible
  fw::StringGrid StringGrid1{5, 3};            // tab state table, one column per tab
  FindBar FindBar1{[this]() -> browser::WebBrowser& { return Browser(ActiveTab()); }};

  DownloadBar DownloadBar1;  // the files arriving, over the status bar
  // The second panel ends in the browsing state ("Dolaşma Durumu: Gizli!"),
  // which a long address must not push out of sight.
  fw::StatusBar StatusBar1{{{.width = 200, .bevel = fw::Panel::Bevel::Raised},
                            {.width = 0, .bevel = fw::Panel::Bevel::Lowered, .keeps_end = true}}};

  fw::Timer Timer1{3000, true};  // caption timer
  fw::Timer Timer2{10, true};    // sync timers of tabs 1 to 5
  fw::Timer Timer3{10, false};
  fw::Timer Timer4{10, false};
  fw::Timer Timer5{10, false};
  fw::Timer Timer6{10, false};

  // The rows of the tab state table.
  enum StateRow : int { kTabNameRow = 0, kModeFlagRow = 1, kHiddenAddressRow = 2 };
  struct TabStateCells {
    Glib::ustring mode_flag;  // "0" open, "1" hidden
    Glib::ustring hidden_address;
  };

  // By tab number 1 to 5. TabState reads the tab's column of the tab state table as it stands now.
  TabStateCells TabState(int tab);
  browser::WebBrowser& Browser(int tab);
  fw::TabSheet& Sheet(int tab);
  fw::Timer& SyncTimer(int tab);

  // What the save window loads for the address box.
  PageToSave SavePage();

  // Handlers
  void FormCreate();
  void FormShow();
  void BitBtn3Click();
  void TabSheet1Show() { TabShown(1); }
  void TabSheet2Show() { TabShown(2); }
  void TabSheet3Show() { TabShown(3); }
  void TabSheet4Show() { TabShown(4); }
  void TabSheet5Show() { TabShown(5); }
  void Timer1Timer();
  void Timer2Timer() { SyncTick(1); }
  void Timer3Timer() { SyncTick(2); }
  void Timer4Timer() { SyncTick(3); }
  void Timer5Timer() { SyncTick(4); }
  void Timer6Timer() { SyncTick(5); }
  void RadioButton1Click();
  void RadioButton2Click();
  void ComboBoxEx1Change();
  void ComboBox1Change();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn5Click();
  void BitBtn4Click();
  void Edit1KeyPress(char32_t& key);
  void Edit1Click();
  void Edit1DblClick();
  void Edit4KeyPress(char32_t& key);
  void Edit4Click();
  void SpeedButton1Click();
  void BitBtn6Click();
  void WebBrowser1NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);
  void WebBrowser2NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);
  void WebBrowser3NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);
  void WebBrowser4NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);
  void WebBrowser5NewWindow2(browser::WebBrowser*& ppDisp, bool& cancel);

 private:
  void Layout();
  // Readies the rules of every proxy for hidden browsing; an idle handler's result: false, once.
  bool PrepareHiddenBrowsing();
  void BindEvents();
  void TabShown(int tab);
  void SyncTick(int tab);
  void PauseActiveTab();
  void WakeSyncTimers();
  void ShowLoadProgress();
  void PageLoaded(int tab);
  void TellLoad();
  // The shown tab whose page has loaded and has not been told yet, waiting
  // for its title; 0 for none.
  int loaded_untold_ = 0;
  int ActiveTab();

  Context& context_;
};

}  // namespace app
