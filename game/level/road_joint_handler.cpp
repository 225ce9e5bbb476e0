#include "game/level/road_joint_handler.h"

#include "engine/physics/collider.h"
#include "game/core/tags.h"
#include "game/level/level_mnager.h"
#include "game/level/level_player_manager.h"

namespace game {

void RoadJointHandler::onCreate() {
  auto& root = object();
  if (auto* coins = root.child(0))
    for (auto* point : coins->children()) points.push_back(point->ref());
  auto* exit = root.child(1);
  if (exit) world().instantiate("Level/Prefab/ExitDetact", exit);
  auto* level = LevelMnager::inst.get();
  if (!level) return;
  // Laid at the exit of the road so far; every segment keeps its template's orientation.
  if (auto* previous = level->currentRoad.get())
    if (auto* joint = previous->child(1)) root.setPosition(joint->position());
  level->currentRoad = root.ref();
}

void RoadJointHandler::onEnable() {
  // Mirrored about its own origin, which sits on the joint: the entry stays put.
  if (eng::Random::engine().range(0, 2) == 1) object().setLocalScale({-1, 1, 1});
}

void OnEnterRoad::onTrigger(eng::Collider& other) {
  if (other.object().tag != tags::Player) return;
  startRoutine(grow());
}

eng::Routine OnEnterRoad::grow() {
  co_await eng::wait(roadEndDelay);
  if (auto* car = LevelPlayerManager::inst.get(); car && (car->isLevelComplete || car->isGameOver)) co_return;
  if (auto* end = world().instantiate("Level/Prefab/RoadEnd", &object()))
    world().tweens.scale(*end, {1, 1, 1}, roadEndGrowth);
}

}  // namespace game
