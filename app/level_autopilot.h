#pragma once
// A built-in player for the level mode: it steers along the road pieces it can
// see and around the stones and road blocks on them, taps the play control of a
// waiting level, "next level" on the level-complete panel and retry on the
// game-over panel, and closes ads. It reads only what is on screen: the drawn
// road and kerbs, the obstacles in view, the visible controls. Its presses on
// the arrow keys are short, as a player's are, since a held key turns faster
// and faster.
#include "app/autopilot.h"

namespace app {

class LevelAutopilot : public Autopilot {
 public:
  void frame(eng::World& world, eng::Input& input) override;
  void stop(eng::Input& input) override;

  // The steering decision for one frame: -1 right, 0 straight, +1 left.
  static int steer(eng::World& world);

 private:
  void holdKeys(eng::Input& input, int direction);
  bool tapIfShown(eng::World& world, eng::Input& input, const char* control);
  int held_ = 0;
  int heldFrames_ = 0;
  bool releasePending_ = false;
  eng::Vec2 releaseAt_{};
  int cooldown_ = 0;
  unsigned long long resultSeenAt_ = 0;  // frame a result panel's button was first seen, 0 while none
};

// Plays whichever scene is active: the endless run or a level.
class GameAutopilot : public Autopilot {
 public:
  GameAutopilot();
  ~GameAutopilot() override;
  void frame(eng::World& world, eng::Input& input) override;
  void stop(eng::Input& input) override;

 private:
  std::unique_ptr<Autopilot> endless_, level_;
  int scene_ = -1;
};

}  // namespace app
