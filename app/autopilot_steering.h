#pragma once
// What the built-in players of both modes share once they have read the road:
// what is in view, how much road the car takes and the key that turns the car
// onto the line it wants (obstacle_passing.h chooses that line).
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace app {

inline float wrap180(float deg) {
  while (deg > 180) deg -= 360;
  while (deg < -180) deg += 360;
  return deg;
}

// Is a world point inside the camera's view (with a small margin)?
inline bool inView(const eng::CameraView& view, eng::Vec3 p) {
  eng::Vec3 vp = view.toViewport(p);
  return vp.x > -0.05f && vp.x < 1.05f && vp.y > -0.05f && vp.y < 1.05f;
}
inline bool inView(const eng::Camera& cam, eng::Vec3 p) { return inView(cam.viewportView(), p); }

// Half of what the car covers across the road, turned as it is against `across`.
inline float carHalfAcross(const eng::Vec3& carUp, const eng::Vec3& across) {
  float slant = std::fabs(eng::dot(carUp, across));
  return 0.5f * (0.46f * std::sqrt(std::max(0.0f, 1 - slant * slant)) + 0.9f * slant);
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
