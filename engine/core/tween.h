#pragma once
// Move, rotate and scale an object toward a target over a duration (game time,
// exponential ease-out). One tween of each kind per object: a new request
// replaces a running one unless it asks for the same target and duration.
#include <vector>

#include <cmath>
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Tweens {
 public:
  enum class Kind { Move, Rotate, Scale };

  void move(GameObject& o, Vec3 worldTarget, double duration);
  void rotate(GameObject& o, Vec3 worldEulerTarget, double duration);
  void scale(GameObject& o, Vec3 localTarget, double duration);
  // Stops every running tween where it stands.
  void stopAll() { tweens_.clear(); }
  size_t running() const { return tweens_.size(); }
  bool isRunning(const GameObject& o, Kind kind) const;

  void advance(double dt);  // the frame's game time step
  static float easeOutExpo(float t) { return t >= 1 ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }

 private:
  struct Tween {
    Ref<GameObject> target;
    const GameObject* key;
    Kind kind;
    Vec3 fromV, toV;
    Quat fromQ, toQ;
    Vec3 requested;  // what was asked for, compared to drop identical requests
    double duration, elapsed = 0;
  };
  void start(GameObject& o, Kind kind, Vec3 requested, double duration);
  std::vector<Tween> tweens_;
};

}  // namespace eng
