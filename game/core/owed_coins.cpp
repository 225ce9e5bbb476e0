/*
 * Tracks reward coins between being granted and reaching the balance. Granting raises the owed
 * amount, countOne and payAll move it into the balance, and takeBackIn and forfeit lower it
 * without paying. Changes read and write the amount inside one settings transaction, except for
 * grant's fallback when the store is busy. Labels are refreshed only after a transaction that
 * raised the balance.
 */
#include "game/core/owed_coins.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "game/core/coin_labels.h"
#include "game/core/keys.h"
#include "game/core/saturating.h"

namespace game {
namespace {

// Clamped before any arithmetic: with -5 stored, granting 10 leaves 10 owed, not 5.
int owedIn(const eng::SettingsTransaction& tx) { return std::max(0, tx.getInt(keys::OwedCoins, 0)); }

}  // namespace

int OwedCoins::owed() { return std::max(0, eng::Settings::get().getInt(keys::OwedCoins, 0)); }

void OwedCoins::grantIn(eng::SettingsTransaction& tx, int coins) {
  if (coins > 0) tx.setInt(keys::OwedCoins, saturatingAdd(owedIn(tx), coins));
}

bool OwedCoins::takeBackIn(eng::SettingsTransaction& tx, int coins) {
  const int owed = owedIn(tx);
  // All or nothing: with 30 owed, asking for 50 returns false, letting the caller decline its
  // whole step.
  if (coins < 0 || owed < coins) return false;
  tx.setInt(keys::OwedCoins, owed - coins);
  return true;
}

void OwedCoins::grant(int coins) {
  if (coins <= 0) return;
  auto& store = eng::Settings::get();
  const auto outcome = store.transact([&](eng::SettingsTransaction& tx) {
    grantIn(tx, coins);
    return true;
  });
  // A reward is never dropped: a busy store keeps it in memory and writes it later.
  if (outcome == eng::StepOutcome::NotDone) store.addInt(keys::OwedCoins, coins);
}

void OwedCoins::forfeit(int coins) {
  if (coins <= 0) return;
  eng::Settings::get().transact([&](eng::SettingsTransaction& tx) {
    const int owed = owedIn(tx);
    if (owed == 0) return false;
    // Takes what there is: with 30 owed, forfeiting 50 leaves 0.
    tx.setInt(keys::OwedCoins, owed - std::min(owed, coins));
    return true;
  });
}

OwedCoins::Step OwedCoins::countOne() {
  const auto outcome = eng::Settings::get().transact([](eng::SettingsTransaction& tx) {
    const int owed = owedIn(tx);
    if (owed == 0) return false;
    tx.setInt(keys::OwedCoins, owed - 1);
    tx.addInt(keys::Coin, 1);
    return true;
  });
  switch (outcome) {
    case eng::StepOutcome::Done:
      CoinLabels::refresh();
      return Step::Moved;
    case eng::StepOutcome::Declined:
      return Step::NoneOwed;
    case eng::StepOutcome::NotDone:
      break;
  }
  return Step::StoreBusy;
}

bool OwedCoins::payAll() {
  int paid = 0;
  const auto outcome = eng::Settings::get().transact([&](eng::SettingsTransaction& tx) {
    paid = owedIn(tx);
    // Declines only when the key is absent; a stored 0 or -5 goes on to be deleted, with nothing
    // paid.
    if (paid == 0 && !tx.hasKey(keys::OwedCoins)) return false;
    // Also clears a negative or odd stored amount, which owes nothing.
    if (paid > 0) tx.addInt(keys::Coin, paid);
    tx.deleteKey(keys::OwedCoins);
    return true;
  });
  // A declined step still returns true below: nothing was owed, so the caller need not retry.
  if (outcome == eng::StepOutcome::NotDone) return false;
  if (outcome == eng::StepOutcome::Done && paid > 0) {
    eng::log::info("coins: ", paid, " reward coins from the last run were not counted in; paying them now");
    CoinLabels::refresh();
  }
  return true;
}

}  // namespace game
