/*
 * Holds the shared reactions to a crash and to a collected coin; sounds are skipped when no audio
 * manager exists.
 */
#include "game/run/car_contacts.h"

#include "engine/platform/device.h"
#include "game/core/global.h"
#include "game/core/tags.h"
#include "game/run/coin_handler.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace game {

bool crashesTheCar(const std::string& tag) {
  return tag == tags::Border || tag == tags::Stone || tag == tags::Platform;
}

eng::GameObject* crashEffects(eng::GameObject& car, const eng::Template& blast) {
  if (Global::vibrateOn()) eng::Device::get().vibrate();
  eng::GameObject* made = car.world().instantiate(blast, car.position(), eng::Quat::identity(), nullptr);
  if (auto* audio = AudioAndVibrateManager::inst.get()) audio->PlayGameOverSound();
  return made;
}

void pickUpCoin(eng::GameObject& coin) {
  if (auto* audio = AudioAndVibrateManager::inst.get()) audio->PlayCoinSound();
  Global::addCoins(1);
  // The coin is already counted in the balance; this flag only lets CoinHandler::onUpdate start
  // moving it, so the flight has no effect on the count.
  if (auto* h = coin.get<CoinHandler>()) h->coinMoving = true;
}

}  // namespace game
