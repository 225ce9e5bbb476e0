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
  // Set by the template (content/level_templates.cpp): seconds of game time
  // from the car's contact to the road end, and from there to its full size.
  double roadEndDelay = 0;
  double roadEndGrowth = 0;

  void onTrigger(eng::Collider& other) override;

 private:
  eng::Routine grow();
};

}  // namespace game
