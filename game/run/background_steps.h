#pragma once
// The background of a run steps through a palette as the score rises: the first
// step when the score reaches bgChangeScore, each later one bgChangeStep points
// after the one before and only once the background has arrived at the colour
// it was moving to; after the sixth colour the first comes again. Each frame
// the camera's background moves a fixed step's share of the way. Both modes'
// managers keep one, filled in by content/, and step it while their run goes on.
#include <vector>

#include "engine/core/engine.h"

namespace game {

struct BackgroundSteps {
  std::vector<eng::Color> bgColor;  // entries 0 to 5 are used
  int bgChangeScore = 0;            // the score of the next step; content/ sets the first
  int bgChangeStep = 0;             // points from one step to the next
  int colorNo = 0;                  // the palette entry the background is on or moving to
  bool colorChanged = false;        // a step is under way and the colour not yet reached

  // One frame of the background in world's main camera, at this score.
  void stepBackground(eng::World& world, int score);
};

}  // namespace game
