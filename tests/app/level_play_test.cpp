// The level mode end to end: the built `skivo` binary, headless, from a fresh
// install with a seed, reaches the level scene from the home screen's LEVELS
// button and is played by the built-in player or by hand through scripts.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/level_values.h"
#include "engine/platform/settings_store.h"
#include "support/headless_game.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Whether this build runs under AddressSanitizer (and so the game it starts).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

class LevelPlay : public test::HeadlessGameTest {
 protected:
  LevelPlay() : HeadlessGameTest(SKIVO_BIN, "skivo-level-") {}

  // Runs the game on a script from a fresh data directory; one JSON line per dump or probe.
  std::vector<json> play(const std::string& script) {
    return HeadlessGameTest::play(script, {"--seed", "5", "--ads", "none", "--today", "24/12/2026", "--offline"});
  }

  static constexpr const char* kToLevels = "wait 8\ntap levelModeBtn\nframes 2\n";
};

// Every half second: the state, and whether the level-complete panel is up.
TEST_F(LevelPlay, TheAutopilotCompletesLevelsOneTwoAndThreeInARow) {
  std::ostringstream script;
  script << kToLevels << "dump\nautopilot on\n";
  for (int i = 0; i < 240; ++i) script << "wait 0.5\ndump\nprobe levelCompleteScreen\nprobe lGameOverScreen\n";
  auto lines = play(script.str());
  ASSERT_EQ(lines.size(), 1u + 3 * 240);
  EXPECT_EQ(lines[0]["scene"], 1) << "LEVELS opens the level scene";
  EXPECT_EQ(lines[0]["level"], 1) << "a fresh install starts at level 1";
  EXPECT_EQ(lines[0]["progress"], 0);

  int level = 1;
  bool panelSeen = false;
  std::vector<int> completed;
  double lastProgress = 0, progressMax = 0;
  for (size_t i = 1; i + 2 < lines.size(); i += 3) {
    const json& d = lines[i];
    const json& panel = lines[i + 1];
    ASSERT_EQ(d["scene"], 1);
    ASSERT_FALSE(lines[i + 2]["active"]) << "crashed in level " << level << " at " << d["time"];
    if (d["progressMax"] == 0) continue;  // a level scene just loaded, before its first frame
    int now = d["level"];
    if (now == level) {
      panelSeen = panelSeen || panel["active"] == true;
      lastProgress = d["progress"];
      progressMax = d["progressMax"];
      continue;
    }
    ASSERT_EQ(now, level + 1) << "the next level follows the last one";
    EXPECT_TRUE(panelSeen) << "level " << level << " ended on the level-complete panel";
    EXPECT_EQ(lastProgress, progressMax) << "the bar was full at the finish of level " << level;
    EXPECT_GT(progressMax, 0);
    EXPECT_GT(d["score"].get<int>(), 0) << "the score carries into level " << now;
    completed.push_back(level);
    level = now;
    panelSeen = false;
  }
  ASSERT_GE(completed.size(), 3u) << "reached level " << level;
  EXPECT_EQ(completed[0], 1);
  EXPECT_EQ(completed[2], 3);
}

// The bar counts the planned pieces only; it must not read full while road is
// still ahead. The car crosses the line kCompletePanelDelay before the panel.
// Later levels lay more and harder pieces: the stored level is set beforehand.
TEST_F(LevelPlay, TheProgressBarFillsAsTheCarReachesTheFinishLine) {
  for (const int level : {1, 4, 9}) {
    SCOPED_TRACE("level " + std::to_string(level));
    fs::remove_all(dir_ / "data");
    eng::SqliteSettingsStore::open(dir_ / "data")->setInt("CurrentLevel", level);
    const int samples = 175 * (level + 4);  // steps of 3 frames: the level and its panel, with room
    std::ostringstream script;
    script << kToLevels << "autopilot on\n";
    for (int i = 0; i < samples; ++i) script << "frames 3\ndump\nprobe levelCompleteScreen\n";
    auto lines = play(script.str());
    ASSERT_EQ(lines.size(), 2u * samples);
    std::optional<double> full, panel;
    double lastProgress = 0;
    for (size_t i = 0; i + 1 < lines.size() && !panel; i += 2) {
      const json& d = lines[i];
      ASSERT_EQ(d["level"], level);
      const double progress = d["progress"], max = d["progressMax"];
      EXPECT_GE(progress, lastProgress) << "the bar never goes back, at " << d["time"];
      lastProgress = progress;
      if (!full && max > 0 && progress >= max) full = d["time"].get<double>();
      if (lines[i + 1]["active"] == true) panel = d["time"].get<double>();
    }
    ASSERT_TRUE(panel) << "the level was not completed";
    ASSERT_TRUE(full);
    const double line = *panel - content::level_values::kCompletePanelDelay;
    EXPECT_LE(*full, line + 0.06) << "the bar is full by the line";
    EXPECT_GE(*full, line - 0.5) << "the bar read full " << line - *full << " s before the line";
  }
}

