#include "app/endless_autopilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "app/autopilot_steering.h"
#include "app/nearest_point.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tags.h"
#include "game/endless/game_manager.h"
#include "game/endless/player_manager.h"
#include "game/trail/trail_renderer_with_2d_collider.h"

namespace app {

using eng::Vec3;

namespace {

constexpr float kLookAhead = 0.9f;  // how far along the road it reads the road's direction
// Obstacles from a little behind the car's middle to well up the road; the car is taken
// as a bit more than half its width.
constexpr Passing kPassing{-0.7f, 6.0f, 0.3f, 0.22f};

std::vector<Sighting> visibleObstacles(const eng::CameraView& cam) {
  std::vector<Sighting> out;
  auto* gm = game::GameManager::inst.get();
  auto* placed = gm ? gm->Obstacles.get() : nullptr;
  if (!placed) return out;
  for (auto* o : placed->children()) {
    if (o->tag != game::tags::Stone && o->tag != game::tags::Platform) continue;
    if (!o->activeInHierarchy() || !inView(cam, o->position())) continue;
    float half = 0.35f;
    if (auto* sr = o->get<eng::SpriteRenderer>()) half = sr->drawSize().x * 0.5f * std::fabs(o->lossyScale().x);
    out.push_back({o, o->position(), half});
  }
  return out;
}

}  // namespace

EndlessAutopilot::EndlessAutopilot() : passing_(kPassing) {}

int EndlessAutopilot::steer(eng::World& w) {
  auto* car = game::PlayerManager::inst.get();
  auto* road = game::TrailRendererWith2DCollider::inst.get();
  auto* camera = w.system<eng::RenderSystem>().mainCamera();
  if (!car || !road || !camera || car->isGameOver || road->centerPositions.size() < 2) return 0;
  const eng::CameraView cam = camera->viewportView();  // worked out once for every point below

  // The drawn road's centre line, oldest to newest, read where it is kept.
  const auto& line = road->centerPositions;  // newest first: walked from its end
  Vec3 carPos = car->object().position();
  const auto nearest = std::make_reverse_iterator(line.begin() +
                                                  static_cast<std::ptrdiff_t>(nearestPoint(line, carPos)) + 1);
  // The road's direction a little ahead of the car, where it is about to be.
  auto aim = nearest;
  float walked = 0;
  for (auto next = std::next(aim); next != line.rend() && walked < kLookAhead && inView(cam, *next); ++aim, ++next)
    walked += eng::distance(*aim, *next);
  Vec3 along = (aim != nearest ? *aim - *nearest : car->object().up()).normalized();
  Vec3 across{along.y, -along.x, 0};  // to the right of the road
  Vec3 carUp = car->object().up();
  float carHalf = carHalfAcross(carUp, across);
  // The free road between the kerbs, less the car and a margin.
  float kerb = 0;
  if (auto* r = road->trailRendererR.get()) kerb = r->widthStart;
  float halfRoad = std::max(0.05f, road->widthStart * 0.5f - kerb - carHalf - 0.14f);
  float carSide = eng::dot(carPos - *nearest, across);

  // Where across the road to be, given the nearest obstacle ahead in view.
  float want = passing_.lineAround(visibleObstacles(cam), {carPos, along, across, carSide, halfRoad, halfRoad});
  return turnToward(along, carUp, carSide, want);
}

void EndlessAutopilot::frame(eng::World& w, eng::Input& input) {
  if (hands_.releasePress(input)) return;
  hands_.hold(input, steer(w));
  if (!hands_.timeToLook()) return;
  for (const char* control : {"adCloseBtn", "playBtn", "retryBtn", "homePlayBtn"})
    if (hands_.tapIfShown(w, input, control)) return;
}

void EndlessAutopilot::stop(eng::Input& input) { hands_.letGo(input); }

}  // namespace app
