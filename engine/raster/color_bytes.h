#pragma once
// Conversions from the engine's 0..1 float colours to 8-bit channels.
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace eng::raster {

inline uint8_t toByte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  // v is positive here, so adding a half and truncating rounds to nearest; the
  // float sum is kept as it is, since every drawn byte depends on it.
  return static_cast<uint8_t>(v * 255.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

// 0xAARRGGBB, the layout of SDL_PIXELFORMAT_ARGB8888 pixels.
inline uint32_t toArgb(Color c) {
  return (uint32_t(toByte(c.a)) << 24) | (uint32_t(toByte(c.r)) << 16) | (uint32_t(toByte(c.g)) << 8) | toByte(c.b);
}

}  // namespace eng::raster
