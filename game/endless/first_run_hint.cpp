#include "game/endless/first_run_hint.h"

#include "engine/platform/settings.h"
#include "engine/ui/event_system.h"
#include "game/core/keys.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"

namespace game {

void FirstRunHint::onStart() { setShown(hint, false); }

void FirstRunHint::onUpdate() {
  if (learned_) return;
  auto* car = PlayerManager::inst.get();
  auto* ui = UIManager::inst.get();
  const bool running = car && !car->isGameOver && ui && !ui->isPause;
  // Asked as each stretch of driving begins: another copy of the game may have taught it meanwhile.
  if (running && !wasRunning_) learned_ = eng::Settings::get().getInt(keys::SteerHintShown, 0) == 1;
  wasRunning_ = running;
  if (learned_) {
    setShown(hint, false);
    return;
  }
  setShown(hint, running);
  if (!running) return;
  const auto& in = world().input;
  if (auto* keys = keysLabel.get()) {
    keys->text = in.keyboard ? (in.gamepadConnected ? keysAndPadText : keysText) : (in.gamepadConnected ? padText : "");
  }
  // Steering as the car reads it: a held half of the screen off the UI, or an arrow.
  const bool steers = (in.pointerHeld && !world().system<eng::ui::EventSystem>().pointerOverUi()) ||
                      in.held(eng::Key::Left) || in.held(eng::Key::Right);
  if (!steers) return;
  learned_ = true;
  eng::Settings::get().setInt(keys::SteerHintShown, 1);
  setShown(hint, false);
}

}  // namespace game
