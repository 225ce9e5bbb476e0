#pragma once
// One side of one vertex pair of a trail strip: where it was made, which way it
// points from the centre, and when.
#include "engine/core/math.h"

namespace game {

class Vertex {
 public:
  Vertex(eng::Vec3 position, eng::Vec3 center, eng::Vec3 direction, double now)
      : centerPosition(center), derivedDirection(direction), creationTime(now), position_(position) {}

  eng::Vec3 centerPosition;
  eng::Vec3 derivedDirection;  // unit vector from the centre toward this vertex
  double creationTime;

  eng::Vec3 Position() const { return position_; }
  double TimeAlive(double now) const { return now - creationTime; }
  // width is half the strip's full width.
  void AdjustWidth(float width) { position_ = centerPosition + derivedDirection * width; }

 private:
  eng::Vec3 position_;
};

}  // namespace game
