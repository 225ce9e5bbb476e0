#pragma once
// What the headless scene fixtures share: the scene's parts found where they
// publish themselves, frames run straight on the world, and a car that drives
// through everything.
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"

namespace test {

// The part published in `Part::inst`; throws `missing` when there is none.
template <class Part>
Part& published(const char* missing) {
  auto* p = Part::inst.get();
  if (!p) throw std::runtime_error(missing);
  return *p;
}

// Runs `frames` headless frames of 1/60 s.
inline void runFrames(eng::World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.frame(eng::World::kHeadlessStep);
}

// Runs frames until game time has advanced by `seconds` from now.
inline void runFor(eng::World& world, double seconds) {
  const double until = world.clock.time + seconds - 1e-9;
  while (world.clock.time < until) runFrames(world, 1);
}

// Takes the car's collider away (or gives it back), so that it touches nothing.
inline void ignoreContacts(eng::GameObject& car, bool ignore) {
  if (auto* c = car.get<eng::BoxCollider>()) c->setEnabled(!ignore);
}

}  // namespace test
