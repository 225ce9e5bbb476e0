#pragma once
// The first run's lesson: while a run goes on, the two halves of the screen
// light up with "hold to steer" until the player first steers; after that the
// game never shows it again (a flag in the settings store). Where the player
// has keys, or a gamepad, it names them too.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace game {

class FirstRunHint : public eng::Component {
 public:
  eng::Ref<eng::GameObject> hint;     // the lit halves and their caption; set by content/endless_ui.cpp
  eng::Ref<eng::ui::Text> keysLabel;  // under the caption: the keys and the stick that steer too
  std::string keysText;               // what it says with keys; set by content/endless_ui.cpp
  std::string keysAndPadText;         // ... with keys and a gamepad plugged in
  std::string padText;                // ... with a gamepad but no keys

  void onStart() override;
  void onUpdate() override;

 private:
  bool learned_ = false;     // the player has steered once, in this run or an earlier one
  bool wasRunning_ = false;  // a run was going on last frame
};

}  // namespace game
