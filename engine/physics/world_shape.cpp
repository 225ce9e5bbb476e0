/*
 * Places a collider's box or circle in the world's x-y plane. Each object's position, rotation and
 * scale become a 2D affine, these are chained from the root down, and the result is split into a
 * centre, a direction and half extents. Nothing is cached, so each call reads the objects' current
 * state.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace eng {

Affine2 Affine2::then(const Affine2& inner) const {
  return {m00 * inner.m00 + m01 * inner.m10,    m00 * inner.m01 + m01 * inner.m11,
          m10 * inner.m00 + m11 * inner.m10,    m10 * inner.m01 + m11 * inner.m11,
          m00 * inner.tx + m01 * inner.ty + tx, m10 * inner.tx + m11 * inner.ty + ty};
}

Affine2 localAffine(const GameObject& o) {
  const Quat q = o.localRotation();
  const Vec3 s = o.localScale();
  const Vec3 p = o.localPosition();
  // Top-left 2x2 block of the rotation matrix: exact for turns about z, and a
  // half turn about x or y comes out as the mirror it looks like on screen.
  const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  const float r01 = 2 * (q.x * q.y - q.w * q.z);
  const float r10 = 2 * (q.x * q.y + q.w * q.z);
  const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  return {r00 * s.x, r01 * s.y, r10 * s.x, r11 * s.y, p.x, p.y};
}

// Recurses up to the root, so the cost grows with depth; the UI placement in objectAffine is not
// applied here.
Affine2 worldAffine(const GameObject& o) {
  Affine2 local = localAffine(o);
  return o.parent() ? worldAffine(*o.parent()).then(local) : local;
}

Affine2 objectAffine(const GameObject& o, const Affine2& parentWorld) {
  Affine2 a = o.parent() ? parentWorld.then(localAffine(o)) : localAffine(o);
  // Only the translation is replaced; rotation and scale still come from the parent chain.
  if (o.isUi && o.world().uiWorldPoint) {
    Vec3 p = o.position();
    a.tx = p.x;
    a.ty = p.y;
  }
  return a;
}

bool WorldShape::finite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(cos) && std::isfinite(sin) && std::isfinite(halfX) &&
         std::isfinite(halfY);
}

WorldShape worldShape(Collider::Shape kind, Vec2 offset, Vec2 extent, const Affine2& a) {
  WorldShape out;
  const Vec2 centre = a.apply(offset);
  out.x = centre.x;
  out.y = centre.y;
  const float lenX = std::sqrt(a.m00 * a.m00 + a.m10 * a.m10);
  const float lenY = std::sqrt(a.m01 * a.m01 + a.m11 * a.m11);
  // Guards the division; if both axes have collapsed, the default cos 1, sin 0 stays.
  if (lenX > 1e-12f) {
    out.cos = a.m00 / lenX;
    out.sin = a.m10 / lenX;
  } else if (lenY > 1e-12f) {  // x scaled to nothing: orient by the y axis
    // A rotated y axis is (-sin, cos), hence the swapped terms and the minus.
    out.cos = a.m11 / lenY;
    out.sin = -a.m01 / lenY;
  }
  if (kind == Collider::Shape::Box) {
    out.halfX = std::fabs(extent.x) * 0.5f * lenX;
    out.halfY = std::fabs(extent.y) * 0.5f * lenY;
  } else {
    // A circle stays a circle under uneven scale: radius 2 scaled by (3, 1) gives 6.
    out.halfX = std::fabs(extent.x) * std::max(lenX, lenY);
  }
  return out;
}

WorldShape worldShape(const Collider& c) {
  const GameObject& o = c.object();
  const Affine2 parent = o.parent() ? worldAffine(*o.parent()) : Affine2{};
  return worldShape(c.shape(), c.offset, localExtent(c), objectAffine(o, parent));
}

}  // namespace eng
