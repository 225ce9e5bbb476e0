#include "game/endless/endless_result.h"

#include "game/ads/ads.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"

namespace game {

void fillEndlessResult(EnableGameOver& panel) {
  auto* u = UIManager::inst.get();
  if (!u) return;
  EnableGameOver::fillScores(u->goHighScoreText.get(), u->goScoreText.get(), u->scoreText.get(), u->goCoinText.get());
  auto* goScore = u->goScoreText.get();
  if (goScore && !goScore->object().activeSelf()) {
    auto* car = PlayerManager::inst.get();
    panel.celebrate(u->goHighScoreText.get(), u->highScorePartical, car ? &car->object() : nullptr);
  }
  // All three are evaluated in order; the video check also starts a load when none is ready.
  bool offer = ads::loadRewardVideo() && u->score >= u->continueMinScore && !u->oneTimeContinue;
  setShown(u->gameOverContinue, offer);
}

}  // namespace game
