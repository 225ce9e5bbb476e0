#pragma once
// On the root of every road segment: collects the segment's coin points, fits
// the segment onto the exit of the road laid so far, marks its own exit with an
// exit detector, and mirrors about half of the segments left to right.
#include <vector>

#include "engine/core/engine.h"

namespace game {

class RoadJointHandler : public eng::Component {
 public:
  // The segment's coin points (the children of its child 0), in child order.
  std::vector<eng::Ref<eng::GameObject>> points;

  void onCreate() override;
  void onEnable() override;
};

// On the exit detector: a moment after the car has crossed it, grows the
// road-end piece there, unless the attempt has ended meanwhile.
class OnEnterRoad : public eng::Component {
 public:
  void onTrigger(eng::Collider& other) override;

 private:
  eng::Routine grow();
};

}  // namespace game
