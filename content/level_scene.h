#pragma once
// The level scene "Level" (index 1): the car on its start platform, the camera,
// the level manager on the scene's canvas with the in-play screen, the two
// result panels and the exit dialog.
#include "engine/core/engine.h"
#include "game/core/scenes.h"

namespace content {

inline constexpr int kLevelSceneIndex = game::scenes::kLevel;
inline constexpr char kLevelSceneName[] = "Level";

// The car and the camera that follows it.
eng::GameObject& buildLevelWorld(eng::World& w);
// The canvas with LevelMnager and every panel of the scene.
void buildLevelUi(eng::World& w);
void buildLevelScene(eng::World& w);

}  // namespace content
