// Reward coins owed and counted in: each coin moves once, a count-up stops when
// nothing is owed any more, and no stored amount takes the balance down or past
// its ends.
#include "game/core/owed_coins.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/settings.h"
#include "game/core/global.h"
#include "game/core/keys.h"

namespace {

using game::Global;
using game::OwedCoins;

class Owed : public ::testing::Test {
 protected:
  void SetUp() override { eng::Settings::openInMemory(); }
  void TearDown() override { eng::Settings::close(); }
  eng::SettingsStore& store() { return eng::Settings::get(); }
};

TEST_F(Owed, ACountUpMovesOnlyWhatIsOwed) {
  Global::setCoin(10);
  OwedCoins::grant(2);
  EXPECT_EQ(OwedCoins::countOne(), OwedCoins::Step::Moved);
  EXPECT_EQ(OwedCoins::countOne(), OwedCoins::Step::Moved);
  EXPECT_EQ(OwedCoins::countOne(), OwedCoins::Step::NoneOwed);
  EXPECT_EQ(Global::coin(), 12);
  EXPECT_EQ(OwedCoins::owed(), 0);
  // Paid by another copy's launch meanwhile: the count-up finds nothing left.
  OwedCoins::grant(5);
  EXPECT_TRUE(OwedCoins::payAll());
  EXPECT_EQ(OwedCoins::countOne(), OwedCoins::Step::NoneOwed);
  EXPECT_EQ(Global::coin(), 17);
}

TEST_F(Owed, StoredAmountsAtTheEndsOfTheRangeNeitherTakeNorOverflow) {
  struct Case {
    int stored, coins, grant, coinsAfterLaunch;
  };
  for (const Case& c :
       {Case{-20, 230, 0, 230}, Case{INT_MIN, 500, 0, 500}, Case{INT_MIN, 500, 7, 507}, Case{INT_MAX, 100, 0, INT_MAX},
        Case{INT_MAX, 0, 5, INT_MAX}, Case{50, INT_MAX - 10, 0, INT_MAX}}) {
    SCOPED_TRACE(std::to_string(c.stored) + " owed, " + std::to_string(c.grant) + " granted");
    store().setInt(game::keys::OwedCoins, c.stored);
    Global::setCoin(c.coins);
    EXPECT_GE(OwedCoins::owed(), 0);
    OwedCoins::grant(c.grant);
    EXPECT_TRUE(OwedCoins::payAll());
    EXPECT_EQ(Global::coin(), c.coinsAfterLaunch);
    EXPECT_EQ(OwedCoins::owed(), 0);
  }
}

TEST_F(Owed, GivingUpTakesBackNoMoreThanIsOwed) {
  OwedCoins::grant(30);
  OwedCoins::forfeit(10);
  EXPECT_EQ(OwedCoins::owed(), 20);
  OwedCoins::forfeit(500);
  EXPECT_EQ(OwedCoins::owed(), 0);
  EXPECT_EQ(Global::coin(), 0);
}

}  // namespace
