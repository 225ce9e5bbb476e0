#pragma once
// Where a collider's shape sits in the world this frame.
#include "engine/physics/collider.h"

namespace eng {

// The x-y part of a transform: p' = m * p + t.
struct Affine2 {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
  Affine2 then(const Affine2& inner) const;  // this after inner
  bool operator==(const Affine2&) const = default;
};

// An object's own transform relative to its parent.
Affine2 localAffine(const GameObject& o);
// An object's transform in the world, through every ancestor.
Affine2 worldAffine(const GameObject& o);
// The transform a collider on o takes, given o's parent's world transform (or
// the identity for a root): a UI object sits under its place on the screen.
Affine2 objectAffine(const GameObject& o, const Affine2& parentWorld);

// A box or circle placed in the x-y plane. For a box, halfX/halfY are its
// half extents along its own axes; for a circle, halfX is the radius and halfY 0.
struct WorldShape {
  float x = 0, y = 0;      // centre
  float cos = 1, sin = 0;  // rotation of the shape's x axis
  float halfX = 0, halfY = 0;
  bool operator==(const WorldShape&) const = default;
  bool finite() const;
};

// A box's full size, or a circle's radius in x: what the shape is made of locally.
inline Vec2 localExtent(const Collider& c) {
  if (c.shape() == Collider::Shape::Box) return static_cast<const BoxCollider&>(c).size;
  return {static_cast<const CircleCollider&>(c).radius, 0};
}

// The offset goes through the object's transform; the size is scaled by the
// lengths of the transformed axes (the lossy scale).
WorldShape worldShape(Collider::Shape kind, Vec2 offset, Vec2 extent, const Affine2& objectWorld);
WorldShape worldShape(const Collider& c);

}  // namespace eng
