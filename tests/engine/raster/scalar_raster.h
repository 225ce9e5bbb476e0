#pragma once
// The rasteriser as processors without SSE2 run it: the same source built again
// without its SSE2 paths (scalar_raster.cpp), behind a call of plain types so that
// a test can hold both builds side by side. baseline_raster is the same for
// processors with SSE2 but without AVX2 (baseline_raster.cpp).
#include <cstdint>
#include <vector>

#include "engine/render/backend.h"

namespace scalar_raster {

struct Image {
  const uint32_t* pixels = nullptr;  // ARGB8888, straight alpha
  int width = 0, height = 0;
  bool opaque = false;
};

// Draws the triangles (texture may be null) onto pixels (width x height) clipped to
// the whole frame, as drawTriangles does, but through the scalar build.
void drawTriangles(std::vector<uint32_t>& pixels, int width, int height, const Image* texture,
                   const std::vector<eng::DrawVertex>& vertices, const std::vector<int>& indices);
// And an unscaled blit of src at (x, y) with alpha.
void blit(std::vector<uint32_t>& pixels, int width, int height, const Image& src, int x, int y, uint8_t alpha);

}  // namespace scalar_raster

namespace baseline_raster {
void drawTriangles(std::vector<uint32_t>& pixels, int width, int height, const scalar_raster::Image* texture,
                   const std::vector<eng::DrawVertex>& vertices, const std::vector<int>& indices);
void blit(std::vector<uint32_t>& pixels, int width, int height, const scalar_raster::Image& src, int x, int y,
          uint8_t alpha);
}  // namespace baseline_raster
