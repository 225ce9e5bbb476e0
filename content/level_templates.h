#pragma once
// Registers the level mode's object templates under their resource paths: the
// 21 road segments "Level/Prefab/NewRoad/Road1" .. "Road21", the exit detector
// "Level/Prefab/ExitDetact", the road-end piece "Level/Prefab/RoadEnd", the
// finish, the start platform and the level's effects.

namespace content {

inline constexpr char kLevelStartPlatform[] = "Level/Prefab/StartPlatform";
inline constexpr char kLevelFinish[] = "Level/Prefab/Finish";
inline constexpr char kLevelCompleteEffect[] = "Level/Prefab/LevelCompletePartical";

void registerLevelTemplates();

}  // namespace content
