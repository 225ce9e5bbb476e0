/*
 * Adds a point per tick and switches the labels and the stored best once the score passes
 * bestToBeat_.
 */
#include "game/run/score_clock.h"

#include <string>

#include "game/core/global.h"
#include "game/core/saturating.h"

namespace game {

void ScoreClock::start() { bestToBeat_ = Global::highScore(); }

void ScoreClock::tick(int& score, const Labels& labels) {
  score = saturatingAdd(score, 1);
  if (labels.score) labels.score->text = std::to_string(score);
  // With a best of 120, the tick to 120 stops here; the tick to 121 goes on and stores 121.
  if (score <= bestToBeat_) return;
  bestToBeat_ = score;
  if (labels.score)
    if (auto* marker = labels.score->object().child(0); marker && !marker->activeSelf()) marker->setActive(true);
  if (labels.panelScore) labels.panelScore->object().setActive(false);
  if (labels.panelBest) labels.panelBest->object().setActive(true);
  Global::setHighScore(score);
}

}  // namespace game
