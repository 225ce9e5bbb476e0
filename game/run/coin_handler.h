#pragma once
// A collected coin flies to the coin counter, fades and disappears.
#include <functional>
#include <map>

#include "engine/core/engine.h"

namespace game {

class CoinHandler : public eng::Component {
 public:
  bool coinMoving = false;   // set by the car that collected it
  eng::Color c{1, 1, 1, 1};  // current tint, faded through its alpha
  // The flight, set by content/endless_templates.cpp: it closes flightRate of the
  // distance to the counter per second, starts fading after fadeDelay seconds,
  // losing fadeStep of opacity every fadeEvery seconds, and is gone after life.
  float flightRate = 0;
  double fadeDelay = 0, fadeEvery = 0, life = 0;
  float fadeStep = 0;

  // The coin counter a collected coin flies to, by scene index: each scene's
  // manager fills in its own while it lives.
  using Counter = std::function<eng::GameObject*()>;
  static std::map<int, Counter>& counters();

  void onUpdate() override;
  void onTrigger(eng::Collider& other) override;
  void FadeOut();
  void DestroyThis();
};

}  // namespace game
