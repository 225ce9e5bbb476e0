/*
 * Records clears, triangles and blits as entries over shared vertex and index arrays, then replays
 * the whole list for each band. Bands cover separate rows, so each pixel still gets its draws in
 * recorded order. The time a replay takes decides whether the next frame is shared.
 */
#include "engine/raster/draw_list.h"

#include <atomic>

#include "engine/raster/bands.h"

namespace eng::raster {

void DrawList::clear(uint32_t argb) {
  Draw d;
  d.kind = Kind::Clear;
  d.argb = argb;
  draws_.push_back(d);
}

void DrawList::triangles(const Clip& clip, const Texture* texture, const DrawVertex* vertices, size_t vertexCount,
                         const int* indices, size_t indexCount) {
  if (indexCount < 3) return;
  Draw d;
  d.kind = Kind::Triangles;
  d.clip = clip;
  d.textured = texture != nullptr;
  if (texture) d.texture = *texture;
  // Offsets, not pointers, because later appends may reallocate the arrays. Indices stay relative
  // to their own call: after one four-vertex draw, the next has firstVertex 4 and its index 0
  // reads vertices_[4].
  d.firstVertex = vertices_.size();
  d.firstIndex = indices_.size();
  d.indexCount = indexCount;
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  indices_.insert(indices_.end(), indices, indices + indexCount);
  draws_.push_back(d);
}

void DrawList::blit(const Clip& clip, const Texture& src, int x, int y, uint8_t alpha) {
  Draw d;
  d.kind = Kind::Blit;
  d.clip = clip;
  d.texture = src;
  d.x = x;
  d.y = y;
  d.alpha = alpha;
  draws_.push_back(d);
}

void DrawList::drawBand(const Canvas& target, const Band& band) const {
  Canvas canvas = target;
  for (const Draw& d : draws_) switch (d.kind) {
      case Kind::Clear:
        raster::clear(canvas, d.argb, band);
        break;
      case Kind::Triangles:
        drawTriangles(canvas, d.clip, d.textured ? &d.texture : nullptr, vertices_.data() + d.firstVertex,
                      indices_.data() + d.firstIndex, d.indexCount, band);
        break;
      case Kind::Blit:
        raster::blit(canvas, d.clip, d.texture, d.x, d.y, d.alpha, band);
        break;
    }
}

void DrawList::draw(const Canvas& canvas) {
  // An empty frame leaves lastFrame_ untouched.
  if (draws_.empty()) return;
  using Clock = std::chrono::steady_clock;
  std::atomic<Clock::rep> spent{0};
  auto timed = [&](const Band& band) {
    const Clock::time_point start = Clock::now();
    drawBand(canvas, band);
    spent += (Clock::now() - start).count();
  };
  if (drawsAlone())
    timed(Band{});
  else
    drawInBands(canvas, timed);
  // Summed over threads, not elapsed: two threads busy 600 us each give 1200 us, above the default
  // limit.
  lastFrame_ = Clock::duration(spent.load());
  discard();
}

void DrawList::discard() {
  draws_.clear();
  vertices_.clear();
  indices_.clear();
}

}  // namespace eng::raster
