#pragma once
// Pages the program serves itself at the reserved `.invalid` hosts a build
// names when it has no real site, proxy or search service there: a start
// page, a welcome page, and a word that no server is named. Nothing is
// fetched for them, not even a name look-up.
#include <optional>
#include <string>
#include <vector>

namespace browser {

// The hosts the program talks to, each a bare host with an optional port.
struct ProgramHosts {
  std::string home;
  std::vector<std::string> proxies;
  std::vector<std::string> searches;
};

class BuiltInPages {
 public:
  void SetHosts(ProgramHosts hosts) { hosts_ = std::move(hosts); }

  // The page of ours at `url`, or nothing when the address is the web's.
  std::optional<std::string> PageAt(const std::string& url) const;
  // True when `url` goes to one of the hidden-browsing servers.
  bool IsProxyAddress(const std::string& url) const;

 private:
  ProgramHosts hosts_;
};

inline constexpr const char* kStartTitle = "Ombrivo Başlangıç Sayfası";
inline constexpr const char* kWelcomeTitle = "Ombrivo'ya Hoş Geldiniz";
inline constexpr const char* kNoServerTitle = "Sunucu Tanımlı Değil";

}  // namespace browser