TEST_F(LevelPlay, ACrashedLevelShowsTheGameOverPanelAndRetryReplaysItFromZero) {
  // The built-in player finishes level 1 and starts level 2; then a hand holds
  // the right half until the car meets the kerb.
  std::string script = std::string(kToLevels) +
                       "autopilot on\nwait 32\nautopilot off\ndump\n"
                       "hold right\nwait 2\nrelease\nwait 1\n"
                       "dump\nprobe lGameOverScreen\nprobe levelCompleteScreen\n"
                       "tap levelRetryBtn\nframes 3\ndump\nprobe lPlayBtn\n";
  auto lines = play(script);
  ASSERT_EQ(lines.size(), 6u);
  const json& before = lines[0];
  ASSERT_EQ(before["level"], 2) << "level 1 was completed";
  ASSERT_GT(before["score"].get<int>(), 100) << "with a score carried in";
  const json& crashed = lines[1];
  EXPECT_TRUE(crashed["car"]["isGameOver"]);
  EXPECT_EQ(crashed["level"], 2);
  EXPECT_EQ(lines[2]["active"], true) << "the level's game-over panel";
  EXPECT_EQ(lines[3]["active"], false);
  const json& retried = lines[4];
  EXPECT_EQ(retried["scene"], 1);
  EXPECT_EQ(retried["level"], 2) << "the same level again";
  EXPECT_EQ(retried["score"], 0) << "the carried score is lost with the crash";
  EXPECT_EQ(retried["progress"], 0);
  EXPECT_TRUE(retried["car"]["isGameOver"]) << "waiting for play";
  EXPECT_EQ(lines[5]["active"], true);
}

// Level 48 of this seed, reached after some 388,000 frames of play, has a stone
// on the very line the car holds: the player must pass it on one side rather
// than swap sides each frame and drive into it.
TEST_F(LevelPlay, TheAutopilotPassesAStoneOnTheLineItHoldsInLevelFortyEight) {
  if (kSanitized) GTEST_SKIP() << "400,000 frames take minutes under the sanitizers; the release build plays them";
  constexpr int kSamples = 170;  // every 100 frames from just before level 48 until past its end
  std::ostringstream script;
  script << kToLevels << "autopilot on\nframes 388000\n";
  for (int i = 0; i < kSamples; ++i) script << "frames 100\ndump\n";
  auto lines = play(script.str());
  ASSERT_EQ(lines.size(), size_t(kSamples));
  ASSERT_EQ(lines.front()["level"], 48) << "the built-in player is in level 48 by then";
  int lastScore = 0;
  bool finished = false;
  for (const json& d : lines) {
    if (d["level"] != 48) {
      EXPECT_EQ(d["level"], 49) << "at frame " << d["frame"];
      EXPECT_GT(d["score"].get<int>(), lines.front()["score"].get<int>()) << "level 49 carries the score on";
      finished = true;
      break;
    }
    ASSERT_GE(d["score"].get<int>(), lastScore)
        << "the car crashed in level 48 by frame " << d["frame"] << " at " << d["car"].dump();
    lastScore = d["score"];
  }
  EXPECT_TRUE(finished) << "level 48 was not finished by frame " << lines.back()["frame"];
}

// The back key's question looks the same in both scenes: the card under its
// EXIT ribbon, not a bare card with an empty band at its top.
TEST_F(LevelPlay, TheExitQuestionCarriesTheRibbonOfTheHomeScreensOne) {
  auto out = play(
      "wait 8\nkey tap escape\nframes 1\nprobe exitScreen/Title\ntap exitNoBtn\nframes 1\n"
      "tap levelModeBtn\nframes 2\nkey tap escape\nframes 1\nprobe lExitScreen/Title\n"
      "probe lExitScreen/Question\n");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0]["text"], "EXIT");
  EXPECT_TRUE(out[1]["active"]) << "the level scene's exit card has a ribbon title";
  EXPECT_EQ(out[1]["text"], out[0]["text"]);
  EXPECT_EQ(out[2]["text"], "Leave the level?");
}

}  // namespace
