#pragma once
// A frame's draws, kept until the frame is finished and then drawn in bands on
// two threads (see bands.h): the same pixels as drawing each as it comes.
// Vertices and indices are copied; textures are only pointed to, so whatever a
// kept draw reads must stay until draw() or discard().
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/raster/raster.h"

namespace eng::raster {

class DrawList {
 public:
  void clear(uint32_t argb);
  // As raster::drawTriangles; texture may be null.
  void triangles(const Clip& clip, const Texture* texture, const DrawVertex* vertices, size_t vertexCount,
                 const int* indices, size_t indexCount);
  void blit(const Clip& clip, const Texture& src, int x, int y, uint8_t alpha);

  bool empty() const { return draws_.empty(); }
  // Draws everything kept onto canvas, in order, then forgets it.
  void draw(const Canvas& canvas);
  void discard();

 private:
  enum class Kind : uint8_t { Clear, Triangles, Blit };
  struct Draw {
    Kind kind = Kind::Clear;
    bool textured = false;
    uint8_t alpha = 255;
    uint32_t argb = 0;
    Clip clip{};
    Texture texture{};
    size_t firstVertex = 0, firstIndex = 0, indexCount = 0;
    int x = 0, y = 0;
  };
  void drawBand(const Canvas& canvas, const Band& band) const;

  std::vector<Draw> draws_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace eng::raster
