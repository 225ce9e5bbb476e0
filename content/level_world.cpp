// The world of the level scene: the car waiting on the start platform and the
// camera above it. The road itself is laid by the level manager.
#include <cmath>

#include "content/camera_follow.h"
#include "content/car_trails.h"
#include "content/level_scene.h"
#include "content/level_values.h"
#include "content/values.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/core/tags.h"
#include "game/level/level_player_manager.h"

namespace content {

using namespace eng;
namespace v = values;
namespace lv = level_values;

namespace {

SpriteRef sprite(const char* path) { return Resources::get().sprite(path); }

}  // namespace

GameObject& buildLevelWorld(World& w) {
  auto& car = w.create("Player");
  car.tag = game::tags::Player;
  car.add<SpriteRenderer>(sprite("Sprite/Car/0"), 12).size = Vec2{0.64f, 1.12f};
  car.add<BoxCollider>(Vec2{v::kCarColliderWidth, v::kCarColliderLength});

  // Child 0: where the background effect rides, at the middle of the view as the camera keeps it.
  w.create("BgAnchor", &car).setLocalPosition({0, v::kCameraLead, 0});
  // Children 1 and 2: tyre trails, shown at play start.
  for (float side : {-1.0f, 1.0f}) {
    auto& t = w.create(side < 0 ? "TrailL" : "TrailR", &car);
    t.setLocalPosition({side * 0.2f, -0.42f, 0});
    auto& trail = t.add<TrailRenderer>();
    trail.time = 0.45f;
    trail.startWidth = 0.13f;
    trail.endWidth = 0.02f;
    trail.minVertexDistance = 0.06f;
    trail.colorGradient = carTrailGradients()[0];
    trail.sortingOrder = 8;
    t.setActive(false);
  }
  // Child 3: the shadow, which shakes while the car drives.
  auto& shadow = w.create("Shadow", &car);
  shadow.setLocalPosition({0.05f, -0.07f, 0});
  auto& sr = shadow.add<SpriteRenderer>(sprite("Sprite/Particle/dot"), 11);
  sr.size = Vec2{0.9f, 1.35f};
  sr.color = Color(0, 0, 0, 0.28f);

  auto& anim = car.add<Animator>();
  anim.addClip(
      "CarVibrateStart",
      [](GameObject& target, const Pose& rest, float t) {
        float jx = 0.012f * std::sin(t * 71.0f), jy = 0.01f * std::sin(t * 53.0f + 1.3f);
        target.setLocalPosition(rest.position + Vec3{jx, jy, 0});
      },
      &shadow);

  auto& pm = car.add<game::LevelPlayerManager>();
  pm.speed = lv::kCarSpeed;
  pm.turnSpeed = pm.pressTurnSpeed = lv::kCarTurnSpeed;
  pm.turnGrowth = lv::kTurnGrowth;
  pm.touchTurnLimit = lv::kTouchTurnLimit;
  pm.finishGlide = lv::kFinishGlide;
  pm.finishGlideTime = lv::kFinishGlideTime;
  pm.finishTurnTime = lv::kFinishTurnTime;
  pm.gameOverPanelDelay = lv::kGameOverPanelDelay;
  pm.completePanelDelay = lv::kCompletePanelDelay;
  pm.completeSettleDelay = lv::kCompleteSettleDelay;
  pm.playerExplosion = Resources::get().templ("Prefab/CarBlast");
  pm.bgPartical = Resources::get().templ("Prefab/BgParticle");
  pm.carTrailColor = carTrailGradients();

  auto& cam = w.create("Main Camera");
  cam.tag = "MainCamera";
  auto& camera = cam.add<Camera>();
  camera.orthographicSize = v::kCameraHalfHeight;
  camera.backgroundColor = lv::kBackgrounds[0];
  auto& follow = cam.add<CameraFollow>();
  follow.target = car.ref();
  follow.offset = {0, v::kCameraLead, -10};
  cam.setPosition(car.position() + follow.offset);
  return car;
}

void buildLevelScene(World& w) {
  buildLevelWorld(w);
  buildLevelUi(w);
}

}  // namespace content
