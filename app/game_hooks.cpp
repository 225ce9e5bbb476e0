/*
 * Connects the game to the runner by registering a player factory and a dump contributor. The
 * contributor writes the members common to both modes, then branches on the scene: index 1 reads
 * the level objects, any other index the endless ones. Manager and car pointers are checked for
 * null, so a dump works before they exist.
 */
#include "app/game_hooks.h"

#include "app/dump.h"
#include "app/level_autopilot.h"
#include "game/core/global.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"
#include "game/level/level_mnager.h"
#include "game/level/level_player_manager.h"

namespace app {

namespace {

nlohmann::json carMembers(const eng::GameObject& car, bool isGameOver, float speed) {
  eng::Vec3 p = car.position();
  return {{"x", p.x}, {"y", p.y}, {"angle", car.eulerAngles().z}, {"isGameOver", isGameOver}, {"speed", speed}};
}

// The level scene: its score and pause, the level car, the level number and the progress bar.
void dumpLevel(nlohmann::json& j) {
  // Without a manager, score and pause fall back to 0 and false, while level and both progress
  // members become null.
  auto* lm = game::LevelMnager::inst.get();
  j["score"] = lm ? lm->score : 0;
  j["isPause"] = lm ? lm->isPause : false;
  auto* car = game::LevelPlayerManager::inst.get();
  j["car"] = car ? carMembers(car->object(), car->isGameOver, car->speed) : nlohmann::json();
  auto* bar = lm ? lm->progressSlider.get() : nullptr;
  j["level"] = lm ? nlohmann::json(lm->currentLevel) : nlohmann::json();
  j["progress"] = bar ? nlohmann::json(bar->value()) : nlohmann::json();
  j["progressMax"] = bar ? nlohmann::json(bar->maxValue()) : nlohmann::json();
}

}  // namespace

// Contributors accumulate, so a second call would run the lambda twice per dump;
// registerContentOnce prevents that.
void registerGameHooks() {
  setAutopilotFactory([] { return std::make_unique<GameAutopilot>(); });
  addDumpContributor([](nlohmann::json& j, eng::World& w) {
    // Replaces the value dumpState read from the settings store.
    j["coins"] = game::Global::coin();
    j["highScore"] = game::Global::highScore();
    if (w.activeSceneIndex() == 1) {
      dumpLevel(j);
      return;
    }
    auto* ui = game::UIManager::inst.get();
    j["score"] = ui ? ui->score : 0;
    j["isPause"] = ui ? ui->isPause : false;
    auto* car = game::PlayerManager::inst.get();
    j["car"] = car ? carMembers(car->object(), car->isGameOver, car->speed) : nlohmann::json();
  });
}

}  // namespace app
