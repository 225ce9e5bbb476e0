// The level progress kept in settings.db, seen from outside through the built
// game: another copy of the game that has played further while this one sat in
// an earlier level keeps its level and its carried score, and a carried score
// at the top of the range stays a score.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/platform/settings_store.h"
#include "support/live_child.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

class LevelProgress : public testing::Test {
 protected:
  std::filesystem::path data() const { return dir_ / run_ / "data"; }
  std::unique_ptr<eng::SqliteSettingsStore> store() { return eng::SqliteSettingsStore::open(data()); }

  // The game on the level scene at the level the store holds.
  std::unique_ptr<test::LiveChild> enterLevels() {
    std::filesystem::create_directories(dir_ / run_);
    auto game = std::make_unique<test::LiveChild>(
        std::vector<std::string>{SKIVO_BIN, "--headless", "--seed", "5", "--ads", "none", "--offline", "--today",
                                 "24/12/2026", "--data-dir", data().string(), "--script", "-"},
        dir_ / run_ / "stderr");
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

  // Plays level 1 to its end, the built-in player at the wheel; nearTheEnd
  // runs once, a few points before it.
  static bool finishLevel(test::LiveChild& game, const std::function<void()>& nearTheEnd = {}) {
    ask(game, "autopilot on\nframes 1\ndump\n");
    bool finished = false, near = false;
    for (int i = 0; i < 1000 && !finished; ++i) {
      const json d = ask(game, "frames 10\ndump\nprobe levelCompleteScreen\n");
      auto line = game.readLine();
      finished = line && json::parse(*line)["active"] == true;
      if (!near && d.contains("progress") && d["progress"].get<double>() >= d["progressMax"].get<double>() - 10) {
        near = true;
        if (nearTheEnd) nearTheEnd();
      }
    }
    ask(game, "autopilot off\ndump\n");
    return finished;
  }

  test::TempDir dir_{"skivo-levels-"};
  std::string run_ = "run";  // the folder of one launch's data and log
};

TEST_F(LevelProgress, FinishingALevelBehindAnotherCopyKeepsItsLevelAndCarriedScore) {
  auto game = enterLevels();
  anotherCopyReachesLevelFour();
  ASSERT_EQ(ask(*game, "dump\n")["level"], 1);
  ASSERT_TRUE(finishLevel(*game)) << "the built-in player finishes level 1";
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

// Another copy holds the file from before this copy's level ends until after
// it has left the level, and stores its own level 4 meanwhile: this copy's
// progress, kept in memory all that time, is stored by the same rules once
// the file is free, and so leaves the other copy's level and carried score.
TEST_F(LevelProgress, ProgressKeptWhileAnotherCopyHoldsTheFileKeepsItsRulesWhenSaved) {
  for (bool finish : {true, false}) {
    SCOPED_TRACE(finish ? "a finished level" : "a crash");
    run_ = finish ? "finish" : "crash";
    auto game = enterLevels();
    // Held from a little before the level ends: each write waits for a file
    // held, so no longer than the test needs.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data() / "settings.db").c_str(), &other), SQLITE_OK);
    auto hold = [&] {
      EXPECT_EQ(sqlite3_exec(other,
                             "BEGIN IMMEDIATE;"
                             "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES('CurrentLevel', 4, NULL);"
                             "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES('PreviousScore', 862, "
                             "NULL);",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
    };
    if (finish) {
      ASSERT_TRUE(finishLevel(*game, hold)) << "the built-in player finishes level 1";
    } else {
      hold();
      EXPECT_EQ(ask(*game, "tap lPlayBtn\nhold right\nwait 4\nrelease\nwait 1\nprobe lGameOverScreen\n")["active"],
                true);
    }
    EXPECT_EQ(ask(*game, "tap levelHomeBtn\nframes 2\ndump\n")["scene"], 0);
    EXPECT_NE(test::readFile(dir_ / run_ / "stderr").find("the level progress is kept to be saved later"),
              std::string::npos)
        << "the level was left with its progress kept in memory";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    game->closeInput();
    EXPECT_EQ(game->wait(), 0);
    auto s = store();
    EXPECT_EQ(s->getInt("CurrentLevel"), 4);
    EXPECT_EQ(s->getInt("PreviousScore"), 862);
  }
}

}  // namespace
