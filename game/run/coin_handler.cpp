/*
 * Moves a collected coin by coinMoving, while touching the player separately starts the timers
 * that fade and remove it. A coin without a counter to fly to therefore stays in place but still
 * disappears.
 */
#include "game/run/coin_handler.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tags.h"

namespace game {

std::map<int, CoinHandler::Counter>& CoinHandler::counters() {
  static std::map<int, Counter> byScene;
  return byScene;
}

void CoinHandler::onUpdate() {
  if (!coinMoving) return;
  const auto counter = counters().find(world().activeSceneIndex());
  eng::GameObject* target = counter != counters().end() && counter->second ? counter->second() : nullptr;
  if (!target) return;
  // A share of the distance left: a rate of 5 and a 0.02 second frame give a tenth, so the coin
  // slows as it nears.
  float t = flightRate * static_cast<float>(world().clock.deltaTime);
  object().setPosition(eng::lerp(object().position(), target->position(), t));
}

void CoinHandler::onTrigger(eng::Collider& other) {
  if (other.object().tag != tags::Player) return;
  invokeRepeating("FadeOut", fadeDelay, fadeEvery, [this] { FadeOut(); });
  invoke("DestroyThis", life, [this] { DestroyThis(); });
}

void CoinHandler::FadeOut() {
  c.a -= fadeStep;
  if (auto* sr = object().get<eng::SpriteRenderer>()) sr->color = c;
}

void CoinHandler::DestroyThis() {
  world().destroy(&object());
  coinMoving = false;
}

}  // namespace game
