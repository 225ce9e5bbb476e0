#pragma once
// How the built-in players of both modes get past the stones and road blocks
// they see: the line across the road that clears the nearest one ahead, on the
// side chosen for it when it became the one to pass. The side is kept until
// the obstacle is passed: a car exactly on a stone's line reads it a hair to
// the left one frame and a hair to the right the next, and a fresh choice each
// frame would swap sides every frame and drive into it.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace app {

// A stone or road block in view: which it is, where it is and half the width it is drawn.
struct Sighting {
  eng::GameObject* object;
  eng::Vec3 position;
  float halfWidth;
};

// How a player passes obstacles: it heeds those from `behind` (negative) to
// `ahead` along the road, and keeps `clearance` between them and the car.
struct Passing {
  float behind, ahead;
  float carHalfWidth, clearance;
};

// The road where the car is, as a player reads it this frame.
struct RoadAtCar {
  eng::Vec3 carPos;
  eng::Vec3 along, across;    // unit vectors: up the road, and to its right
  float carSide;              // the car's offset from the middle, right positive
  float leftRoom, rightRoom;  // how far the car's middle may go left and right of the middle
};

// Sides of an obstacle, as the car passes it.
enum class Side { Left = -1, Right = 1 };

class ObstaclePassing {
 public:
  explicit ObstaclePassing(Passing passing) : passing_(passing) {}

  // The line across the road (right positive) to drive past the nearest
  // obstacle ahead in sight, within -leftRoom .. rightRoom; the middle when
  // there is none. A call is one frame: it chooses a side for an obstacle that
  // becomes the nearest and keeps that side until the obstacle is passed, that
  // is destroyed or last seen behind the stretch heeded.
  float lineAround(const std::vector<Sighting>& inSight, const RoadAtCar& road);

 private:
  // The side kept for an obstacle being passed.
  struct Kept {
    eng::Ref<eng::GameObject> obstacle;
    eng::Vec3 place;  // where it was last seen
    Side side;
  };
  // Where to drive to pass an obstacle at `side` across the road, and on which side of it.
  std::pair<float, Side> pass(float side, float halfWidth, std::optional<Side> kept, const RoadAtCar& road) const;

  Passing passing_;
  std::vector<Kept> kept_;
};

}  // namespace app
