#include "app/endless_autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/autopilot_steering.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/query.h"
#include "game/core/tags.h"
#include "game/endless/game_manager.h"
#include "game/endless/player_manager.h"
#include "game/trail/trail_renderer_with_2d_collider.h"

namespace app {

using eng::Vec3;

namespace {

constexpr float kLookAhead = 0.9f;     // how far along the road it reads the road's direction
constexpr float kCarHalfWidth = 0.3f;  // what the car covers across the road, passing
constexpr float kClearance = 0.22f;

struct Obstacle {
  Vec3 position;
  float halfWidth;
};

// Is a world point inside the camera's view (with a small margin)?
bool inView(const eng::Camera& cam, Vec3 p) {
  Vec3 vp = cam.worldToViewport(p);
  return vp.x > -0.05f && vp.x < 1.05f && vp.y > -0.05f && vp.y < 1.05f;
}

std::vector<Obstacle> visibleObstacles(const eng::Camera& cam) {
  std::vector<Obstacle> out;
  auto* gm = game::GameManager::inst.get();
  auto* placed = gm ? gm->Obstacles.get() : nullptr;
  if (!placed) return out;
  for (auto* o : placed->children()) {
    if (o->tag != game::tags::Stone && o->tag != game::tags::Platform) continue;
    if (!o->activeInHierarchy() || !inView(cam, o->position())) continue;
    float half = 0.35f;
    if (auto* sr = o->get<eng::SpriteRenderer>()) half = sr->drawSize().x * 0.5f * std::fabs(o->lossyScale().x);
    out.push_back({o->position(), half});
  }
  return out;
}

}  // namespace

int EndlessAutopilot::steer(eng::World& w) {
  auto* car = game::PlayerManager::inst.get();
  auto* road = game::TrailRendererWith2DCollider::inst.get();
  auto* cam = w.system<eng::RenderSystem>().mainCamera();
  if (!car || !road || !cam || car->isGameOver || road->centerPositions.size() < 2) return 0;

  // The drawn road's centre line, oldest to newest, as far as it can be seen.
  std::vector<Vec3> line(road->centerPositions.rbegin(), road->centerPositions.rend());
  Vec3 carPos = car->object().position();
  size_t nearest = 0;
  float best = 1e9f;
  for (size_t i = 0; i < line.size(); ++i) {
    float d = (line[i] - carPos).sqrMagnitude();
    if (d < best) best = d, nearest = i;
  }
  // The road's direction a little ahead of the car, where it is about to be.
  size_t aim = nearest;
  float walked = 0;
  while (aim + 1 < line.size() && walked < kLookAhead && inView(*cam, line[aim + 1])) {
    walked += eng::distance(line[aim], line[aim + 1]);
    ++aim;
  }
  Vec3 along = (aim > nearest ? line[aim] - line[nearest] : car->object().up()).normalized();
  Vec3 across{along.y, -along.x, 0};  // to the right of the road
  Vec3 carUp = car->object().up();
  // What the car covers across the road, turned as it is.
  float slant = std::fabs(eng::dot(carUp, across));
  float carHalf = 0.5f * (0.46f * std::sqrt(std::max(0.0f, 1 - slant * slant)) + 0.9f * slant);
  // The free road between the kerbs, less the car and a margin.
  float kerb = 0;
  if (auto* r = road->trailRendererR.get()) kerb = r->widthStart;
  float halfRoad = std::max(0.05f, road->widthStart * 0.5f - kerb - carHalf - 0.14f);
  float carSide = eng::dot(carPos - line[nearest], across);

  // Where across the road to be, given the nearest obstacle ahead in view.
  float want = 0;
  float nearestAhead = 1e9f;
  for (auto& ob : visibleObstacles(*cam)) {
    Vec3 rel = ob.position - carPos;
    float ahead = eng::dot(rel, along);
    if (ahead < -0.7f || ahead > 6.0f || ahead > nearestAhead) continue;
    float side = eng::dot(rel, across) + carSide;
    bool chosen = false;
    // Free stretches on either side of it; with no room at full clearance, try a tight pass.
    for (float clearance : {kClearance, 0.05f}) {
      auto clearLine = lineClearOf(side, ob.halfWidth + kCarHalfWidth + clearance, carSide, halfRoad, halfRoad);
      if (!clearLine) continue;
      want = *clearLine;
      chosen = true;
      break;
    }
    if (!chosen) want = side > 0 ? -halfRoad : halfRoad;
    nearestAhead = ahead;
  }
  want = std::clamp(want, -halfRoad, halfRoad);

  return turnToward(along, carUp, carSide, want);
}

void EndlessAutopilot::holdKeys(eng::Input& input, int direction) {
  if (direction == held_) return;
  if (held_ > 0) input.keyUp(eng::Key::Left);
  if (held_ < 0) input.keyUp(eng::Key::Right);
  if (direction > 0) input.keyDown(eng::Key::Left);
  if (direction < 0) input.keyDown(eng::Key::Right);
  held_ = direction;
}

bool EndlessAutopilot::tapIfShown(eng::World& w, eng::Input& input, const char* control) {
  auto* c = eng::ui::findControl(w, control);
  if (!c) return false;
  releaseAt_ = eng::ui::windowCentre(w, c->object());
  input.pointerDown(releaseAt_);
  releasePending_ = true;
  return true;
}

void EndlessAutopilot::frame(eng::World& w, eng::Input& input) {
  if (releasePending_) {
    input.pointerUp(releaseAt_);
    releasePending_ = false;
    cooldown_ = 12;  // give the screen a moment to change before looking again
    return;
  }
  holdKeys(input, steer(w));
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  cooldown_ = 6;  // a player glances at the buttons now and then, not every frame
  for (const char* control : {"adCloseBtn", "playBtn", "retryBtn", "homePlayBtn"})
    if (tapIfShown(w, input, control)) return;
}

void EndlessAutopilot::stop(eng::Input& input) {
  holdKeys(input, 0);
  if (releasePending_) input.pointerUp(releaseAt_);
  releasePending_ = false;
}

}  // namespace app
