#pragma once
// Keeps the camera above the car without turning with it.
#include "engine/core/engine.h"

namespace content {

class CameraFollow : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Vec3 offset{0, 0, -10};

  void onStart() override { follow(); }
  void onUpdate() override { follow(); }

 private:
  void follow() {
    if (auto* t = target.get()) object().setPosition(t->position() + offset);
  }
};

}  // namespace content
