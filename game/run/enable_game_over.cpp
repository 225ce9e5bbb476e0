/*
 * Runs the active scene's fill each time the result panel is enabled, and offers the fills common
 * steps for scores and celebration. It also answers whether the one-time continue was used, from a
 * live source or from the remembered value.
 */
#include "game/run/enable_game_over.h"

#include "engine/ui/world_point.h"
#include "game/core/global.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace game {

namespace {
// Kept outside any component, so the value outlasts the controller that reported it.
bool gLastOneTimeContinue = false;
}

std::function<std::optional<bool>()> EnableGameOver::liveOneTimeContinue;

bool EnableGameOver::lastOneTimeContinue() { return gLastOneTimeContinue; }
void EnableGameOver::rememberOneTimeContinue(bool used) { gLastOneTimeContinue = used; }

bool EnableGameOver::oneTimeContinue() {
  // Two things can be absent: the function itself, or its answer when it returns nullopt. Either
  // way the remembered value is used; a live false is still an answer and wins over a remembered
  // true.
  if (liveOneTimeContinue)
    if (const auto live = liveOneTimeContinue()) return *live;
  return lastOneTimeContinue();
}

std::map<int, EnableGameOver::Fill>& EnableGameOver::fills() {
  static std::map<int, Fill> byScene;
  return byScene;
}

void EnableGameOver::setFill(int sceneIndex, Fill fill) { fills()[sceneIndex] = fill; }

void EnableGameOver::onEnable() {
  const auto it = fills().find(world().activeSceneIndex());
  if (it != fills().end() && it->second) it->second(*this);
}

void EnableGameOver::fillScores(eng::ui::Text* best, eng::ui::Text* score, const eng::ui::Text* runScore,
                                eng::ui::Text* coins) {
  if (best) best->text = std::to_string(Global::highScore());
  // Copies the label's text, so the panel shows exactly what the run showed.
  if (score && runScore) score->text = runScore->text;
  if (coins) coins->text = std::to_string(Global::coin());
}

void EnableGameOver::celebrate(eng::ui::Text* best, const eng::Template& burst, const eng::GameObject* car) {
  if (auto* audio = AudioAndVibrateManager::inst.get()) audio->PlayHighScoreSound();
  if (!best) return;
  // Read through the UI: on the panel's first showing its labels have not run their
  // creation hooks yet, so their own world position is not the one on screen.
  eng::Vec3 at = eng::ui::worldPointOf(best->object());
  world().instantiate(burst, {at.x, at.y, 0}, car ? car->rotation() : eng::Quat::identity(), nullptr);
}

}  // namespace game
