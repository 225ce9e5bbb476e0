// The real game on a data folder that does not take writes: a full disk, a
// read-only disk, another program holding the file, two copies at once.
// Progress shows, play goes on, the player is told each time saving stops, and
// nothing is lost or reported as saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/settings_store.h"
#include "support/child_process.h"
#include "support/harness.h"
#include "support/live_child.h"
#include "support/small_disk.h"

namespace {

using nlohmann::json;

class DiskFaults : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-disk-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Sends the whole script at once and returns when the game has ended, so the state of the disk
  // has to be set up beforehand. A test that changes the disk during play drives a LiveChild
  // instead.
  test::ChildResult run(const std::filesystem::path& data, const std::string& script, int seed = 4) {
    test::ChildRun child;
    child.args = {SKIVO_BIN,    "--headless",  "--seed",   std::to_string(seed),
                  "--data-dir", data.string(), "--script", "-"};
    child.stdinText = script;
    return test::runChild(child, dir_);
  }
  // Seeds the progress from the test's own process, so the folder must still be writable here. A
  // failed ASSERT leaves only this helper, not the test that called it.
  static void store(const std::filesystem::path& data, int coins, int best) {
    auto s = eng::SqliteSettingsStore::open(data);
    ASSERT_NE(s, nullptr);
    s->setInt("Coin", coins);
    s->setInt("highScore", best);
  }
  std::filesystem::path dir_;
};

TEST_F(DiskFaults, AShotThatCannotBeWrittenIsAnErrorOfItsLine) {
  test::SmallDisk disk(256 * 1024);
  SKIP_UNLESS_MOUNTED(disk);
  disk.fill();
  // The data folder lies outside the full disk, so the picture is the only write that meets it.
  auto r = run(dir_ / "data", "frames 2\nshot " + (disk / "home.png").string() + "\ndump\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("line 2: shot " + (disk / "home.png").string() + ": cannot write the PNG: No space left"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_FALSE(std::filesystem::exists(disk / "home.png"));
  EXPECT_FALSE(std::filesystem::exists(disk / "home.png.part"));
}

TEST_F(DiskFaults, AReadOnlyDataFolderShowsTheStoredProgressAndSaysOnceItCannotBeSaved) {
  test::SmallDisk disk(1 << 20);
  SKIP_UNLESS_MOUNTED(disk);
  store(disk.path(), 13, 591);
  ASSERT_TRUE(disk.remount(true));
  auto r = run(disk.path(),
               "frames 30\ndump\nprobe saveProblemStrip\nprobe saveProblemText\nwait 8\nautopilot on\n"
               "wait 240\ndump\nprobe saveProblemStrip\n");
  // Made writable again ahead of the ASSERTs, which could otherwise leave the test with the disk
  // still read-only.
  disk.remount(false);
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(json::parse(lines[0])["coins"], 13);
  EXPECT_EQ(json::parse(lines[0])["highScore"], 591);
  EXPECT_EQ(json::parse(lines[1])["active"], true);
  EXPECT_EQ(json::parse(lines[2])["text"], "Progress cannot be saved: the data folder is read-only");
  // Play goes on with the true values; the strip has gone again.
  EXPECT_GT(json::parse(lines[3])["coins"].get<int>(), 13);
  EXPECT_EQ(json::parse(lines[4])["active"], false);
  EXPECT_NE(r.err.find("cannot be saved"), std::string::npos) << r.err;
}

TEST_F(DiskFaults, ADiskThatFillsUpKeepsEveryCoinAndWritesThemBackWhenFreed) {
  test::SmallDisk disk(1 << 20);
  SKIP_UNLESS_MOUNTED(disk);
  store(disk.path(), 13, 0);
  disk.fill();
  test::LiveChild game({SKIVO_BIN, "--headless", "--seed", "6", "--data-dir", disk.path().string(), "--script", "-"},
                       dir_ / "stderr");
  ASSERT_TRUE(game.send("frames 30\nprobe saveProblemText\nwait 8\nautopilot on\nwait 300\ndump\n"));
  auto probe = game.readLine();
  ASSERT_TRUE(probe);
  EXPECT_EQ(json::parse(*probe)["text"], "Progress cannot be saved: the disk is full");
  auto full = game.readLine();
  ASSERT_TRUE(full);
  const int played = json::parse(*full)["coins"];
  EXPECT_GT(played, 13);

  disk.freeUp();
  ASSERT_TRUE(game.send("wait 2\ndump\n"));
  auto freed = game.readLine();
  ASSERT_TRUE(freed);
  const int coins = json::parse(*freed)["coins"];
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);
  EXPECT_EQ(eng::SqliteSettingsStore::open(disk.path())->getInt("Coin"), coins);
  const std::string err = test::slurp(dir_ / "stderr");
  EXPECT_NE(err.find("can be written again"), std::string::npos) << err;
}

