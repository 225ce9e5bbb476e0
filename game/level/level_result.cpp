/*
 * Fills the level's result panel through the widgets LevelMnager holds, and does nothing when
 * there is no level. The scores go in first, then the state of the score text decides on the
 * celebration.
 */
#include "game/level/level_result.h"

#include "game/ads/ads.h"
#include "game/core/shown.h"
#include "game/level/level_mnager.h"
#include "game/level/level_player_manager.h"

namespace game {

void fillLevelResult(EnableGameOver& panel) {
  auto* l = LevelMnager::inst.get();
  if (!l) return;
  EnableGameOver::fillScores(l->lgoHighScoreText.get(), l->lgoScoreText.get(), l->lScoreText.get(),
                             l->lgoCoinText.get());
  // A failure that beat the best score: the completed block is not on show.
  auto* goScore = l->lgoScoreText.get();
  if (goScore && !goScore->object().activeSelf() && !isShown(l->lCompleteMain)) {
    auto* car = LevelPlayerManager::inst.get();
    panel.celebrate(l->lgoHighScoreText.get(), l->lHighScorePartical, car ? &car->object() : nullptr);
  }
  // The video is asked for first, so loadRewardVideo runs at each fill even if the continue was
  // used.
  setShown(l->levelCompleteCoinDouble, ads::loadRewardVideo() && !EnableGameOver::oneTimeContinue());
}

}  // namespace game
