#pragma once
// Trigger colliders: a box or a circle attached to a scene object. Every contact
// in the game is a trigger (there are no rigid bodies, so there is no trigger
// flag either): a collider only tells when it begins to overlap another one; see
// PhysicsSystem for the rules. A hearer reads the other side as a component:
// `other.object().tag`.
#include <cstdint>

#include "engine/core/object.h"

namespace eng {

class PhysicsSystem;

// Common base of BoxCollider and CircleCollider. The shape follows the object's
// world transform: position, rotation about z and lossy scale, which also scales
// the offset. A collider takes part in contacts while it is enabled and its
// object is active in the hierarchy and not destroyed.
class Collider : public Component {
 public:
  enum class Shape { Box, Circle };

  // Centre of the shape in the object's local space.
  Vec2 offset{};

  Shape shape() const { return shape_; }

  // Registration with the world's PhysicsSystem follows the enabled state.
  void onEnable() final;
  void onDisable() final;
  void onDestroy() final;

 protected:
  explicit Collider(Shape shape);

 private:
  friend class PhysicsSystem;
  Shape shape_;
  int slot_ = -1;            // row in the PhysicsSystem's table while registered
  std::uint32_t epoch_ = 0;  // bumped whenever the collider leaves the contacts
};

// An axis-aligned box in the object's local space: size is the full width and height.
class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  explicit BoxCollider(Vec2 size_, Vec2 offset_ = {}) : Collider(Shape::Box), size(size_) { offset = offset_; }

  Vec2 size{1, 1};
};

// A circle; under non-uniform scale the radius takes the larger of |x| and |y| scale.
class CircleCollider final : public Collider {
 public:
  CircleCollider() : Collider(Shape::Circle) {}
  explicit CircleCollider(float radius_, Vec2 offset_ = {}) : Collider(Shape::Circle), radius(radius_) {
    offset = offset_;
  }

  float radius = 0.5f;
};

}  // namespace eng
