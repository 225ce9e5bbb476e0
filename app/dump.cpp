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

json carMembers(const eng::GameObject& car, bool isGameOver, float speed) {
  eng::Vec3 p = car.position();
  return {{"x", p.x}, {"y", p.y}, {"angle", car.eulerAngles().z}, {"isGameOver", isGameOver}, {"speed", speed}};
}

// The level scene: its score and pause, the level car, the level number and the progress bar.
void levelMembers(json& j) {
  auto* lm = game::LevelMnager::inst.get();
  j["score"] = lm ? lm->score : 0;
  j["isPause"] = lm ? lm->isPause : false;
  auto* car = game::LevelPlayerManager::inst.get();
  j["car"] = car ? carMembers(car->object(), car->isGameOver, car->speed) : json();
  auto* bar = lm ? lm->progressSlider.get() : nullptr;
  j["level"] = lm ? json(lm->currentLevel) : json();
  j["progress"] = bar ? json(bar->value()) : json();
  j["progressMax"] = bar ? json(bar->maxValue()) : json();
}

// Any other scene: the endless run's score, pause and car, where there are some.
void runMembers(json& j) {
  auto* ui = game::UIManager::inst.get();
  j["score"] = ui ? ui->score : 0;
  j["isPause"] = ui ? ui->isPause : false;
  auto* car = game::PlayerManager::inst.get();
  j["car"] = car ? carMembers(car->object(), car->isGameOver, car->speed) : json();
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
  if (world.activeSceneIndex() == game::scenes::kLevel)
    levelMembers(d);
  else
    runMembers(d);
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
