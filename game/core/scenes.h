#pragma once
// The game's scenes by index, as content registers them: the endless run with
// its home screen, and the level mode.
namespace game::scenes {

inline constexpr int kEndless = 0;
inline constexpr int kLevel = 1;

}  // namespace game::scenes
