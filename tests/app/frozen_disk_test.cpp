// The real game on a data disk that freezes under it (every write to the disk
// waits, as on a disk gone quiet) and thaws a few seconds later: play goes on
// through the freeze with every change on screen, and once the disk answers
// every change is in the store.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/settings_store.h"
#include "support/freezable_disk.h"
#include "support/live_child.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

#define SKIP_UNLESS_FREEZABLE(disk) \
  if (!(disk).mounted()) GTEST_SKIP() << (disk).whyNot()

class FrozenDisk : public testing::Test {
 protected:
  std::filesystem::path data() const { return disk_ / "data"; }
  std::unique_ptr<test::LiveChild> start() {
    return std::make_unique<test::LiveChild>(
        std::vector<std::string>{SKIVO_BIN, "--headless", "--seed", "4", "--ads", "none", "--offline", "--data-dir",
                                 data().string(), "--script", "-"},
        dir_ / "stderr");  // off the disk that freezes
  }
  static json ask(test::LiveChild& game, const std::string& script) {
    if (!game.send(script)) return json::object();
    auto line = game.readLine();
    return line ? json::parse(*line) : json::object();
  }
  void waitForTheThaw() {
    while (disk_.frozen()) std::this_thread::sleep_for(20ms);
  }

  test::TempDir dir_{"skivo-frozen-"};
  test::FreezableDisk disk_;
};

TEST_F(FrozenDisk, EndlessPlayGoesOnThroughTheFreezeAndEveryCoinIsSavedAfter) {
  SKIP_UNLESS_FREEZABLE(disk_);
  auto game = start();
  const json before = ask(*game, "wait 8\nautopilot on\nwait 20\ndump\n");
  ASSERT_TRUE(before.contains("coins"));
  ASSERT_TRUE(disk_.freezeFor(3000ms)) << "the disk cannot be frozen";
  // Frames while the disk is frozen; a reply counts only if it came before the thaw.
  json lastWhileFrozen = before;
  for (bool frozen = true; frozen;) {
    const json d = ask(*game, "frames 10\ndump\n");
    ASSERT_TRUE(d.contains("coins"));
    frozen = disk_.frozen();
    if (frozen) lastWhileFrozen = d;
  }
  EXPECT_GE(lastWhileFrozen["coins"].get<int>(), before["coins"].get<int>() + 3)
      << "coins picked up while the disk was frozen held their frames until it thawed";

  const json last = ask(*game, "frames 10\ndump\n");
  game->closeInput();
  ASSERT_EQ(game->wait(), 0);
  auto s = eng::SqliteSettingsStore::open(data());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin"), last["coins"].get<int>());
  EXPECT_EQ(s->getInt("highScore"), last["highScore"].get<int>());
}

TEST_F(FrozenDisk, APurchaseWhileTheDiskIsFrozenShowsAtOnceAndIsSavedWhenItThaws) {
  SKIP_UNLESS_FREEZABLE(disk_);
  {
    auto s = eng::SqliteSettingsStore::open(data());
    ASSERT_NE(s, nullptr);
    s->setInt("Coin", 5000);
  }
  auto game = start();
  ASSERT_EQ(ask(*game, "wait 8\ntap storeBtn\nframes 30\ndump\n")["coins"], 5000);
  ASSERT_TRUE(disk_.freezeFor(3000ms)) << "the disk cannot be frozen";
  const json bought = ask(*game, "tap 1/buyButton\nframes 2\ndump\n");
  const bool answeredWhileFrozen = disk_.frozen();
  const json select = ask(*game, "probe 1/selectBtn\n");
  EXPECT_TRUE(answeredWhileFrozen) << "the purchase held its frame until the disk thawed";
  const int paid = 5000 - bought["coins"].get<int>();
  EXPECT_GT(paid, 0);
  EXPECT_EQ(select["active"], true) << "the car shows as owned";

  waitForTheThaw();
  game->closeInput();
  ASSERT_EQ(game->wait(), 0);
  auto s = eng::SqliteSettingsStore::open(data());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin"), 5000 - paid);
  EXPECT_EQ(s->getString("MasterBuyItem"), "01");
}

}  // namespace
