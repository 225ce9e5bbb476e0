// The world of the level scene: the car waiting on the start platform and the
// camera above it. The road itself is laid by the level manager.
#include "content/car_parts.h"
#include "content/car_trails.h"
#include "content/level_scene.h"
#include "content/level_values.h"
#include "content/run_values.h"
#include "content/values.h"
#include "game/level/level_player_manager.h"

namespace content {

using namespace eng;
namespace v = values;
namespace lv = level_values;

GameObject& buildLevelWorld(World& w) {
  auto& car = carBody(w);
  // Child 0: where the background effect rides, at the middle of the view as the camera keeps it.
  w.create("BgAnchor", &car).setLocalPosition({0, v::kCameraLead, 0});
  // Children 1 and 2: tyre trails, shown at play start.
  carTyreTrails(w, car);
  // Child 3: the shadow, which shakes while the car drives.
  addCarShake(car, "CarVibrateStart", carShadow(w, car));

  auto& pm = car.add<game::LevelPlayerManager>();
  pm.speed = lv::kCarSpeed;
  pm.turnSpeed = pm.pressTurnSpeed = lv::kCarTurnSpeed;
  pm.turnGrowth = lv::kTurnGrowth;
  pm.touchTurnLimit = lv::kTouchTurnLimit;
  pm.finishGlide = lv::kFinishGlide;
  pm.finishGlideTime = lv::kFinishGlideTime;
  pm.finishTurnTime = lv::kFinishTurnTime;
  pm.gameOverPanelDelay = run_values::kGameOverPanelDelay;
  pm.completePanelDelay = lv::kCompletePanelDelay;
  pm.completeSettleDelay = lv::kCompleteSettleDelay;
  pm.playerExplosion = Resources::get().templ("Prefab/CarBlast");
  pm.bgPartical = Resources::get().templ("Prefab/BgParticle");
  pm.carTrailColor = carTrailGradients();

  followCamera(w, car, lv::kBackgrounds[0], v::kCameraLead);
  return car;
}

void buildLevelScene(World& w) {
  buildLevelWorld(w);
  buildLevelUi(w);
}

}  // namespace content
