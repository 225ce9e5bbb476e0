#pragma once
// The built-in player behind the runner's `autopilot on`. It is given the world
// and the input before each frame and plays by writing pointer and key state,
// as a person would. The game's player registers a factory; until one is
// registered `autopilot on` is refused.
#include <functional>
#include <memory>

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

using AutopilotFactory = std::function<std::unique_ptr<Autopilot>()>;

// Installs (or, with an empty factory, removes) the player; returns the one it replaces.
AutopilotFactory setAutopilotFactory(AutopilotFactory factory);
// A new player, or null when none is registered.
std::unique_ptr<Autopilot> makeAutopilot();

}  // namespace app
