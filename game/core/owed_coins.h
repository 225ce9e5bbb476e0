#pragma once
// Reward coins that are granted at once but counted into the balance one by one
// (the count-up a player watches): the part not yet counted is kept in the
// store, so a quit or a kill during the count-up loses none of it, and the
// next launch pays what is left.
//
// Copies of the game on one data folder share what is owed: each coin moves
// from owed to the balance exactly once, in one store step that first checks a
// coin is still owed, whichever copy counts it or pays it at its launch. A
// stored negative amount (no run of the game writes one) reads as nothing owed.
#include "engine/platform/settings_transaction.h"

namespace game {

class OwedCoins {
 public:
  // What one count-up step did.
  enum class Step {
    Moved,      // one coin went from owed to the balance
    NoneOwed,   // nothing is owed (another copy paid it at its launch): the count-up is over
    StoreBusy,  // the store did not take the step now: try again on a later step
  };

  // Coins granted and not yet counted in ("skivo.coinsToCount", default 0; never below 0).
  static int owed();
  // A reward of coins (> 0), to be counted in by countOne().
  static void grant(int coins);
  // The same inside a step that does more with it (a day claimed with its prize).
  static void grantIn(eng::SettingsTransaction& tx, int coins);
  // Takes back exactly coins inside tx; false, changing nothing, when less is owed.
  static bool takeBackIn(eng::SettingsTransaction& tx, int coins);
  // Takes back up to coins of what is owed (a count-up the player gave up),
  // never more than is owed; gives up silently when the store is busy.
  static void forfeit(int coins);
  // Moves one owed coin into the balance and refreshes the coin labels.
  static Step countOne();
  // At launch: what an earlier run granted and did not count in joins the
  // balance now, and is no longer owed, in one step. False when the store did
  // not take the step now (the caller tries again a little later).
  static bool payAll();
};

}  // namespace game
