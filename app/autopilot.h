#pragma once
// A player behind the runner's `autopilot on`. It is given the world and the
// input before each frame and plays by writing pointer and key state, as a
// person would. The game's own is GameAutopilot (app/level_autopilot.h).
#include "engine/core/input.h"
#include "engine/core/world.h"

namespace app {

class Autopilot {
 public:
  virtual ~Autopilot() = default;
  // Called before each frame while the autopilot is on.
  virtual void frame(eng::World& world, eng::Input& input) = 0;
  // Called when the autopilot is switched off: let go of whatever it holds.
  virtual void stop(eng::Input& /*input*/) {}
};

}  // namespace app
