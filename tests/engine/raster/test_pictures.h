#pragma once
// Pictures the rasteriser's tests draw onto and with.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rastertest {

// A w x h background of every alpha and colour, so that blending shows.
inline std::vector<uint32_t> busyBackground(int w, int h) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[size_t(y) * w + x] = (uint32_t((x * 7 + y * 3) & 0xff) << 24) | (uint32_t((x * 13) & 0xff) << 16) |
                              (uint32_t((y * 11) & 0xff) << 8) | uint32_t((x * y) & 0xff);
  return px;
}

// Texels of a w x h checkerboard, opaque or of alphas running through 0..255.
inline std::vector<uint32_t> checkerTexels(int w, int h, bool opaque) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = opaque ? 0xff : uint32_t((x * 37 + y * 17) & 0xff);
      px[size_t(y) * w + x] = (a << 24) | ((((x + y) & 1) ? 0xE8423Fu : 0x3384F2u) + uint32_t(x * 3));
    }
  return px;
}

}  // namespace rastertest
