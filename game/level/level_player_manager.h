#pragma once
// The level scene's car: drives itself along its heading, turns with a rate
// that grows while the player holds a half of the screen or an arrow key,
// crashes on borders, stones and road blocks, collects coins, asks for the next
// road segment at each exit detector and glides through the finish.
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/animator.h"

namespace game {

class LevelPlayerManager : public eng::Component {
 public:
  static eng::Ref<LevelPlayerManager> inst;

  float turnSpeed = 0;  // degrees per second of frame time; reset to pressTurnSpeed on every press
  float speed = 0;      // forward step factor, per frame times the fixed step
  bool isGameOver = true;
  bool isLevelComplete = false;
  eng::Template playerExplosion;
  eng::Template bgPartical;  // created under child 0 when the car first runs
  eng::Ref<eng::Animator> carVibrateAnim;
  std::vector<eng::Gradient> carTrailColor;  // one per car index
  bool isRotateRight = false, isRotateLeft = false;

  // Set by the layout (content/level_world.cpp): the rate a press starts from,
  // how much it grows per frame (times the fixed step) and where touch growth stops.
  float pressTurnSpeed = 0;
  float turnGrowth = 0;
  float touchTurnLimit = 0;
  // Also set by the layout: the glide past the finish line (world units, and
  // seconds for it and for straightening up), and the seconds from a crash to
  // the game-over panel, from the finish to the level-complete panel, and from
  // that panel to the attempt's end.
  float finishGlide = 0;
  double finishGlideTime = 0;
  double finishTurnTime = 0;
  double gameOverPanelDelay = 0;
  double completePanelDelay = 0;
  double completeSettleDelay = 0;

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onTrigger(eng::Collider& other) override;
  void onDestroy() override;

  // Shows or hides children 1 and 2, the trails.
  void showTrails(bool shown);
  void setVibration(bool on);

 private:
  void dress();
  void steer();
  void crash();
  void collect(eng::GameObject& coin);
  void finish(eng::GameObject& line);
  eng::Routine GameOver();
  eng::Routine LevelCompleteRoutine();
};

// The level attempt stands still (game/run/halted.h): the car has crashed or
// finished, or play is paused.
bool levelHalted();

}  // namespace game
