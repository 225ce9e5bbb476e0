#pragma once
// Triggers that trail below the view and remove what the run has passed, and two
// self-destroying timers.
#include "engine/core/engine.h"

namespace game {

// Removes border points it touches.
class DownBorderHandler : public eng::Component {
 public:
  void onTrigger(eng::Collider& other) override;
};

// Removes coins and stones it touches.
class DownBorderHandler2 : public eng::Component {
 public:
  void onTrigger(eng::Collider& other) override;
};

// Destroys its object destroyTime seconds after it first runs.
class DestroyMe : public eng::Component {
 public:
  float destroyTime = 1;
  void onStart() override;
  void Destroy();
};

// Destroys its object 4 s after it first runs.
class DisableThis : public eng::Component {
 public:
  void onStart() override;

 private:
  eng::Routine life();
};

}  // namespace game
