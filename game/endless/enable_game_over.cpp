#include "game/endless/enable_game_over.h"

#include "engine/ui/text.h"
#include "engine/ui/world_point.h"
#include "game/ads/ads.h"
#include "game/core/global.h"
#include "game/core/scenes.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"
#include "game/level/level_mnager.h"
#include "game/level/level_player_manager.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace game {

namespace {
bool gLastOneTimeContinue = false;
}

bool EnableGameOver::lastOneTimeContinue() { return gLastOneTimeContinue; }
void EnableGameOver::rememberOneTimeContinue(bool used) { gLastOneTimeContinue = used; }

void EnableGameOver::onEnable() {
  if (world().activeSceneIndex() == scenes::kEndless) fillEndless();
  if (world().activeSceneIndex() == scenes::kLevel) fillLevel();
}

void EnableGameOver::fillEndless() {
  auto* u = UIManager::inst.get();
  if (!u) return;
  if (auto* t = u->goHighScoreText.get()) t->text = std::to_string(Global::highScore());
  if (auto* t = u->goScoreText.get())
    if (auto* s = u->scoreText.get()) t->text = s->text;
  if (auto* t = u->goCoinText.get()) t->text = std::to_string(Global::coin());
  auto* goScore = u->goScoreText.get();
  if (goScore && !goScore->object().activeSelf()) {
    if (auto* audio = AudioAndVibrateManager::inst.get()) audio->PlayHighScoreSound();
    if (auto* best = u->goHighScoreText.get()) {
      // Read through the UI: on the panel's first showing its labels have not run their
      // creation hooks yet, so their own world position is not the one on screen.
      eng::Vec3 at = eng::ui::worldPointOf(best->object());
      auto* car = PlayerManager::inst.get();
      world().instantiate(u->highScorePartical, {at.x, at.y, 0}, car ? car->object().rotation() : eng::Quat::identity(),
                          nullptr);
    }
  }
  // All three are evaluated in order; the video check also starts a load when none is ready.
  bool offer = ads::loadRewardVideo() && u->score >= u->continueMinScore && !u->oneTimeContinue;
  setShown(u->gameOverContinue, offer);
}

void EnableGameOver::fillLevel() {
  auto* l = LevelMnager::inst.get();
  if (!l) return;
  if (auto* t = l->lgoHighScoreText.get()) t->text = std::to_string(Global::highScore());
  if (auto* t = l->lgoScoreText.get())
    if (auto* s = l->lScoreText.get()) t->text = s->text;
  if (auto* t = l->lgoCoinText.get()) t->text = std::to_string(Global::coin());
  // A failure that beat the best score: the completed block is not on show.
  auto* goScore = l->lgoScoreText.get();
  if (goScore && !goScore->object().activeSelf() && !isShown(l->lCompleteMain)) {
    if (auto* audio = AudioAndVibrateManager::inst.get()) audio->PlayHighScoreSound();
    if (auto* best = l->lgoHighScoreText.get()) {
      eng::Vec3 at = eng::ui::worldPointOf(best->object());
      auto* car = LevelPlayerManager::inst.get();
      world().instantiate(l->lHighScorePartical, {at.x, at.y, 0},
                          car ? car->object().rotation() : eng::Quat::identity(), nullptr);
    }
  }
  // The level scene has no endless controller: the flag is the one its last instance left.
  auto* u = UIManager::inst.get();
  bool continued = u ? u->oneTimeContinue : lastOneTimeContinue();
  setShown(l->levelCompleteCoinDouble, ads::loadRewardVideo() && !continued);
}

}  // namespace game
