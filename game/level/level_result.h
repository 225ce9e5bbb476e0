#pragma once
// The level scene's result panel: the run's scores, a celebration on a failure
// that beat the best score, and the double-reward offer when a video is ready
// and the last endless run has not used its continue.
#include "game/run/enable_game_over.h"

namespace game {

void fillLevelResult(EnableGameOver& panel);

}  // namespace game
