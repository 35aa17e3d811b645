#include <gtest/gtest.h>

#include "browser/WebBrowser.h"

TEST(AddressToLoad, PutsHttpBeforeAnAddressWithoutScheme) {
  struct Case {
    const char* typed;
    bool has_scheme;
  } cases[] = {
      {"example.com", false},
      {"www.", false},
      {"127.0.0.1:8080/x", false},
      {"localhost:8080/x", false},
      {"localhost:8080", false},
      {"localhost:8080?q=1", false},
      {"http://example.com/", true},
      {"https://www.example.com/a?b=c", true},
      {"file:///tmp/a.html", true},
      {"about:blank", true},
      {"javascript:alert(1)", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(browser::HasScheme(c.typed), c.has_scheme) << c.typed;
    EXPECT_EQ(browser::AddressToLoad(c.typed), c.has_scheme ? c.typed : std::string("http://") + c.typed)
        << c.typed;
  }
}

TEST(AddressToLoad, LeavesTheEmptyAddressEmpty) { EXPECT_EQ(browser::AddressToLoad(""), ""); }
