#include "browser/Session.h"

#include <webkit2/webkit2.h>

#include "browser/Confinement.h"
#include "browser/Downloads.h"
#include "browser/WebBrowser.h"

namespace browser {

Session::Session(bool sandbox) {
  GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new_ephemeral());
  context_.reset(webkit_web_context_new_with_website_data_manager(data.get()));
  webkit_web_context_set_sandbox_enabled(context_.get(), sandbox);
  settings_.reset(webkit_settings_new());
  // Pages open their windows from script, not only from a click.
  webkit_settings_set_javascript_can_open_windows_automatically(settings_.get(), TRUE);
  KeepServiceWorkersOff(settings_.get());
  // Sites answer in Turkish whatever the desktop's language.
  const char* const languages[] = {"tr-TR", "tr", nullptr};
  webkit_web_context_set_preferred_languages(context_.get(), languages);
  downloads_ = std::make_unique<browser::Downloads>(context_.get());
}

Session::~Session() = default;

void Session::CheckSpelling() {
  if (checks_spelling_) return;
  checks_spelling_ = true;
  const char* const spelling[] = {"tr_TR", nullptr};
  webkit_web_context_set_spell_checking_languages(context_.get(), spelling);
  webkit_web_context_set_spell_checking_enabled(context_.get(), TRUE);
}

ConfinementRules& Session::Confinement() {
  if (!confinement_) confinement_ = std::make_unique<ConfinementRules>(settings_.get());
  return *confinement_;
}

void Session::PrefetchHost(const std::string& address) {
  if (pages_.PageAt(AddressToLoad(address))) return;  // served here: nothing to look up
  const std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(
      g_uri_parse(AddressToLoad(address).c_str(), G_URI_FLAGS_NONE, nullptr), &g_uri_unref);
  if (!uri) return;  // Nothing to look up in an address that does not parse.
  if (const char* host = g_uri_get_host(uri.get()); host && *host)
    webkit_web_context_prefetch_dns(context_.get(), host);
}

}  // namespace browser
