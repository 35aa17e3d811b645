#pragma once
// A script's answer from a page, for the tests that read what a page holds.
#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>
#include <string>

namespace testing_support {

// What `script` evaluates to in the view's page, as text; nothing when the
// page gives no answer within `timeout` or the script fails.
std::optional<std::string> ScriptText(WebKitWebView* view, const std::string& script,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace testing_support
