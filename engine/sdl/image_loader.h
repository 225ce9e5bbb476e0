#pragma once
// Loads sprite art into ARGB8888 surfaces: SVG files are rasterised at the size
// they are seen at (quantised, so that a sprite drawn at many sizes is not
// rasterised again every frame), PNG files load at their own size.
#include <string>

#include "engine/core/math.h"
#include "engine/core/resources.h"
#include "engine/sdl/sdl_context.h"

namespace eng::sdl {

// The longest side an image is rasterised at.
constexpr int kMaxRasterSide = 4096;

// Rounds a length in pixels up to the next step of a fixed ladder: multiples of
// 16 up to 128, then steps of about 1.25x (each a multiple of 16), capped at
// kMaxRasterSide.
int quantiseLength(float pixels);

// The raster size for vector art of natural size `natural` seen at `seen` pixels:
// the natural aspect kept, the longer side quantised so that the raster is at
// least as fine as the view in both directions.
struct RasterSize {
  int width = 0, height = 0;
  bool operator==(const RasterSize&) const = default;
};
RasterSize svgRasterSize(Vec2 natural, Vec2 seen);

// True for files drawn from vector art (rasterised per size).
bool isVectorFile(const std::string& file);

// The image in `file` as an ARGB8888 surface: an SVG rasterised at `size`, any
// other format (PNG) at its own size. Null with *error set when the file is
// missing or cannot be decoded.
SurfacePtr loadImage(const std::string& file, RasterSize size, std::string* error);
// The same for a sprite: from its bytes in memory when it holds them, else from its file.
SurfacePtr loadImage(const Sprite& sprite, RasterSize size, std::string* error);

// The raster size to use for sprite seen at `seen` pixels ({0, 0} for bitmaps,
// which have one size).
RasterSize rasterSizeFor(const Sprite& sprite, Vec2 seen);

}  // namespace eng::sdl
