#pragma once
// Trigger contacts (frame step 4). Colliders register themselves while enabled;
// each contacts phase they take their objects' current world transforms and
// every pair that begins to overlap reports once:
//  - to every live component of each object, through Component::onTrigger, the
//    component on A receiving B's collider and the one on B receiving A's;
//    components that are disabled still hear it, so one can wake up on a touch;
//  - in a fixed order: pairs sorted by the creation order of their earlier, then
//    later collider; within a pair the earlier collider's object hears first;
//  - a pair that stays overlapping is quiet; it reports again only after it has
//    stopped overlapping (or one side was disabled, hidden or destroyed) and then
//    overlaps again. Touching edges count as overlapping.
// Colliders on one object, or on an object and any of its descendants (the car
// and its children), never pair: a rigid assembly does not touch itself. Nor do
// two colliders whose objects have no component with a trigger hook: nobody
// would hear them, so a heap of such colliders costs no pair tests at all.
// A callback may destroy, hide or disable anything: a collider that is gone, or
// whose object is gone, receives and sends no further report that frame.
#include <cstddef>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace eng {

class PhysicsSystem : public System {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  void contacts() override;

  // Called by Collider's hooks; safe to call at any time, also twice.
  void add(Collider& c);
  void remove(Collider& c);

  // Registered colliders (enabled, on active objects).
  std::size_t colliderCount() const;
  // Pairs kept for testing: colliders whose boxes are close and one of which is heard.
  std::size_t pairCount() const;
  // Whether a and b overlapped as of the last contacts phase.
  bool overlapping(const Collider& a, const Collider& b) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
