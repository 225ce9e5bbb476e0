#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace eng {

namespace {
// Shared by every world: only the relative order of colliders matters.
std::uint64_t gNextColliderSeq = 1;
}  // namespace

Collider::Collider(Shape shape) : shape_(shape), seq_(gNextColliderSeq++) {}

void Collider::onEnable() { world().system<PhysicsSystem>().add(*this); }

void Collider::onDisable() {
  if (auto* physics = world().findSystem<PhysicsSystem>()) physics->remove(*this);
}

void Collider::onDestroy() {
  if (auto* physics = world().findSystem<PhysicsSystem>()) physics->remove(*this);
}

}  // namespace eng
