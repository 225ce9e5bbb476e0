#pragma once
// A built-in player for the level mode: it steers along the road pieces it can
// see and around the stones and road blocks on them, taps the play control of a
// waiting level, "next level" on the level-complete panel and retry on the
// game-over panel, and closes ads. It reads only what is on screen: the drawn
// road and kerbs, the obstacles in view, the visible controls. Its presses on
// the arrow keys are short, as a player's are, since a held key turns faster
// and faster.
#include <cstdint>
#include <vector>

#include "app/autopilot.h"
#include "app/autopilot_hands.h"
#include "app/obstacle_passing.h"
#include "engine/core/ref.h"

namespace app {

class LevelAutopilot : public Autopilot {
 public:
  LevelAutopilot();
  void frame(eng::World& world, eng::Input& input) override;
  void stop(eng::Input& input) override;

  // The steering decision for one frame: -1 right, 0 straight, +1 left.
  int steer(eng::World& world);

  // One row of a drawn piece of road: its middle and how far the free asphalt
  // reaches either side of it.
  struct Row {
    eng::Vec3 centre;
    float leftFree, rightFree;
  };
  // A stone or road block, with half the width it is drawn.
  struct Obstacle {
    eng::Ref<eng::GameObject> object;
    float halfWidth;
  };

 private:
  // A piece stays where it was laid, so what is on it is read once.
  struct Piece {
    eng::Ref<eng::GameObject> root;
    eng::GameObject* raw = nullptr;  // the same root, while the world's roots stay as they were
    eng::Vec3 position, scale;
    uint64_t stamp = 0;  // the root's placeStamp when position and scale were read
    std::vector<Row> rows;
    std::vector<Obstacle> obstacles;  // stones and road blocks on it
    bool shown = false;               // its rows are in rows_
  };
  // Brings the pieces up to date with what is laid; their rows, oldest first.
  const std::vector<Row>& visibleRoad(eng::World& world);
  // rows_ made again from the pieces shown now, when that set changed.
  const std::vector<Row>& shownRows();
  bool shownChanged_ = false;           // pieces_ was read again: rows_ is made afresh
  std::vector<Piece> pieces_;           // one per root object, in creation order
  uint64_t rootsVersion_ = UINT64_MAX;  // the world's rootsVersion() when pieces_ was brought up to date
  std::vector<Row> rows_;

  ObstaclePassing passing_;

  // Holds the key for `direction`, letting go now and then on a long press.
  void holdKeys(eng::Input& input, int direction);
  AutopilotHands hands_;
  int heldFrames_ = 0;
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
