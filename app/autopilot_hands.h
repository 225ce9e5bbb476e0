#pragma once
// The built-in players' hands: the arrow key they hold, the control they press
// and let go of on the next frame, and how often they glance at the controls.
#include "engine/core/input.h"
#include "engine/core/world.h"

namespace app {

class AutopilotHands {
 public:
  // Holds the arrow key for `direction` (+1 left, -1 right, 0 neither), letting go of the other.
  void hold(eng::Input& input, int direction);
  int held() const { return held_; }

  // Presses the centre of the active control so named, to let go on the next frame.
  // False when no such control is shown.
  bool tapIfShown(eng::World& world, eng::Input& input, const char* control);
  // Lets go of last frame's press; true when there was one, which spends this frame.
  bool releasePress(eng::Input& input);
  // Whether to look at the controls this frame: a player glances now and then, not
  // every frame, and gives the screen a moment to change after a press.
  bool timeToLook();

  // Lets go of everything held.
  void letGo(eng::Input& input);

 private:
  int held_ = 0;
  bool releasePending_ = false;
  eng::Vec2 releaseAt_{};
  int cooldown_ = 0;
};

}  // namespace app
