#pragma once
// What the built-in players of both modes share once they have read the road:
// what is in view, how much road the car takes, the line to drive around an
// obstacle and the key that turns the car onto it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace app {

inline float wrap180(float deg) {
  while (deg > 180) deg -= 360;
  while (deg < -180) deg += 360;
  return deg;
}

// Is a world point inside the camera's view (with a small margin)?
inline bool inView(const eng::Camera& cam, eng::Vec3 p) {
  eng::Vec3 vp = cam.worldToViewport(p);
  return vp.x > -0.05f && vp.x < 1.05f && vp.y > -0.05f && vp.y < 1.05f;
}

// Half of what the car covers across the road, turned as it is against `across`.
inline float carHalfAcross(const eng::Vec3& carUp, const eng::Vec3& across) {
  float slant = std::fabs(eng::dot(carUp, across));
  return 0.5f * (0.46f * std::sqrt(std::max(0.0f, 1 - slant * slant)) + 0.9f * slant);
}

// The line across the road (right positive) that passes `gap` clear of an obstacle
// at `side`, within the room on either side; the nearer one to the car, and where
// the car is already clear it stays put. None when neither side fits.
inline std::optional<float> lineClearOf(float side, float gap, float carSide, float leftRoom, float rightRoom) {
  float left = side - gap, right = side + gap;
  bool leftFits = left >= -leftRoom, rightFits = right <= rightRoom;
  if (!leftFits && !rightFits) return std::nullopt;
  if (leftFits && (!rightFits || std::fabs(carSide - left) <= std::fabs(carSide - right)))
    return std::min(left, std::max(-leftRoom, carSide));
  return std::max(right, std::min(rightRoom, carSide));
}

// A stone or road block in view: where it is and half the width it is drawn.
struct Sighting {
  eng::Vec3 position;
  float halfWidth;
};

// How a player passes obstacles: it heeds those from `behind` (negative) to
// `ahead` along the road, and keeps `clearance` between them and the car.
struct Passing {
  float behind, ahead;
  float carHalfWidth, clearance;
};

// The line across the road (right positive) to drive past the nearest obstacle
// ahead in sight, within -leftRoom .. rightRoom; the middle when there is none.
inline float lineAround(const std::vector<Sighting>& inSight, const Passing& passing, const eng::Vec3& carPos,
                        const eng::Vec3& along, const eng::Vec3& across, float carSide, float leftRoom,
                        float rightRoom) {
  float want = 0;
  float nearestAhead = 1e9f;
  for (auto& ob : inSight) {
    eng::Vec3 rel = ob.position - carPos;
    float ahead = eng::dot(rel, along);
    if (ahead < passing.behind || ahead > passing.ahead || ahead > nearestAhead) continue;
    float side = eng::dot(rel, across) + carSide;
    bool chosen = false;
    // Free stretches on either side of it; with no room at full clearance, try a tight pass.
    for (float clearance : {passing.clearance, 0.05f}) {
      auto clearLine = lineClearOf(side, ob.halfWidth + passing.carHalfWidth + clearance, carSide, leftRoom, rightRoom);
      if (!clearLine) continue;
      want = *clearLine;
      chosen = true;
      break;
    }
    if (!chosen) want = side > 0 ? -leftRoom : rightRoom;
    nearestAhead = ahead;
  }
  return std::clamp(want, -leftRoom, rightRoom);
}

// Heads along the road, turned toward the wanted line in proportion to how far
// off it the car is: 1 turns left, -1 right, 0 holds.
inline int turnToward(const eng::Vec3& along, const eng::Vec3& carUp, float carSide, float want) {
  float roadHeading = std::atan2(-along.x, along.y) * eng::kRad2Deg;
  float heading = std::atan2(-carUp.x, carUp.y) * eng::kRad2Deg;
  float desired = roadHeading + std::atan(1.6f * (carSide - want)) * eng::kRad2Deg;
  float error = wrap180(desired - heading);  // positive: turn left
  if (error > 2.5f) return 1;
  if (error < -2.5f) return -1;
  return 0;
}

}  // namespace app
