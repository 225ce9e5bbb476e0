#pragma once
// A frame's draws, kept until the frame is finished and then drawn in bands on
// two threads (see bands.h): the same pixels as drawing each as it comes. A
// frame after one that was cheap to draw is drawn on the caller's thread alone:
// for such a frame, waking the helper and sharing out the rows costs more CPU
// (a sixth more) than the fraction of a millisecond it saves is worth.
// Vertices and indices are copied; textures are only pointed to, so whatever a
// kept draw reads must stay until draw() or discard().
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/raster/raster.h"

namespace eng::raster {

class DrawList {
 public:
  // Frames after one that took less than this (on all threads together) are drawn alone.
  static constexpr std::chrono::microseconds kCheapFrame{1000};

  // cheapFrame: zero shares every frame (where a helper is free).
  explicit DrawList(std::chrono::microseconds cheapFrame = kCheapFrame) : cheapFrame_(cheapFrame) {}

  void clear(uint32_t argb);
  // As raster::drawTriangles; texture may be null.
  void triangles(const Clip& clip, const Texture* texture, const DrawVertex* vertices, size_t vertexCount,
                 const int* indices, size_t indexCount);
  void blit(const Clip& clip, const Texture& src, int x, int y, uint8_t alpha);

  bool empty() const { return draws_.empty(); }
  // Whether the next frame is drawn on the caller's thread alone (the last one was cheap).
  bool drawsAlone() const { return lastFrame_ < cheapFrame_; }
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
  std::chrono::microseconds cheapFrame_;
  std::chrono::steady_clock::duration lastFrame_ = std::chrono::steady_clock::duration::max();  // the first is shared
};

}  // namespace eng::raster
