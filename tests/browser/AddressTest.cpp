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

TEST(OriginOf, WritesSchemeHostAndPortAsTheEngineWritesThem) {
  struct Case {
    const char* address;
    const char* origin;
  } cases[] = {
      {"http://p.test/cgi-bin/nph-proxy.cgi/000000A/http/", "http://p.test/"},
      {"HTTP://P.Test:8080/x", "http://p.test:8080/"},
      {"http://p.test:80/a", "http://p.test/"},
      {"https://p.test:443", "https://p.test/"},
      {"https://p.test:80", "https://p.test:80/"},
      {"127.0.0.1:4321/x", "http://127.0.0.1:4321/"},
      {"http://[::1]:5/x", "http://[::1]:5/"},
      {"http://user@p.test/", "http://p.test/"},
  };
  for (const auto& c : cases) EXPECT_EQ(browser::OriginOf(c.address), c.origin) << c.address;
  for (const char* bad : {"", "http://", "about:blank", "data:,x"})
    EXPECT_THROW(browser::OriginOf(bad), browser::Error) << bad;
}
