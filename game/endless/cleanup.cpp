/*
 * Destroys objects in two ways: on contact, when the tag of the touched object matches, or after a
 * delay counted from the component's start.
 */
#include "game/endless/cleanup.h"

#include "engine/physics/collider.h"
#include "game/core/tags.h"

namespace game {

void DownBorderHandler::onTrigger(eng::Collider& other) {
  if (other.object().tag == tags::Border) world().destroy(&other.object());
}

void DownBorderHandler2::onTrigger(eng::Collider& other) {
  const auto& tag = other.object().tag;
  if (tag == tags::Coin || tag == tags::Stone) world().destroy(&other.object());
}

void DestroyMe::onStart() {
  invoke("Destroy", destroyTime, [this] { Destroy(); });
}

void DestroyMe::Destroy() { world().destroy(&object()); }

void DisableThis::onStart() { startRoutine(life()); }

// The routine is suspended during the wait, so the component needs no timer field or update
// method.
eng::Routine DisableThis::life() {
  co_await eng::wait(4.0);
  world().destroy(&object());
}

}  // namespace game
