#pragma once
// A built-in player for the endless run: it steers along the road it can see and
// around the stones and road blocks it can see, taps the start control of a
// ready run, "Retry" on the game-over panel and play on the home screen, and
// closes ads. It reads only what is on screen: the drawn road, the obstacles in
// view, the visible controls.
#include "app/autopilot.h"
#include "app/autopilot_hands.h"
#include "app/obstacle_passing.h"

namespace app {

class EndlessAutopilot : public Autopilot {
 public:
  EndlessAutopilot();
  void frame(eng::World& world, eng::Input& input) override;
  void stop(eng::Input& input) override;

  // The steering decision for one frame: -1 right, 0 straight, +1 left.
  int steer(eng::World& world);

 private:
  ObstaclePassing passing_;
  AutopilotHands hands_;
};

}  // namespace app
