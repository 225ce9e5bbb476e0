/*
 * Enters a collider in the physics system when it is enabled and takes it out when it is disabled
 * or destroyed; only enabling may create that system.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace eng {

Collider::Collider(Shape shape) : shape_(shape) {}

void Collider::onEnable() { world().system<PhysicsSystem>().add(*this); }

void Collider::onDisable() {
  if (auto* physics = world().findSystem<PhysicsSystem>()) physics->remove(*this);
}

void Collider::onDestroy() {
  if (auto* physics = world().findSystem<PhysicsSystem>()) physics->remove(*this);
}

}  // namespace eng
