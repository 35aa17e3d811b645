#include "app/Unit3.h"

#include "app/BrowserKeys.h"
#include "app/Pictures.h"
#include "framework/Style.h"

namespace app {

TForm3::TForm3(Context& context) : WebBrowser1(context.browsers.Create()), context_(context) {
  SetCaption("Ombrivo");
  SetBorderStyle(fw::BorderStyle::Sizeable);
  set_default_size(937, 500);
  set_icon_list(pictures::WindowIcons());
  SetStayOnTop(true);
  // Popups take input while the search window is shown modally.
  UseOwnWindowGroup();

  Edit1.SetText("http://www.");
  fw::Describe(Edit1, "Adres");
  Panel1.Place(SpeedButton1, 0, 0, 73, 22);
  Panel1.Place(SpeedButton2, 80, 0, 73, 22);
  Panel1.Place(SpeedButton5, 160, 0, 73, 22);
  Panel1.Place(Edit1, 240, 0, 497, 21);
  Panel1.Place(SpeedButton3, 744, 0, 73, 22);
  Panel1.Place(SpeedButton4, 824, 0, 73, 22);
  Panel1.set_size_request(-1, 25);
  // The bar's buttons are the window's only way back and forward by keyboard:
  // Tab reaches them, in the order they stand.
  for (fw::SpeedButton* b : {&SpeedButton1, &SpeedButton2, &SpeedButton5, &SpeedButton3, &SpeedButton4})
    b->SetTabStop(true);
  Panel1.SetTabOrder({&SpeedButton1, &SpeedButton2, &SpeedButton5, &Edit1, &SpeedButton3, &SpeedButton4});
  // Right-to-left reading order for the bar; the places of its controls stay as they are.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&SpeedButton1, &SpeedButton2, &SpeedButton5,
                                                            &Edit1, &SpeedButton3, &SpeedButton4})
    w->set_direction(Gtk::TEXT_DIR_RTL);

  Client().pack_start(Panel1, false, false);
  Client().pack_start(WebBrowser1->Widget(), true, true);
  Client().pack_start(FindBar1, false, false);
  Client().show_all();
  // A new popup has the keyboard in its address box, as when only that took
  // the focus on the bar, not on its first button. The box grabs it: a focus
  // handed to a window not yet shown bypasses its containers, so when the box
  // goes first at destruction the window is left holding a freed widget.
  Edit1.grab_focus();

  WebBrowser1->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser1NewWindow2(target, cancel); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  WebBrowser1->OnProgressChange = [this] { Edit1.set_progress_fraction(WebBrowser1->LoadProgress()); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  SpeedButton3.OnClick = [this] { SpeedButton3Click(); };
  SpeedButton4.OnClick = [this] { SpeedButton4Click(); };
  SpeedButton5.OnClick = [this] { SpeedButton5Click(); };
  Edit1.OnClick = [this] { Edit1Click(); };
  Edit1.OnKeyPress = [this](char32_t& key) { Edit1KeyPress(key); };

  // The tick copies the page's title and address into the caption and the
  // box; until one of them, or the box, changes, another tick would write
  // what is shown already, so the timer sleeps and those changes wake it.
  Timer1.SetSleepsWhenIdle(true);
  WebBrowser1->OnLocationChange = [this] { Timer1.Wake(); };
  Edit1.signal_changed().connect([this] { Timer1.Wake(); });

  // The main window's keys for the same bar; Escape and Ctrl+W close the
  // window as its close box does.
  AddBrowserKeys(Keys(), {.window = *this,
                          .back = SpeedButton1,
                          .forward = SpeedButton2,
                          .refresh = SpeedButton5,
                          .address = Edit1,
                          .address_click = [this] { Edit1Click(); },
                          .page = [this]() -> browser::WebBrowser& { return *WebBrowser1; },
                          .find = FindBar1,
                          .escape = [this] { Close(); },
                          .new_window = [this] { return NewWindowFor(*this, context_); }});
  Keys().Add({"<Control>w"}, [this] { Close(); }, fw::Shortcuts::Order::BeforeFocus);

  // A closed popup's page goes on, but is not heard.
  OnClose = [this] {
    WebBrowser1->SetMuted(true);
    context_.closed_popups.Closed(*this);
  };
  OnShow = [this] {
    context_.closed_popups.Reopened(*this);
    WebBrowser1->SetMuted(false);
  };
}

TForm3::~TForm3() { context_.closed_popups.Reopened(*this); }

browser::WebBrowser* TForm3::NewWindowFor(fw::Form& owner, Context& context) {
  TForm3& popup = owner.CreateOwned<TForm3>(context);
  // Shown with the time of the user's action, so that the window manager
  // lets the new window take the keyboard, as a newly shown window does.
  popup.present();
  return popup.WebBrowser1.get();
}

void TForm3::WebBrowser1NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = NewWindowFor(*this, context_);
}

void TForm3::Timer1Timer() {
  SetCaption(WebBrowser1->LocationName());
  Edit1.SetText(WebBrowser1->LocationURL());
}

void TForm3::SpeedButton1Click() {
  try {
    WebBrowser1->GoBack();
  } catch (const browser::Error&) {
    // No earlier page: nothing to do, nothing to say.
  }
}

void TForm3::SpeedButton2Click() {
  try {
    WebBrowser1->GoForward();
  } catch (const browser::Error&) {
    // No later page: nothing to do, nothing to say.
  }
}

void TForm3::SpeedButton3Click() {
  // An address the user typed is theirs to reach, as Go in open mode is:
  // the page's confinement does not hold it.
  if (!WebBrowser1->Confinement().empty()) WebBrowser1->Unconfine();
  WebBrowser1->Navigate(Edit1.Text());
  Timer1.SetEnabled(true);
}

void TForm3::Edit1Click() { Timer1.SetEnabled(false); }

void TForm3::Edit1KeyPress(char32_t& key) {
  if (key == fw::kEnter) SpeedButton3.Click();
}

void TForm3::SpeedButton4Click() { WebBrowser1->Stop(); }

void TForm3::SpeedButton5Click() { WebBrowser1->Refresh(); }

}  // namespace app
