// The world of the endless scene: camera, car, the run's managers and containers,
// the clean-up triggers that trail below the view, and the sound manager.
#include "content/endless_scene.h"

#include "content/car_parts.h"
#include "content/car_trails.h"
#include "content/obstacle_placement.h"
#include "content/run_values.h"
#include "content/values.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tags.h"
#include "game/endless/cleanup.h"
#include "game/endless/game_manager.h"
#include "game/endless/player_manager.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace content {

using namespace eng;
namespace v = values;

namespace {

SpriteRef sprite(const char* path) { return Resources::get().sprite(path); }

GameObject& buildCar(World& w) {
  auto& car = carBody(w);
  // Child 0: the shadow, which the engine vibration shakes.
  auto& shadow = carShadow(w, car);
  // Children 1 and 2: tyre trails; 3: exhaust; 4: headlight glow. Shown when a run is prepared.
  carTyreTrails(w, car);
  auto& exhaust = w.create("Exhaust", &car);
  exhaust.setLocalPosition({0.12f, -0.58f, 0});
  auto& smoke = exhaust.add<ParticleEffect>();
  smoke.sprite = sprite("Sprite/Particle/smoke");
  smoke.loop = true;
  smoke.rate = 14;
  smoke.lifetime = {0.35f, 0.6f};
  smoke.startSpeed = {0.3f, 0.7f};
  smoke.direction = -90;
  smoke.spreadAngle = 40;
  smoke.startSize = {0.08f, 0.14f};
  smoke.endSizeFactor = 2.5f;
  smoke.startColorA = Color(1, 1, 1, 0.35f);
  smoke.startColorB = Color(0.85f, 0.85f, 0.9f, 0.25f);
  smoke.sortingOrder = 9;
  exhaust.setActive(false);
  auto& glow = w.create("Headlights", &car);
  glow.setLocalPosition({0, 0.78f, 0});
  auto& light = glow.add<SpriteRenderer>(sprite("Sprite/Particle/spark"), 11);
  light.size = Vec2{0.9f, 0.55f};
  light.color = Color(1, 0.97f, 0.8f, 0.35f);
  glow.setActive(false);

  addCarShake(car, "CarVibration", shadow);

  auto& pm = car.add<game::PlayerManager>();
  pm.turnSpeed = v::kCarTurnSpeed;
  pm.speed = v::kCarSpeed;
  pm.gameOverPanelDelay = run_values::kGameOverPanelDelay;
  pm.playerExplosion = Resources::get().templ("Prefab/CarBlast");
  pm.countDownText = Resources::get().templ("Prefab/CountDownText");
  pm.carTrailColor = carTrailGradients();
  return car;
}

// A wide trigger just below the view that removes what the car has left behind.
template <class Handler>
void cleanupTrigger(World& w, GameObject& rig, const char* name, float below) {
  auto& t = w.create(name, &rig);
  t.setLocalPosition({0, -v::kCameraHalfHeight - below, 10});
  t.add<BoxCollider>(Vec2{60, 0.8f});
  t.add<Handler>();
}

// The straight stretch the car starts on, up to where the road head begins.
void buildStartStraight(World& w) {
  auto& root = w.create("StartStraight");
  const float bottom = -v::kCameraHalfHeight * 2, top = v::kRoadStart + v::kStartStraightOverlap,
              half = v::kRoadWidth * 0.5f;
  auto strip = [&](const char* name, float x0, float x1, Color color, int order) {
    auto& o = w.create(name, &root);
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices({{x0, top, 0}, {x1, top, 0}, {x1, bottom, 0}, {x0, bottom, 0}});
    mesh->setUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->setTriangles({0, 1, 2, 0, 2, 3});
    o.add<MeshFilter>().mesh = mesh;
    auto& r = o.add<MeshRenderer>();
    r.material.color = color;
    r.sortingOrder = order;
  };
  strip("Asphalt", -half, half, v::kAsphalt, 3);
  strip("KerbL", -half, -half + v::kBorderWidth, v::kKerb, 4);
  strip("KerbR", half - v::kBorderWidth, half, v::kKerb, 4);
}

// The start straight's kerbs are walled with the road's own border points, from
// the bottom of the view up to where the road head starts dropping them. They
// start above the clean-up trigger, which takes them one by one as the car
// leaves them behind, as it does every other border point.
void wallStartStraight(World& w, const game::GameManager& gm) {
  const float x = v::kRoadWidth * 0.5f - v::kBorderWidth * 0.5f;
  const float bottom = v::kEndlessCameraLead - v::kCameraHalfHeight;
  for (float side : {-1.0f, 1.0f})
    for (float y = bottom; y < v::kRoadStart; y += v::kStartWallSpacing)
      w.instantiate(gm.pointPrefab, {side * x, y, 0}, Quat::identity(), gm.pointsParent.get());
}

}  // namespace

EndlessWorld buildEndlessWorld(World& w) {
  EndlessWorld out;
  auto& audio = w.create("AudioAndVibrateManager");
  auto& bg = audio.add<AudioSource>();
  bg.loop = true;
  bg.volume = 0.55f;
  auto& fx1 = audio.add<AudioSource>();
  auto& fx2 = audio.add<AudioSource>();
  auto& am = audio.add<game::AudioAndVibrateManager>();
  am.audioSourceBg = Ref<AudioSource>(&bg);
  am.audioSourc1 = Ref<AudioSource>(&fx1);
  am.audioSourc2 = Ref<AudioSource>(&fx2);
  for (auto* name : v::kTracks) am.bgACsName.push_back(name);
  am.musicOnImg = sprite("Sprite/Slicing/musicOn");
  am.musicOffImg = sprite("Sprite/Slicing/musicOff");
  am.vibrateOnImg = sprite("Sprite/Slicing/vibrateOn");
  am.vibrateOffImg = sprite("Sprite/Slicing/vibrateOff");

  buildStartStraight(w);
  auto& car = buildCar(w);
  out.car = &car;

  auto& cam = followCamera(w, car, v::kBackgrounds[0], v::kEndlessCameraLead);
  cleanupTrigger<game::DownBorderHandler>(w, cam, "DownBorder", 1.0f);
  cleanupTrigger<game::DownBorderHandler2>(w, cam, "DownBorder2", 1.0f);
  out.camera = &cam;

  auto& gmObj = w.create("GameManager");
  auto& gm = gmObj.add<game::GameManager>();
  auto& res = Resources::get();
  gm.coin = res.templ("Prefab/Coin");
  gm.stone = res.templ("Prefab/Stone");
  gm.stoneL = res.templ("Prefab/StoneL");
  gm.stoneR = res.templ("Prefab/StoneR");
  gm.roadBlock1 = res.templ("Prefab/RoadBlock1");
  gm.roadBlock2 = res.templ("Prefab/RoadBlock2");
  gm.placement = obstaclePlacement();
  gm.bgColor = v::kBackgrounds;
  gm.bgChangeScore = run_values::kFirstBackgroundChangeScore;
  gm.bgChangeStep = run_values::kBackgroundChangeStep;
  gm.sizeChangeScore = v::kBlockFirstGrowthScore;
  gm.scale = v::kBlockStartScale;
  gm.scaleStep = v::kBlockGrowthStep;
  gm.Obstacles = w.create("Obstacles").ref();
  gm.pointPrefab = res.templ("Prefab/BorderPoint");
  gm.pointsParent = w.create("BorderPoints").ref();
  wallStartStraight(w, gm);
  return out;
}

}  // namespace content
