#pragma once
// Fills in a result panel each time it is shown: best score, run score, coins, a
// celebration on a new best score, and whether the rewarded-video offer shows.
#include "engine/core/engine.h"

namespace game {

class EnableGameOver : public eng::Component {
 public:
  void onEnable() override;

  // The endless controller's continue flag as its last instance left it, for
  // the level scene, which has no controller of its own.
  static bool lastOneTimeContinue();
  static void rememberOneTimeContinue(bool used);

 private:
  void fillEndless();
  void fillLevel();
};

}  // namespace game