// Another program takes settings.db and keeps it, lets it go, and takes it again:
// the strip comes up for each of the two stops in saving, not only the first.
TEST_F(DiskFaults, EachStopInSavingShowsTheStripAgain) {
  const auto data = dir_ / "data";
  store(data, 13, 0);
  test::LiveChild game({SKIVO_BIN, "--headless", "--seed", "6", "--data-dir", data.string(), "--script", "-"},
                       dir_ / "stderr");
  ASSERT_TRUE(game.send("wait 8\nautopilot on\nwait 5\n"));
  // Polls the strip a couple of frames at a time until it reads active (or not);
  // the store calls a held file a problem after a while of real time.
  auto stripBecomes = [&](bool active) {
    const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::LiveChild::kLongestMs);
    while (std::chrono::steady_clock::now() < patience) {
      if (!game.send("frames 2\nprobe saveProblemStrip\n")) return false;
      auto line = game.readLine();
      if (!line) return false;
      if (json::parse(*line)["active"] == active) return true;
    }
    return false;
  };
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &other), SQLITE_OK);
  for (int stop = 1; stop <= 2; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(stripBecomes(true));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(stripBecomes(false));
  }
  sqlite3_close(other);
  ASSERT_TRUE(game.send("dump\n"));
  auto last = game.readLine();
  ASSERT_TRUE(last);
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);
  EXPECT_EQ(eng::SqliteSettingsStore::open(data)->getInt("Coin"), json::parse(*last)["coins"].get<int>());
}

// Two copies of the game at once on one data folder: every coin either picked
// up is in the final balance. The best is set out of reach so that neither
// run's score writes touch it.
TEST_F(DiskFaults, TwoCopiesOnOneFolderLoseNoCoins) {
  const std::string script = "wait 8\nautopilot on\nwait 600\ndump\n";
  auto gained = [&](const std::filesystem::path& data, int seed) {
    store(data, 0, 999999999);
    auto r = run(data, script, seed);
    EXPECT_EQ(r.code, 0) << r.err;
    return eng::SqliteSettingsStore::open(data)->getInt("Coin");
  };
  // Each seed's gain is measured alone first. If the two gave 40 and 55, the shared folder must
  // end at 95; a copy that wrote back its own total over the other's would leave less.
  const int alone1 = gained(dir_ / "alone1", 11), alone2 = gained(dir_ / "alone2", 12);
  // With no coins picked up, the final comparison would hold as 0 == 0 and prove nothing.
  ASSERT_GT(alone1 + alone2, 0);

  const auto shared = dir_ / "shared";
  store(shared, 0, 999999999);
  std::vector<std::unique_ptr<test::LiveChild>> copies;
  for (int seed : {11, 12}) {
    copies.push_back(std::make_unique<test::LiveChild>(
        std::vector<std::string>{SKIVO_BIN, "--headless", "--seed", std::to_string(seed), "--data-dir", shared.string(),
                                 "--script", "-"},
        dir_ / ("stderr" + std::to_string(seed))));
  }
  // Both games get their script before either is waited for, so that their runs overlap; one loop
  // doing both would play them one after the other.
  for (auto& c : copies) ASSERT_TRUE(c->send(script));
  for (auto& c : copies) {
    c->closeInput();
    EXPECT_EQ(c->wait(), 0);
  }
  EXPECT_EQ(eng::SqliteSettingsStore::open(shared)->getInt("Coin"), alone1 + alone2);
}

}  // namespace
