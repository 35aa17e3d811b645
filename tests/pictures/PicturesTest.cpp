#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Pictures.h"

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba PixelAt(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, int x, int y) {
  const guint8* p = pixbuf->get_pixels() + y * pixbuf->get_rowstride() + x * pixbuf->get_n_channels();
  return {p[0], p[1], p[2], pixbuf->get_has_alpha() ? p[3] : 255};
}

// Loose enough to allow for shade choices and antialiasing, tight enough to tell the colours apart.
bool Near(const Rgba& got, const Rgba& want) {
  constexpr int kTolerance = 60;
  return std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
         std::abs(got.b - want.b) <= kTolerance && got.a == 255;
}

constexpr Rgba kRed{200, 16, 40, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlue{30, 40, 110, 255};
constexpr Rgba kDark{0, 0, 0, 255};
constexpr Rgba kGold{255, 206, 0, 255};

std::string Describe(const Rgba& c) {
  return "rgba(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

TEST(Pictures, FlagsAreSixSixteenSquareWithTransparentMargins) {
  const auto flags = pictures::FlagPictures();
  ASSERT_EQ(flags.size(), 6u);
  for (size_t i = 0; i < flags.size(); ++i) {
    SCOPED_TRACE("flag " + std::to_string(i));
    ASSERT_TRUE(flags[i]);
    EXPECT_EQ(flags[i]->get_width(), 16);
    EXPECT_EQ(flags[i]->get_height(), 16);
    ASSERT_TRUE(flags[i]->get_has_alpha());
    // The flag is wider than tall, so a menu row sees clear space above and below it.
    EXPECT_EQ(PixelAt(flags[i], 8, 0).a, 0);
    EXPECT_EQ(PixelAt(flags[i], 8, 15).a, 0);
    EXPECT_EQ(PixelAt(flags[i], 8, 7).a, 255);
  }
}

// A pixel or two per flag that no other flag in the set shares at that spot, so a swap shows.
TEST(Pictures, FlagsComeInProxyOrder) {
  struct Case {
    size_t flag;
    const char* what;
    int x, y;
    Rgba want;
  };
  const std::vector<Case> cases = {
      {0, "US canton", 2, 4, kBlue},         {0, "US white stripe", 12, 3, kWhite},
      {0, "US red stripe", 12, 4, kRed},     {1, "NL top band", 8, 3, kRed},
      {1, "NL bottom band", 8, 11, kBlue},   {2, "UK centre cross", 8, 7, kRed},
      {2, "UK blue field", 5, 3, kBlue},     {3, "DE top band", 8, 3, kDark},
      {3, "DE bottom band", 8, 11, kGold},   {4, "JP disc", 8, 7, kRed},
      {4, "JP corner", 2, 4, kWhite},        {5, "CA left band", 2, 7, kRed},
      {5, "CA leaf", 8, 7, kRed},            {5, "CA white below leaf", 6, 11, kWhite},
  };
  const auto flags = pictures::FlagPictures();
  ASSERT_EQ(flags.size(), 6u);
  for (const auto& c : cases) {
    const Rgba got = PixelAt(flags[c.flag], c.x, c.y);
    EXPECT_TRUE(Near(got, c.want)) << c.what << " at (" << c.x << "," << c.y << ") is " << Describe(got)
                                   << ", expected about " << Describe(c.want);
  }
}

TEST(Pictures, WindowIconsComeInEightRoundSizes) {
  const std::vector<int> sizes = {16, 24, 32, 40, 48, 64, 96, 128};
  const auto icons = pictures::WindowIcons();
  ASSERT_EQ(icons.size(), sizes.size());
  for (size_t i = 0; i < icons.size(); ++i) {
    SCOPED_TRACE("icon " + std::to_string(sizes[i]));
    ASSERT_TRUE(icons[i]);
    EXPECT_EQ(icons[i]->get_width(), sizes[i]);
    EXPECT_EQ(icons[i]->get_height(), sizes[i]);
    ASSERT_TRUE(icons[i]->get_has_alpha());
    EXPECT_EQ(icons[i]->get_n_channels(), 4);
    // A globe: solid in the middle, clear at the corners so it sits on any panel colour.
    EXPECT_EQ(PixelAt(icons[i], sizes[i] / 2, sizes[i] / 2).a, 255);
    EXPECT_EQ(PixelAt(icons[i], 0, 0).a, 0);
    EXPECT_EQ(PixelAt(icons[i], sizes[i] - 1, 0).a, 0);
  }
}

}  // namespace
