#include "browser/WebBrowser.h"

#include <cctype>

namespace browser {

WebBrowser::~WebBrowser() { CancelAtGate(); }

void WebBrowser::StartThroughGate(std::function<void()> start) {
  if (first_load_)
    first_load_->Load(this, std::move(start));
  else
    start();
}

void WebBrowser::CancelAtGate() {
  if (first_load_) first_load_->Cancel(this);
}

void WebBrowser::SettledAtGate() {
  if (first_load_) first_load_->Settled(this);
}

bool HasScheme(const Glib::ustring& url) {
  const std::string& s = url.raw();
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  std::size_t i = 1;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                          s[i] == '-' || s[i] == '.'))
    ++i;
  if (i >= s.size() || s[i] != ':') return false;
  // host:port — digits up to the end of the authority.
  std::size_t j = i + 1;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
  const bool port = j > i + 1 && (j == s.size() || s[j] == '/' || s[j] == '?' || s[j] == '#');
  return !port;
}

Glib::ustring AddressToLoad(const Glib::ustring& url) {
  if (url.empty() || HasScheme(url)) return url;
  return "http://" + url;
}

}  // namespace browser
