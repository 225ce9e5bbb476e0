#pragma once
// The endless scene (index 0): the home screen, the endless run and the screens
// opened from the home screen.
#include "engine/core/engine.h"

namespace content {

struct EndlessWorld {
  eng::GameObject* car = nullptr;
  eng::GameObject* camera = nullptr;
};

EndlessWorld buildEndlessWorld(eng::World& w);
// The canvas with UIManager and every panel of the scene.
void buildEndlessUi(eng::World& w, const EndlessWorld& world);
void buildEndlessScene(eng::World& w);

}  // namespace content
