#pragma once
// The score clock both modes run: one point a tick, shown on the run's score
// label. From the first point past the best score stored when play started,
// the label shows its new-best marker (its child 0), the result panel shows its
// best-score line instead of its score line, and each point is stored as the
// new best. The clock compares with the best it started from, raised by its
// own ticks, instead of reading the store each tick.
#include "engine/ui/text.h"

namespace game {

class ScoreClock {
 public:
  // The labels a tick writes; any may be absent.
  struct Labels {
    eng::ui::Text* score = nullptr;
    eng::ui::Text* panelScore = nullptr;  // hidden from the first new best on
    eng::ui::Text* panelBest = nullptr;   // shown from the first new best on
  };

  // At the start of play: the best to beat is the one stored now.
  void start();
  // One point more (a score at the top of the range stays there).
  void tick(int& score, const Labels& labels);

 private:
  int bestToBeat_ = 0;
};

}  // namespace game
