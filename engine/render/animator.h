#pragma once
// Boolean animation parameters with procedural clips. A clip bound to a parameter
// runs every frame (game time) while the parameter is true, posing a target
// object (the animator's own object or one of its descendants) relative to the
// pose it had when the clip began; when the parameter turns false, or the
// animator is disabled or hidden, the target goes back to that pose.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

struct Pose {
  Vec3 position;  // local
  Quat rotation;  // local
  Vec3 scale{1, 1, 1};
  static Pose of(const GameObject& o) { return {o.localPosition(), o.localRotation(), o.localScale()}; }
  void applyTo(GameObject& o) const {
    o.setLocalPosition(position);
    o.setLocalRotation(rotation);
    o.setLocalScale(scale);
  }
};

class Animator : public Component {
 public:
  // Poses target for time t (seconds since the clip began); rest is its pose then.
  using Clip = std::function<void(GameObject& target, const Pose& rest, float t)>;

  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  // Binds a clip to a parameter; target null means the animator's own object.
  void addClip(const std::string& parameter, Clip clip, GameObject* target = nullptr);
  // Seconds the parameter's clip has run (0 when it is not running).
  float clipTime(const std::string& parameter) const;

  void onUpdate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Binding {
    std::string parameter;
    Clip clip;
    Ref<GameObject> target;  // used unless onSelf
    bool onSelf = true;
    bool running = false;
    float time = 0;
    Pose rest;
  };
  GameObject* targetOf(Binding& b);
  void begin(Binding& b);
  void end(Binding& b);
  std::map<std::string, bool> params_;
  std::vector<Binding> bindings_;
};

}  // namespace eng
