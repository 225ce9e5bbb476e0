#pragma once
// The first run's lesson: while a run goes on, the two halves of the screen
// light up with "hold to steer" until the player first steers; after that the
// game never shows it again (a flag in the settings store).
#include "engine/core/engine.h"

namespace game {

class FirstRunHint : public eng::Component {
 public:
  eng::Ref<eng::GameObject> hint;  // the lit halves and their caption; set by content/endless_ui.cpp

  void onStart() override;
  void onUpdate() override;

 private:
  bool learned_ = false;     // the player has steered once, in this run or an earlier one
  bool wasRunning_ = false;  // a run was going on last frame
};

}  // namespace game
