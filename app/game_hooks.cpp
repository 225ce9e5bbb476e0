#include "app/game_hooks.h"

#include "app/dump.h"
#include "app/endless_autopilot.h"
#include "game/core/global.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"

namespace app {

void registerGameHooks() {
  setAutopilotFactory([] { return std::make_unique<EndlessAutopilot>(); });
  addDumpContributor([](nlohmann::json& j, eng::World&) {
    j["coins"] = game::Global::coin();
    j["highScore"] = game::Global::highScore();
    auto* ui = game::UIManager::inst.get();
    j["score"] = ui ? ui->score : 0;
    j["isPause"] = ui ? ui->isPause : false;
    if (auto* car = game::PlayerManager::inst.get()) {
      eng::Vec3 p = car->object().position();
      j["car"] = {{"x", p.x},
                  {"y", p.y},
                  {"angle", car->object().eulerAngles().z},
                  {"isGameOver", car->isGameOver},
                  {"speed", car->speed}};
    } else {
      j["car"] = nullptr;
    }
  });
}

}  // namespace app
