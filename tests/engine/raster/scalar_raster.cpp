// The rasteriser's source compiled a second time without its SSE2 paths, in a
// namespace of its own, so that both builds link into one test.
#define SKIVO_RASTER_SCALAR 1
#define raster raster_scalar
#include "engine/raster/raster.cpp"
#undef raster

#include "scalar_raster.h"

namespace scalar_raster {
namespace r = eng::raster_scalar;

void drawTriangles(std::vector<uint32_t>& pixels, int width, int height, const Image* texture,
                   const std::vector<eng::DrawVertex>& vertices, const std::vector<int>& indices) {
  r::Canvas canvas{pixels.data(), width, height, width};
  r::Texture t;
  if (texture) t = {texture->pixels, texture->width, texture->height, texture->width, texture->opaque};
  r::drawTriangles(canvas, {0, 0, width, height}, texture ? &t : nullptr, vertices.data(), indices.data(),
                   indices.size());
}

void blit(std::vector<uint32_t>& pixels, int width, int height, const Image& src, int x, int y, uint8_t alpha) {
  r::Canvas canvas{pixels.data(), width, height, width};
  r::Texture t{src.pixels, src.width, src.height, src.width, src.opaque};
  r::blit(canvas, {0, 0, width, height}, t, x, y, alpha);
}

}  // namespace scalar_raster
