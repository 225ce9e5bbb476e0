#pragma once
// Straight-alpha "over" of one ARGB8888 pixel onto another, as a text raster
// lays its fill over its outline. Integer maths rounded as it always was, with
// the divisions done by multiplying: a label is tens of thousands of pixels.
#include <array>
#include <cstdint>

namespace eng::sdl {

// n / d rounded down, for 1 <= d <= 255 and n < 2^24: 2^32 / d rounded up
// errs by less than d / 2^32 per unit of n, too little to cross a whole step.
inline uint32_t divideSmall(uint32_t n, uint32_t d) {
  static const std::array<uint64_t, 256> reciprocal = [] {
    std::array<uint64_t, 256> r{};
    for (uint64_t i = 1; i < 256; ++i) r[i] = ((uint64_t(1) << 32) + i - 1) / i;
    return r;
  }();
  return uint32_t((n * reciprocal[d]) >> 32);
}

// Source coverage sa (0..255) of colour rgb (0xRRGGBB) over the pixel d.
inline uint32_t straightOver(uint32_t d, uint32_t sa, uint32_t rgb) {
  const uint32_t da = d >> 24;
  // Over nothing, or opaque: the mix below gives the source's colour exactly.
  if (da == 0 || sa == 255) return (sa << 24) | rgb;
  const uint32_t keep = divideSmall(da * (255 - sa), 255);  // how much of the destination shows through
  const uint32_t oa = sa + keep;
  auto mix = [&](int shift) {
    const uint32_t sc = (rgb >> shift) & 0xff, dc = (d >> shift) & 0xff;
    return divideSmall(sc * sa + dc * keep + oa / 2, oa) << shift;
  };
  return (oa << 24) | mix(16) | mix(8) | mix(0);
}

// Coverage scaled by a 0..255 alpha, rounded down.
inline uint32_t scaledCoverage(uint32_t coverage, uint32_t alpha) {
  return alpha == 255 ? coverage : divideSmall(coverage * alpha, 255);
}

}  // namespace eng::sdl
