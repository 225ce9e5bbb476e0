/*
 * Moves the road leader ahead of the car and records its path as a strip. StartTrail creates the
 * mesh, seeds the histories and starts the borders and the turn timer; until then growStep does
 * nothing. Each live update moves the leader first and then grows the strip, which calls pairAdded
 * for a new pair, while trimming calls pairRemoved.
 */
#include "game/trail/trail_renderer_with_2d_collider.h"

#include "game/trail/road_lead.h"

namespace game {

eng::Ref<TrailRendererWith2DCollider> TrailRendererWith2DCollider::inst;

void TrailRendererWith2DCollider::onCreate() { inst = eng::Ref<TrailRendererWith2DCollider>(this); }

bool TrailRendererWith2DCollider::live() const { return !pausing && !RoadLead::runHalted(); }

void TrailRendererWith2DCollider::StartTrail() {
  beginStrip(3);
  // The strip starts with one centre and no pairs, so each history needs this first entry to stay
  // as long as centerPositions.
  newCP.push_back(object().position());
  newCR.push_back(object().rotation());
  if (auto* r = trailRendererR.get()) r->StartBorderTrail();
  if (auto* l = trailRendererL.get()) l->StartBorderTrail();
  computeDistanceForRemove();
  invokeRepeating("ChangeLineDirection", 0, 100 * eng::Clock::kFixedStep, [this] { ChangeLineDirection(); });
}

void TrailRendererWith2DCollider::ErasePath() {
  if (auto* r = trailRendererR.get()) r->EraseTrailPath();
  if (auto* l = trailRendererL.get()) l->EraseTrailPath();
  startTrimming();
}

void TrailRendererWith2DCollider::onUpdate() {
  if (!live()) return;
  const auto car = RoadLead::currentCar();
  if (!car) return;
  myDistenceFromPlayer = eng::distance(object().position(), car->position);
  if (myDistenceFromPlayer <= distenceForRemove) object().translateLocal({0, advance(), 0});
  growStep();
}

float TrailRendererWith2DCollider::advance() const {
  const auto car = RoadLead::currentCar();
  return car ? car->speed * 1.5f * static_cast<float>(eng::Clock::kFixedStep) : 0.0f;
}

// With a reach of 10 and a step of 0.3, a head at 10.2 stands still but may turn; at 10.4 it may
// not.
bool TrailRendererWith2DCollider::headInReach() const { return myDistenceFromPlayer <= distenceForRemove + advance(); }

void TrailRendererWith2DCollider::ChangeLineDirection() {
  if (!headInReach() || !live() || angels.empty()) return;
  int i = eng::Random::engine().range(0, static_cast<int>(angels.size()));
  world().tweens.rotate(object(), {0, 0, angels[static_cast<size_t>(i)]}, 12);
}

void TrailRendererWith2DCollider::pairAdded() {
  newCP.push_back(object().position());
  newCR.push_back(object().rotation());
}

void TrailRendererWith2DCollider::pairRemoved() {
  // The histories run oldest first, so the pair trimmed from the strip's back leaves from their
  // front.
  if (!newCP.empty()) newCP.pop_front();
  if (!newCR.empty()) newCR.pop_front();
}

}  // namespace game
