#pragma once
// The launch splash panel, the last child of the endless scene's canvas (the
// object carrying UIManager), kept in UIManager::splashScreen.
#include "engine/core/engine.h"

namespace content {

void buildSplash(eng::World& w, eng::GameObject& canvas);

}  // namespace content
