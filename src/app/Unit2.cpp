#include "app/Unit2.h"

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
  Panel4.set_justify(Gtk::JUSTIFY_CENTER);
  Panel4.set_halign(Gtk::ALIGN_START);
  Panel4.set_valign(Gtk::ALIGN_START);
  Panel4.set_size_request(473, 25);
  fw::SetBackground(Panel4, fw::Color::BtnFace);
  top_.add(WebBrowser1->Widget());
  top_.add_overlay(Panel4);
  Panel1.Fill(top_);
  Panel3.Fill(WebBrowser2->Widget());
  Panel2.Fill(WebBrowser3->Widget());
  Panel1.set_size_request(-1, 265);
  Panel2.set_size_request(-1, 223);

  Client().pack_start(Panel1, false, false);
  Client().pack_start(Panel3, true, true);
  Client().pack_end(Panel2, false, false);
  Client().show_all();

  WebBrowser1->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser1NewWindow2(target, cancel); };
  WebBrowser2->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser2NewWindow2(target, cancel); };
  WebBrowser3->OnNewWindow2 = [this](auto*& target, bool& cancel) { WebBrowser3NewWindow2(target, cancel); };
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
