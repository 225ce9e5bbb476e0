#pragma once
// The main camera as a projection for one drawn frame: world points to output
// pixels through the letterboxed game area. Renderers draw through it.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/render_system.h"

namespace eng {

// An axis-aligned box in the world's x-y plane.
struct WorldBox {
  Vec2 min{0, 0}, max{0, 0};
  bool empty = true;

  void add(Vec2 p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  void add(Vec3 p) { add(p.xy()); }
  void grow(float by) {
    min = min - Vec2{by, by};
    max = max + Vec2{by, by};
  }
  bool overlaps(const WorldBox& o) const {
    return !empty && !o.empty && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

// A texture's on-screen size as whole pixels (at least 1, at most 4096 on the
// longer side, keeping the shape) so that a back end caching rasterised art by
// size sees stable keys and bounded textures.
inline Vec2 wholePixels(Vec2 px) {
  constexpr float kMax = 4096;
  px = {std::fabs(px.x), std::fabs(px.y)};
  const float longer = std::max(px.x, px.y);
  if (longer > kMax) px = px * (kMax / longer);
  return {std::max(1.0f, std::ceil(px.x - 0.01f)), std::max(1.0f, std::ceil(px.y - 0.01f))};
}

struct CameraView {
  Vec3 eye{0, 0, 0};                                   // camera world position
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // camera axes in the world
  float halfHeight = 0, halfWidth = 0;                 // world units, of the camera's view and the canvas's shape
  Letterbox letterbox;
  float pixelsPerUnit = 1;  // output pixels per world unit
  Vec2 screenCentre{0, 0};  // output pixel at the middle of the view
  WorldBox visible;         // the world area in view (for culling)
  bool cullable = true;     // false when the camera tilts out of the x-y plane

  // Camera space: x right, y up, z the depth in front of the camera.
  Vec3 toCamera(Vec3 world) const {
    Vec3 d = world - eye;
    return {dot(d, right), dot(d, up), dot(d, forward)};
  }
  Vec3 fromCamera(Vec3 local) const { return eye + right * local.x + up * local.y + forward * local.z; }
  // Viewport: x and y 0..1 over the view, z the depth (see Camera).
  Vec3 toViewport(Vec3 world) const {
    const Vec3 l = toCamera(world);
    return {0.5f + l.x / (2 * halfWidth), 0.5f + l.y / (2 * halfHeight), l.z};
  }
  Vec2 toScreen(Vec3 world) const {
    Vec3 l = toCamera(world);
    return {screenCentre.x + l.x * pixelsPerUnit, screenCentre.y - l.y * pixelsPerUnit};
  }
  // Whether a world box can be seen; always true for a tilted camera.
  bool mayShow(const WorldBox& box) const { return !cullable || box.overlaps(visible); }
};

}  // namespace eng
