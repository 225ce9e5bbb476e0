// The level progress kept in settings.db, seen from outside through the built
// game: another copy of the game that has played further while this one sat in
// an earlier level keeps its level and its carried score, and a carried score
// at the top of the range stays a score.
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/platform/settings_store.h"
#include "support/live_child.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

class LevelProgress : public testing::Test {
 protected:
  std::filesystem::path data() const { return dir_ / "data"; }
  std::unique_ptr<eng::SqliteSettingsStore> store() { return eng::SqliteSettingsStore::open(data()); }

  // The game on the level scene at the level the store holds.
  std::unique_ptr<test::LiveChild> enterLevels() {
    auto game = std::make_unique<test::LiveChild>(
        std::vector<std::string>{SKIVO_BIN, "--headless", "--seed", "5", "--ads", "none", "--offline", "--today",
                                 "24/12/2026", "--data-dir", data().string(), "--script", "-"},
        dir_ / "stderr");
    EXPECT_EQ(ask(*game, "wait 8\ntap levelModeBtn\nframes 2\ndump\n")["scene"], 1);
    return game;
  }
  static json ask(test::LiveChild& game, const std::string& script) {
    if (!game.send(script)) return json::object();
    auto line = game.readLine();
    return line ? json::parse(*line) : json::object();
  }
  // What another copy of the game stores after it has played on to level 4.
  void anotherCopyReachesLevelFour() {
    auto s = store();
    s->setInt("CurrentLevel", 4);
    s->setInt("PreviousScore", 862);
  }

  test::TempDir dir_{"skivo-levels-"};
};

TEST_F(LevelProgress, FinishingALevelBehindAnotherCopyKeepsItsLevelAndCarriedScore) {
  auto game = enterLevels();
  anotherCopyReachesLevelFour();
  ASSERT_EQ(ask(*game, "autopilot on\nframes 1\ndump\n")["level"], 1);
  bool finished = false;
  for (int i = 0; i < 600 && !finished; ++i)
    finished = ask(*game, "frames 10\nprobe levelCompleteScreen\n")["active"] == true;
  ASSERT_TRUE(finished) << "the built-in player finishes level 1";
  ask(*game, "autopilot off\ndump\n");
  game->closeInput();
  EXPECT_EQ(game->wait(), 0);
  auto s = store();
  EXPECT_EQ(s->getInt("CurrentLevel"), 4) << "the stored level never goes back";
  EXPECT_EQ(s->getInt("PreviousScore"), 862) << "the carried score stays with its level";
}

TEST_F(LevelProgress, ACrashBehindAnotherCopyLeavesItsCarriedScore) {
  auto game = enterLevels();
  anotherCopyReachesLevelFour();
  EXPECT_EQ(ask(*game, "tap lPlayBtn\nhold right\nwait 4\nrelease\nwait 1\nprobe lGameOverScreen\n")["active"], true);
  game->closeInput();
  EXPECT_EQ(game->wait(), 0);
  EXPECT_EQ(store()->getInt("PreviousScore"), 862);
  EXPECT_EQ(store()->getInt("CurrentLevel"), 4);
}

TEST_F(LevelProgress, ACarriedScoreAtTheTopOfTheRangeStaysThere) {
  store()->setInt("PreviousScore", INT_MAX);
  auto game = enterLevels();
  const json d = ask(*game, "tap lPlayBtn\nwait 2\ndump\n");
  EXPECT_EQ(d["score"], INT_MAX);
  EXPECT_EQ(d["highScore"], INT_MAX);
  game->closeInput();
  EXPECT_EQ(game->wait(), 0);
}

}  // namespace
