#pragma once
// The inner loop of a textured span eight pixels at a time, for processors
// with AVX2 (chosen when the game starts; others, and the web build, keep the
// four-pixel loop). It gives exactly the pixels of the four-pixel loop.
#include <cstdint>

namespace eng::raster::wide {

// Whether this processor (and its system) runs the loop below.
bool available();

enum class Tint { None, AlphaOnly, Full };

// Draws the count pixels of a span whose texels are all inside the texture,
// one colour for all of it (flat: r, g, b, a, each 0..255; None draws texels
// as they are, opaque ones stored outright when opaqueTexels). u, v and their
// steps are 16.16 texel coordinates; stride < 32768.
void flatSpan(Tint tint, bool opaqueTexels, uint32_t* row, int count, const uint32_t* pixels, int stride, int32_t u,
              int32_t v, int32_t du, int32_t dv, const uint32_t flat[4]);

// Sets count pixels to argb (an opaque span of one colour).
void fill(uint32_t* row, int count, uint32_t argb);

// One colour (its alpha byte ignored) with coverage a (1..254) over count pixels.
void solidSpan(uint32_t* row, int count, uint32_t src, uint32_t a);

// count texels of one row of text over the row, their alpha scaled by alpha (255: as they are).
void blitRow(uint32_t* row, const uint32_t* texels, int count, uint32_t alpha);

}  // namespace eng::raster::wide
