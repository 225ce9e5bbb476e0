#pragma once
// Reward coins that are granted at once but counted into the balance one by one
// (the count-up a player watches): the part not yet counted is kept in the
// store, so a quit or a kill during the count-up loses none of it, and the
// next launch pays what is left.
namespace game {

class OwedCoins {
 public:
  // Coins granted and not yet counted in ("skivo.coinsToCount", default 0).
  static int owed();
  // A reward of coins, to be counted in by countOne().
  static void grant(int coins);
  // Moves one owed coin into the balance, as one step in the store, and
  // refreshes the coin labels.
  static void countOne();
  // At launch: what an earlier run granted and did not count in joins the
  // balance now. Also settles a count a second copy of the game paid meanwhile.
  static void payAll();
};

}  // namespace game
