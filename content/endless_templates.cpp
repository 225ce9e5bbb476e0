// Object templates of the endless run: the road head, obstacles, coins, border
// points and the effects.
#include "content/endless_templates.h"

#include "content/house_ads.h"
#include "content/obstacle_looks.h"
#include "content/values.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_system.h"
#include "game/core/tags.h"
#include "game/endless/cleanup.h"
#include "game/endless/game_manager.h"
#include "game/run/coin_handler.h"
#include "game/trail/trail_renderer_script.h"
#include "game/trail/trail_renderer_with_2d_collider.h"

namespace content {

using namespace eng;
namespace v = values;

namespace {

SpriteRef sprite(const char* path) { return Resources::get().sprite(path); }

// Builds the road head: one object whose trail is the road surface, with both kerbs and the spawn
// points as children. The children's positions are local to the head, so they keep their offsets
// from it wherever it goes.
GameObject* tunel(World& w) {
  auto& head = w.create("Tunel");
  head.setLocalPosition({0, v::kRoadStart, 0});
  auto& road = head.add<game::TrailRendererWith2DCollider>();
  road.angels = v::kRoadHeadings;
  road.widthStart = road.widthEnd = v::kRoadWidth;
  road.vertexDistanceMin = 0.12f;
  road.trailMaterial.color = v::kAsphalt;

  // Makes one kerb strip as a child of the head and returns its trail script for the road to hold.
  // `side` is 1 for the right and -1 for the left. The strip's centre sits at half the road width
  // less half the kerb width, so its outer edge falls exactly on the road's edge and the kerb lies
  // wholly on the asphalt.
  auto border = [&](const char* name, float side) {
    auto& b = w.create(name, &head);
    b.setLocalPosition({side * (v::kRoadWidth - v::kBorderWidth) * 0.5f, 0, 0});
    auto& strip = b.add<game::TrailRendererScript>();
    strip.widthStart = strip.widthEnd = v::kBorderWidth;
    strip.vertexDistanceMin = 0.12f;
    strip.trailMaterial.color = v::kKerb;
    return &strip;
  };
  // The road gets direct references to both strips, so each must exist before it is assigned here.
  road.trailRendererR = Ref<game::TrailRendererScript>(border("BorderR", 1));
  road.trailRendererL = Ref<game::TrailRendererScript>(border("BorderL", -1));

  // The points are named P0, P1 and so on in the order of kSpawnPoints, under a holder that stays
  // at the head's own origin, so a table entry is an offset from the head.
  auto& points = w.create("SpawnPoints", &head);
  for (size_t i = 0; i < v::kSpawnPoints.size(); ++i) {
    std::string name = "P";  // appended: GCC 12 takes "P" + std::string for an overlapping copy
    name += std::to_string(i);
    w.create(name, &points).setLocalPosition({v::kSpawnPoints[i].x, v::kSpawnPoints[i].y, 0});
  }
  return &head;
}

// The fourth argument scales with the size: a stone of 0.76 passes about 0.27, one of 0.7 about
// 0.25. Unlike the road blocks, stones get no DestroyMe here.
GameObject* stoneOf(World& w, const char* art, float size) {
  auto& s = w.create("Stone");
  lookLikeStone(s, art, size, size * 0.36f, 6);
  return &s;
}

GameObject* roadBlockOf(World& w, const BlockLook& look) {
  auto& b = w.create("RoadBlock");
  lookLikeBlock(b, look, 6);
  b.add<game::OnDestroy>();
  b.add<game::DestroyMe>().destroyTime = 12;  // long past the car by then
  b.setLocalScale(1);                         // grown by the obstacle generator when it first runs
  return &b;
}

GameObject* coin(World& w) {
  auto& c = w.create("Coin");
  c.tag = game::tags::Coin;
  // One above the 6 passed for stones and road blocks.
  auto& r = c.add<SpriteRenderer>(sprite("Sprite/Coin"), 7);
  r.size = Vec2{0.52f, 0.52f};
  // Slightly larger than the picture, whose half width is 0.26.
  c.add<CircleCollider>(0.3f);
  auto& flight = c.add<game::CoinHandler>();
  flight.flightRate = v::kCoinFlightRate;
  flight.fadeDelay = v::kCoinFadeDelay;
  flight.fadeEvery = v::kCoinFadeEvery;
  flight.fadeStep = v::kCoinFadeStep;
  flight.life = v::kCoinLife;
  return &c;
}

// Only a tag and a box, with no renderer: the point is there to be touched, not seen.
GameObject* borderPoint(World& w) {
  auto& p = w.create("BorderPoint");
  p.tag = game::tags::Border;
  p.add<BoxCollider>(Vec2{v::kBorderPointWidth, v::kBorderPointLength});
  return &p;
}

// Three one-off bursts in one object: smoke at order 19, fire at 20 and sparks at 21. Fire and
// sparks shrink as they age, while smoke swells to 2.2 times its starting size, so the cloud
// outlasts and outgrows the flash.
GameObject* carBlast(World& w) {
  auto& root = w.create("CarBlast");
  auto& fire = root.add<ParticleEffect>();
  fire.sprite = sprite("Sprite/Particle/fire");
  fire.burstCount = 26;
  fire.lifetime = {0.35f, 0.8f};
  fire.startSpeed = {1.5f, 4.5f};
  fire.startSize = {0.35f, 0.75f};
  fire.endSizeFactor = 0.2f;
  fire.startColorA = Color::hex(0xFFC62E);
  fire.startColorB = Color::hex(0xFF6A2B);
  fire.drag = 2.5f;
  fire.rotationSpeed = {-180, 180};
  fire.sortingOrder = 20;
  auto& smoke = w.create("Smoke", &root).add<ParticleEffect>();
  smoke.sprite = sprite("Sprite/Particle/smoke");
  smoke.burstCount = 14;
  smoke.lifetime = {0.8f, 1.6f};
  smoke.startSpeed = {0.4f, 1.6f};
  smoke.startSize = {0.5f, 0.9f};
  smoke.endSizeFactor = 2.2f;
  smoke.startColorA = Color::hex(0x5A5A66, 0.85f);
  smoke.startColorB = Color::hex(0x2E2E36, 0.85f);
  smoke.drag = 1.5f;
  smoke.sortingOrder = 19;
  auto& sparks = w.create("Sparks", &root).add<ParticleEffect>();
  sparks.sprite = sprite("Sprite/Particle/spark");
  sparks.burstCount = 18;
  sparks.lifetime = {0.25f, 0.55f};
  sparks.startSpeed = {4, 8};
  sparks.startSize = {0.12f, 0.22f};
  sparks.endSizeFactor = 0.3f;
  sparks.startColorA = Color::hex(0xFFF3B0);
  sparks.startColorB = Color::hex(0xFFB347);
  sparks.drag = 3;
  sparks.sortingOrder = 21;
  // Longer than the longest particle life, the smoke's 1.6, so nothing is cut off while still
  // visible.
  root.add<game::DestroyMe>().destroyTime = 2.5f;
  return &root;
}

// Soft motes drifting down the view behind the road, riding with the camera.
GameObject* bgParticle(World& w) {
  auto& root = w.create("BgParticle");
  // Half a unit above the view's top edge when parented to a camera, so motes appear out of sight
  // and drift in.
  root.setLocalPosition({0, v::kCameraHalfHeight + 0.5f, 10});
  auto& motes = root.add<ParticleEffect>();
  motes.sprite = sprite("Sprite/Particle/dot");
  motes.loop = true;
  motes.duration = 2;
  // With lives of 4 to 6 seconds, about 35 motes are in the air at once.
  motes.rate = 7;
  // On the 720 by 1280 canvas the view is 1.125 half-heights wide, so a factor of 1.3 covers it
  // with some margin.
  motes.emitArea = {v::kCameraHalfHeight * 1.3f, 0.2f};
  motes.lifetime = {4, 6};
  motes.startSpeed = {0.6f, 1.4f};
  motes.direction = -90;
  motes.spreadAngle = 30;
  motes.startSize = {0.08f, 0.22f};
  motes.startColorA = Color(1, 1, 1, 0.45f);
  motes.startColorB = Color(1, 1, 0.85f, 0.25f);
  motes.endAlpha = 0.05f;
  // Motes move with their emitter; in world space they would be left behind as the camera travels.
  motes.worldSpace = false;
  motes.sortingOrder = 1;
  return &root;
}

// Confetti thrown upward that falls back, with a smaller burst of stars one order above it. Both
// must share the same layer limits, or part of the effect would vanish behind the card or cover
// the banner.
GameObject* highScoreParticle(World& w) {
  auto& root = w.create("HighScoreParticle");
  auto& confetti = root.add<ParticleEffect>();
  confetti.sprite = sprite("Sprite/Particle/confetti");
  confetti.burstCount = 60;
  confetti.lifetime = {1.0f, 1.8f};
  // Slow enough to stay round the score, under the card's title ribbon.
  confetti.startSpeed = {1.5f, 4};
  confetti.direction = 90;
  confetti.spreadAngle = 120;
  confetti.startSize = {0.12f, 0.24f};
  confetti.startColorA = Color::hex(0xFFC62E);
  confetti.startColorB = Color::hex(0xE8423F);
  // Pulls the confetti back down: without drag, a piece launched straight up at 4 rises about 1.1
  // units before it falls.
  confetti.gravity = {0, -7, 0};
  confetti.rotationSpeed = {-360, 360};
  confetti.endAlpha = 0.3f;
  confetti.sortingOrder = 40;
  // It bursts from the game-over card's best score, so it flies over the game's
  // canvases, but under the banner ad's.
  confetti.overLayer = eng::ui::EventSystem::kDrawOrder + 1;
  confetti.underPart = kAdBannerOrder;
  auto& stars = w.create("Stars", &root).add<ParticleEffect>();
  stars.sprite = sprite("Sprite/Particle/star");
  stars.burstCount = 16;
  stars.lifetime = {0.6f, 1.2f};
  stars.startSpeed = {0.8f, 1.8f};
  stars.startSize = {0.2f, 0.4f};
  stars.endSizeFactor = 0.3f;
  stars.startColorA = Color::hex(0xFFF3B0);
  stars.startColorB = Color::hex(0xFFFFFF);
  stars.sortingOrder = 41;
  // Copied from the confetti, so these lines must come after its limits are set.
  stars.overLayer = confetti.overLayer;
  stars.underPart = confetti.underPart;
  // Outlasts the longest confetti life of 1.8.
  root.add<game::DestroyMe>().destroyTime = 2.5f;
  return &root;
}

}  // namespace

// Ties each path to its builder. The paths are lookup keys: buildEndlessUi fetches the
// HighScoreParticle and BgParticle templates by these exact strings, so a renamed path must change
// there too.
void registerEndlessTemplates() {
  auto& r = Resources::get();
  r.registerTemplate("Prefab/Tunel", tunel);
  // The three stones share one builder and differ only in art and size; the lambdas fix those
  // arguments because a template builder takes just the world.
  r.registerTemplate("Prefab/Stone", [](World& w) { return stoneOf(w, "Sprite/Stone/0", 0.76f); });
  r.registerTemplate("Prefab/StoneL", [](World& w) { return stoneOf(w, "Sprite/Stone/1", 0.7f); });
  r.registerTemplate("Prefab/StoneR", [](World& w) { return stoneOf(w, "Sprite/Stone/2", 0.7f); });
  r.registerTemplate("Prefab/RoadBlock1", [](World& w) { return roadBlockOf(w, kLongBlock); });
  r.registerTemplate("Prefab/RoadBlock2", [](World& w) { return roadBlockOf(w, kShortBlock); });
  r.registerTemplate("Prefab/Coin", coin);
  r.registerTemplate("Prefab/BorderPoint", borderPoint);
  r.registerTemplate("Prefab/CarBlast", carBlast);
  r.registerTemplate("Prefab/BgParticle", bgParticle);
  r.registerTemplate("Prefab/HighScoreParticle", highScoreParticle);
}

}  // namespace content
