#pragma once
// A collected coin flies to the coin counter, fades and disappears.
#include "engine/core/engine.h"

namespace game {

class CoinHandler : public eng::Component {
 public:
  bool coinMoving = false;   // set by the car that collected it
  eng::Color c{1, 1, 1, 1};  // current tint, faded through its alpha

  void onUpdate() override;
  void onTrigger(eng::Collider& other) override;
  void FadeOut();
  void DestroyThis();
};

}  // namespace game
