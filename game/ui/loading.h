#pragma once
// A busy indicator: spins the picture it is on, a fixed amount on every GUI
// pass of the engine.
#include "engine/core/engine.h"

namespace game {

class Loading : public eng::Component {
 public:
  static constexpr float kSpin = -220;  // degrees per GUI pass, times the fixed step

  void onGui() override;
};

}  // namespace game
