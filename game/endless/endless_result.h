#pragma once
// The endless scene's game-over panel: the run's scores, a celebration on a new
// best, and the continue offer for a run past the continue score that has not
// used its one continue, when a video is ready.
#include "game/run/enable_game_over.h"

namespace game {

void fillEndlessResult(EnableGameOver& panel);

}  // namespace game
