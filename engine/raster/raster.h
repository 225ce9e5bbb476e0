#pragma once
// A small span rasteriser for 32-bit surfaces: triangles with an optional
// texture (nearest sampling, repeating outside 0..1), per-vertex colour that
// tints the texture, and straight-alpha blending; plus unscaled blits for text.
// SDL's own software renderer fills textured triangles pixel by pixel through a
// generic path, several times slower than these spans; screenshots and the
// window without a GPU draw through this instead.
//
// Coverage follows the usual pixel-centre rule (a pixel belongs to a triangle
// when its centre is inside, shared edges to exactly one side), so meshes made
// of many triangles have no seams and no doubly blended pixels.
#include <cstddef>
#include <cstdint>

#include "engine/render/backend.h"

namespace eng::raster {

// Pixels 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888, or RGB888 whose top byte is unused).
struct Canvas {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // pixels per row
};

struct Texture {
  const uint32_t* pixels = nullptr;  // ARGB8888, straight alpha
  int width = 0, height = 0;
  int stride = 0;
  bool opaque = false;  // every texel has alpha 255
};

// Half-open pixel rectangle [x0, x1) x [y0, y1).
struct Clip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The rows one of several threads draws of a frame: the canvas is cut into
// strips of kRows rows, dealt out in turn, so that every thread gets some of
// each part of the picture. A pixel is drawn by exactly the same arithmetic
// whichever band it is in, so drawing every band gives the pixels of one pass.
struct Band {
  static constexpr int kRows = 64;
  static_assert((kRows & (kRows - 1)) == 0, "after() masks with kRows - 1");
  int index = 0, count = 1;
  // The first row at or after y that this band draws.
  int nextRow(int y) const {
    if (count <= 1 || y < 0) return y;
    // Asked for every shape in every band: no division where count is a power of two.
    const int strip = y / kRows, owner = (count & (count - 1)) == 0 ? strip & (count - 1) : strip % count;
    const int behind = index >= owner ? index - owner : index - owner + count;
    return behind == 0 ? y : (strip + behind) * kRows;
  }
  // The row this band draws after row y, one of its own (no division: it runs per row).
  int after(int y) const { return ((y + 1) & (kRows - 1)) || count <= 1 ? y + 1 : y + 1 + (count - 1) * kRows; }
};

void clear(Canvas& canvas, uint32_t argb, const Band& band = {});

// Draws indexed triangles; indices are trusted (the caller checks them).
void drawTriangles(Canvas& canvas, const Clip& clip, const Texture* texture, const DrawVertex* vertices,
                   const int* indices, size_t indexCount, const Band& band = {});

// Whether these triangles, drawn with no texture, give every pixel of the
// canvas one opaque colour: two halves of a rectangle that holds every pixel
// centre, its corners all of that colour.
bool fillsCanvas(const Canvas& canvas, const DrawVertex* vertices, size_t vertexCount, const int* indices,
                 size_t indexCount);

// Blends src over the canvas with its top-left corner at (x, y), scaled by alpha.
void blit(Canvas& canvas, const Clip& clip, const Texture& src, int x, int y, uint8_t alpha, const Band& band = {});

// Whether every pixel of a texture is opaque (lets triangles skip blending).
bool allOpaque(const Texture& texture);

}  // namespace eng::raster
