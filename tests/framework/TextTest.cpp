/*
 * Checks lower-casing of Turkish text and strict parsing of whole decimal numbers.
 */
#include <gtest/gtest.h>

#include "framework/Text.h"

TEST(LowerCase, TurkishCapitalsNameTheSameHost) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"WWW.EXAMPLE.COM", "www.example.com"},
      {"İSTANBUL.ORG", "istanbul.org"},
      {"IŞIK", "işik"},
      {"ÇĞÖÜŞ", "çğöüş"},
      {"already lower", "already lower"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::LowerCase(c.in), c.out) << c.in;
}

TEST(StrToInt, ConvertsSignedDecimalAndRejectsTheRest) {
  EXPECT_EQ(fw::StrToInt("0"), 0);
  EXPECT_EQ(fw::StrToInt("-1"), -1);
  EXPECT_EQ(fw::StrToInt("5"), 5);
  // The last value does not fit a 32-bit int.
  for (const char* bad : {"", "x", "1x", " 1", "99999999999"}) EXPECT_THROW(fw::StrToInt(bad), fw::Error) << bad;
}
