#pragma once
// Sends every request an engine session makes to a local server instead of
// the network, so a test sees whether anything was asked at all, name
// look-ups of reserved hosts included.
#include <webkit2/webkit2.h>

#include "Support.h"

namespace testing_support {

struct NetworkTrap {
  explicit NetworkTrap(WebKitWebContext* context) {
    WebKitNetworkProxySettings* settings =
        webkit_network_proxy_settings_new(("http://" + proxy.HostPort()).c_str(), nullptr);
    webkit_web_context_set_network_proxy_settings(context, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
    webkit_network_proxy_settings_free(settings);
  }
  TestServer proxy;
};

}  // namespace testing_support
