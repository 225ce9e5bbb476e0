/*
 * Gathers the running game's state into one JSON object, reading it from the world, the global
 * totals, the device and the active scene's singletons. The scene index picks which score holder
 * and car are read, and one template turns either pair into the same keys. Nothing here changes
 * the game.
 */
#include "app/dump.h"

#include "engine/platform/device.h"
#include "game/core/global.h"
#include "game/core/scenes.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"
#include "game/level/level_mnager.h"
#include "game/level/level_player_manager.h"

namespace app {
namespace {

using nlohmann::json;

// Each inner pair starts with a string, so nlohmann::json builds an object from the list, not an
// array.
json carMembers(const eng::GameObject& car, bool isGameOver, float speed) {
  eng::Vec3 p = car.position();
  return {{"x", p.x}, {"y", p.y}, {"angle", car.eulerAngles().z}, {"isGameOver", isGameOver}, {"speed", speed}};
}

// A run's score and pause, from what holds them, and its car; 0, false and null
// where they are not there.
template <class ScoreHolder, class Car>
void runMembers(json& j, const ScoreHolder* holder, const Car* car) {
  // Holder and car are tested separately, so a score still shows when the car is missing.
  j["score"] = holder ? holder->score : 0;
  j["isPause"] = holder ? holder->isPause : false;
  j["car"] = car ? carMembers(car->object(), car->isGameOver, car->speed) : json();
}

// The level scene: its run, the level number and the progress bar.
void levelMembers(json& j) {
  auto* lm = game::LevelMnager::inst.get();
  runMembers(j, lm, game::LevelPlayerManager::inst.get());
  // Null when either the manager or its slider is missing; both progress keys then become null,
  // not 0.
  auto* bar = lm ? lm->progressSlider.get() : nullptr;
  j["level"] = lm ? json(lm->currentLevel) : json();
  j["progress"] = bar ? json(bar->value()) : json();
  j["progressMax"] = bar ? json(bar->maxValue()) : json();
}

}  // namespace

json dumpState(eng::World& world) {
  json d = json::object();
  d["frame"] = world.clock.frame;
  d["time"] = world.clock.time;
  d["timeScale"] = world.clock.timeScale;
  d["scene"] = world.activeSceneIndex();
  d["highScore"] = game::Global::highScore();
  d["coins"] = game::Global::coin();
  // Every scene but the level takes the other branch, where null singletons give the defaults.
  if (world.activeSceneIndex() == game::scenes::kLevel)
    levelMembers(d);
  else
    runMembers(d, game::UIManager::inst.get(), game::PlayerManager::inst.get());  // the endless run
  // Starts as an object so that no tags gives {} and not null; the arrays below do likewise with
  // [].
  json tags = json::object();
  for (const auto& [tag, count] : world.tagCounts()) tags[tag] = count;
  d["tags"] = std::move(tags);
  d["objects"] = world.liveCount();
  const eng::Device& device = eng::Device::get();
  json urls = json::array();
  for (const auto& u : device.openedUrls()) urls.push_back(u);
  json shares = json::array();
  for (const auto& s : device.shares())
    shares.push_back({{"text", s.text}, {"picture", s.picture.empty() ? json() : json(s.picture)}});
  d["urls"] = std::move(urls);
  d["shares"] = std::move(shares);
  return d;
}

}  // namespace app
