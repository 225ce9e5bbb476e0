/*
 * Flight and fade start separately: the car sets coinMoving, while the coin's own trigger
 * schedules the repeated fade and the removal.
 */
#include "game/endless/coin_handler.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/scenes.h"
#include "game/core/tags.h"
#include "game/endless/ui_manager.h"
#include "game/level/level_mnager.h"

namespace game {

void CoinHandler::onUpdate() {
  if (!coinMoving) return;
  eng::GameObject* target = nullptr;
  if (world().activeSceneIndex() == scenes::kEndless)
    if (auto* ui = UIManager::inst.get()) target = ui->coinTarget.get();
  if (world().activeSceneIndex() == scenes::kLevel)
    if (auto* level = LevelMnager::inst.get()) target = level->coinTarget.get();
  if (!target) return;
  // A share of the remaining distance, so the coin slows as it nears the counter: a rate of 5 and
  // a 0.02 s frame close 10% of the gap.
  float t = flightRate * static_cast<float>(world().clock.deltaTime);
  object().setPosition(eng::lerp(object().position(), target->position(), t));
}

void CoinHandler::onTrigger(eng::Collider& other) {
  if (other.object().tag != tags::Player) return;
  invokeRepeating("FadeOut", fadeDelay, fadeEvery, [this] { FadeOut(); });
  invoke("DestroyThis", life, [this] { DestroyThis(); });
}

void CoinHandler::FadeOut() {
  // Lowers only the alpha of c, which then replaces the sprite's whole colour.
  c.a -= fadeStep;
  if (auto* sr = object().get<eng::SpriteRenderer>()) sr->color = c;
}

void CoinHandler::DestroyThis() {
  world().destroy(&object());
  coinMoving = false;
}

}  // namespace game
