/*
 * Moves coins from the owed count to the balance by passing both opposite changes in one call, so
 * neither is written without the other.
 */
#include "game/core/owed_coins.h"

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "game/core/coin_labels.h"
#include "game/core/keys.h"

namespace game {

int OwedCoins::owed() { return eng::Settings::get().getInt(keys::OwedCoins, 0); }

void OwedCoins::grant(int coins) { eng::Settings::get().addInt(keys::OwedCoins, coins); }

void OwedCoins::countOne() {
  const eng::IntChange step[] = {{keys::Coin, 1}, {keys::OwedCoins, -1}};
  eng::Settings::get().addInts(step);
  CoinLabels::refresh();
}

void OwedCoins::payAll() {
  const int left = owed();
  // Only zero stops here. An owed count of -3 goes on, takes 3 from the balance and returns to 0.
  if (left == 0) return;
  eng::log::info("coins: ", left, " reward coins from the last run were not counted in; paying them now");
  const eng::IntChange pay[] = {{keys::Coin, left}, {keys::OwedCoins, -left}};
  eng::Settings::get().addInts(pay);
  CoinLabels::refresh();
}

}  // namespace game
