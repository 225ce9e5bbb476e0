#pragma once
// The endless car: drives itself along its heading, turns while the player holds
// a half of the screen or an arrow key, crashes on borders, stones and road
// blocks, collects coins, and can be put back on the road once per run.
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"

namespace game {

class PlayerManager : public eng::Component {
 public:
  static eng::Ref<PlayerManager> inst;

  // Set by content/endless_world.cpp.
  float turnSpeed = 0;            // degrees per second of frame time
  float speed = 0;                // forward step factor, per frame times the fixed step
  double gameOverPanelDelay = 0;  // seconds from a crash to the game-over panel
  bool isGameOver = true;
  eng::Template playerExplosion;
  eng::Ref<eng::Animator> vibrateAnim;
  std::vector<eng::Gradient> carTrailColor;  // one per car index
  eng::Ref<eng::GameObject> carBlastPartical;
  eng::Template countDownText;

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  void onUpdate() override;
  void onTrigger(eng::Collider& other) override;

  void Continue();
  void RegenerteBlock();

  // Shows or hides children first..last of the car (children 1 and 2 carry its trails).
  void showChildren(size_t first, size_t last, bool shown);
  // Starts or stops the car's driving shake.
  void setVibration(bool on);

 private:
  void dress();
  void crash();
  eng::Routine GameOver();
  eng::Routine ContinueCountdown();
};

// The run stands still (game/run/halted.h): the car has crashed or the game is paused.
bool runHalted();

}  // namespace game
