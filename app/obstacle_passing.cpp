#include "app/obstacle_passing.h"

#include <algorithm>

namespace app {

namespace {

constexpr float kTightClearance = 0.05f;  // kept from an obstacle when full clearance finds no room

Side other(Side s) { return s == Side::Left ? Side::Right : Side::Left; }

// The line across the road (right positive) that passes `gap` clear of an
// obstacle at `side` on its `pass` side, within the room on either side; where
// the car is already clear it stays put. None when that side has no room.
std::optional<float> lineOnSide(Side pass, float side, float gap, float carSide, float leftRoom, float rightRoom) {
  if (pass == Side::Left) {
    float left = side - gap;
    if (left < -leftRoom) return std::nullopt;
    return std::min(left, std::max(-leftRoom, carSide));
  }
  float right = side + gap;
  if (right > rightRoom) return std::nullopt;
  return std::max(right, std::min(rightRoom, carSide));
}

}  // namespace

std::pair<float, Side> ObstaclePassing::pass(float side, float halfWidth, std::optional<Side> kept,
                                             const RoadAtCar& road) const {
  auto line = [&](Side s, float clearance) {
    return lineOnSide(s, side, halfWidth + passing_.carHalfWidth + clearance, road.carSide, road.leftRoom,
                      road.rightRoom);
  };
  // The side it is passing on, tightly if need be; it gives that side up only where it has no room.
  if (kept) {
    for (float clearance : {passing_.clearance, kTightClearance})
      if (auto l = line(*kept, clearance)) return {*l, *kept};
  }
  // A fresh choice: the side the car is on (left on the very line) with room at full
  // clearance, else the other; then the same for a tight pass.
  Side nearer = road.carSide <= side ? Side::Left : Side::Right;
  for (float clearance : {passing_.clearance, kTightClearance})
    for (Side s : {nearer, other(nearer)})
      if (auto l = line(s, clearance)) return {*l, s};
  // No room either side: as far as the road goes on the kept side, else on the wider one.
  Side s = kept ? *kept : side > 0 ? Side::Left : Side::Right;
  return {s == Side::Left ? -road.leftRoom : road.rightRoom, s};
}

float ObstaclePassing::lineAround(const std::vector<Sighting>& inSight, const RoadAtCar& road) {
  auto ahead = [&](eng::Vec3 p) { return eng::dot(p - road.carPos, road.along); };
  auto keptFor = [&](const eng::GameObject* o) {
    return std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return o && k.obstacle.get() == o; });
  };
  // An obstacle is passed once it is gone or was last seen behind the stretch heeded.
  for (auto& ob : inSight)
    if (auto k = keptFor(ob.object); k != kept_.end()) k->place = ob.position;
  std::erase_if(kept_, [&](const Kept& k) { return !k.obstacle.get() || ahead(k.place) < passing_.behind; });

  const Sighting* nearest = nullptr;
  float nearestAhead = 1e9f;
  for (auto& ob : inSight) {
    float a = ahead(ob.position);
    if (a >= passing_.behind && a <= passing_.ahead && a <= nearestAhead) nearest = &ob, nearestAhead = a;
  }
  if (!nearest) return 0;
  auto known = keptFor(nearest->object);
  std::optional<Side> kept;
  if (known != kept_.end()) kept = known->side;
  float side = eng::dot(nearest->position - road.carPos, road.across) + road.carSide;
  auto [want, passSide] = pass(side, nearest->halfWidth, kept, road);
  if (known != kept_.end())
    known->side = passSide;
  else if (nearest->object)
    kept_.push_back({eng::Ref<eng::GameObject>(nearest->object), nearest->position, passSide});
  return std::clamp(want, -road.leftRoom, road.rightRoom);
}

}  // namespace app
