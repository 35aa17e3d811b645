#include "app/Unit2.h"

#include "app/Addresses.h"
#include "app/Unit3.h"
#include "framework/Style.h"

namespace app {

TForm2::TForm2(Context& context)
    : WebBrowser1(context.browsers.Create()),
      WebBrowser2(context.browsers.Create()),
      WebBrowser3(context.browsers.Create()),
      context_(context) {
  SetCaption("Ombrivo / Arama Sayfaları");
  SetBorderStyle(fw::BorderStyle::Sizeable);
  set_default_size(742, 689);

  Panel4.set_text(
      "Bulduğunuz Sonucu Açmak İçin Sonuca Sağ Tıklayıp \"Yeni Pencerede Aç\" Seçeneğini Seçiniz.");
  // The desktop's sans face is wider than the one the strip was sized for:
  // its condensed cut keeps the advice whole at its size where there is one,
  // and the advice is drawn smaller where there is none.
  fw::ApplyCss(Panel4, "font-stretch: condensed;");
  fw::FitText(Panel4);
  fw::OwnLooks(Panel4);
  fw::SetColors(Panel4, fw::Color::BtnFace, fw::Color::WindowText);
  top_.Fill(WebBrowser1->Widget());
  top_.Place(Panel4, 0, 0, 473, 25);
  top_.Place(PaneNotice, 0, 0, 0, 0);  // takes no room
  Panel1.Fill(top_);
  Panel3.Fill(WebBrowser2->Widget());
  Panel2.Fill(WebBrowser3->Widget());
  // What a screen reader calls each pane: the service whose results it shows.
  fw::Describe(Panel1, "Yahoo");
  fw::Describe(Panel3, "Google");
  fw::Describe(Panel2, "Türkçe Arama");
  Panel1.set_size_request(-1, 265);
  Panel2.set_size_request(-1, 223);
  // The engine's view asks to expand, and GTK would hand the top and bottom
  // panes a share of the height for it: only the middle one takes the difference.
  Panel1.set_vexpand(false);
  Panel2.set_vexpand(false);

  Client().pack_start(Panel1, false, false);
  Client().pack_start(Panel3, true, true);
  Client().pack_end(Panel2, false, false);
  // The focus that comes into a pane is in its page, whose own name a screen
  // reader does not say: the pane is told first, with its service and its page.
  struct Pane {
    fw::Panel* panel;
    const char* service;
    browser::WebBrowser* page;
  };
  for (const Pane& pane : {Pane{&Panel1, "Yahoo", WebBrowser1.get()}, Pane{&Panel3, "Google", WebBrowser2.get()},
                           Pane{&Panel2, "Türkçe Arama", WebBrowser3.get()}})
    pane.panel->signal_set_focus_child().connect([this, pane](Gtk::Widget* child) {
      if (!child) {
        if (pane_with_focus_ == pane.panel) pane_with_focus_ = nullptr;
        return;
      }
      if (pane_with_focus_ == pane.panel) return;
      pane_with_focus_ = pane.panel;
      const Glib::ustring title = pane.page->LocationName();
      PaneNotice.Tell(title.empty() ? Glib::ustring(pane.service) : pane.service + (": " + title));
    });
  Client().show_all();

  WebBrowser1->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser1NewWindow2(target, cancel); };
  WebBrowser2->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser2NewWindow2(target, cancel); };
  WebBrowser3->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser3NewWindow2(target, cancel); };
  Keys().Add({"Escape"}, [this] { Close(); });
}

void TForm2::Search(const Glib::ustring& term) {
  // The term travels as one query value, so "&", "#" or "+" in it cannot add
  // or change parameters of the services' addresses.
  const Glib::ustring value = QueryValue(term);
  const Settings& hosts = context_.settings;
  WebBrowser1->Navigate("http://" + hosts.yahoo_host + "/bin/search?p=" + value);
  WebBrowser2->Navigate("http://" + hosts.google_host + "/search?hl=tr&ie=UTF8&oe=UTF8&q=" + value +
                        "&btnG=Google%27da+Ara&lr=lang_tr");
  WebBrowser3->Navigate("http://" + hosts.tr_search_host + "/src/?q=" + value + "&submit=+ara+&meta=ltr");
  ShowModal();
}

void TForm2::on_show() {
  fw::Form::on_show();
  // GTK centres a window only the first time it maps, and a place asked for
  // before a later map is not kept; this one comes back with every search
  // and is centred on the desktop each time.
  int width = 0, height = 0;
  get_size(width, height);
  auto screen = get_screen();
  move((screen->get_width() - width) / 2, (screen->get_height() - height) / 2);
}

void TForm2::WebBrowser1NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = TForm3::NewWindowFor(*this, context_);
}
void TForm2::WebBrowser2NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = TForm3::NewWindowFor(*this, context_);
}
void TForm2::WebBrowser3NewWindow2(browser::WebBrowser*& ppDisp, bool&) {
  ppDisp = TForm3::NewWindowFor(*this, context_);
}

}  // namespace app
