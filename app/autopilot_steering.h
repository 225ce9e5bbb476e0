#pragma once
// What the built-in players of both modes share once they have read the road:
// the line to drive around an obstacle and the key that turns the car onto it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/math.h"

namespace app {

inline float wrap180(float deg) {
  while (deg > 180) deg -= 360;
  while (deg < -180) deg += 360;
  return deg;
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
