// The "over" that layers a label's fill on its outline divides by multiplying:
// it must round exactly as plain integer division does, everywhere it is used.
#include "engine/sdl/straight_over.h"

#include <gtest/gtest.h>

namespace eng::sdl {
namespace {

TEST(StraightOver, DividesExactlyOverTheWholeRangeItIsUsedFor) {
  // The largest sum the mix divides: two full products and half of 255.
  const uint32_t largest = 2 * 255 * 255 + 127;
  int wrong = 0;
  for (uint32_t d = 1; d <= 255; ++d)
    for (uint32_t n = 0; n <= largest; ++n) wrong += divideSmall(n, d) != n / d;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(divideSmall((1u << 24) - 1, 255), ((1u << 24) - 1) / 255);
}

TEST(StraightOver, MixesAsPlainDivisionDoes) {
  const uint32_t channels[] = {0, 1, 2, 127, 128, 200, 254, 255};
  int wrong = 0;
  for (uint32_t sa = 1; sa <= 255; ++sa)
    for (uint32_t da = 0; da <= 255; ++da)
      for (uint32_t sc : channels)
        for (uint32_t dc : channels) {
          const uint32_t rgb = sc << 16 | dc << 8 | sc, d = da << 24 | dc << 16 | sc << 8 | dc;
          uint32_t want = sa << 24 | rgb;
          if (da != 0 && sa != 255) {
            uint32_t keep = da * (255 - sa) / 255, oa = sa + keep;
            auto mix = [&](int shift) {
              return ((((rgb >> shift) & 0xff) * sa + ((d >> shift) & 0xff) * keep + oa / 2) / oa) << shift;
            };
            want = oa << 24 | mix(16) | mix(8) | mix(0);
          }
          wrong += straightOver(d, sa, rgb) != want;
        }
  EXPECT_EQ(wrong, 0);
  for (uint32_t c = 0; c <= 255; ++c)
    for (uint32_t a = 0; a <= 255; ++a) ASSERT_EQ(scaledCoverage(c, a), a == 255 ? c : c * a / 255);
}

}  // namespace
}  // namespace eng::sdl
