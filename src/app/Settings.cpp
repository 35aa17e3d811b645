/*
 * Turns the build's host constants into one Settings value.
 */
#include "app/Settings.h"

#include "BuildSettings.h"

namespace app {

Settings Settings::FromBuild() {
  // Proxy hosts pair with kProxyTable by index: OMBRIVO_PROXY_HOST_3 goes with the Germany entry,
  // so reordering one means reordering both.
  return Settings{
      .home_host = OMBRIVO_HOME_HOST,
      .proxy_hosts = {OMBRIVO_PROXY_HOST_0, OMBRIVO_PROXY_HOST_1, OMBRIVO_PROXY_HOST_2, OMBRIVO_PROXY_HOST_3,
                      OMBRIVO_PROXY_HOST_4, OMBRIVO_PROXY_HOST_5},
      .yahoo_host = OMBRIVO_YAHOO_HOST,
      .google_host = OMBRIVO_GOOGLE_HOST,
      .tr_search_host = OMBRIVO_TR_SEARCH_HOST,
  };
}

}  // namespace app
