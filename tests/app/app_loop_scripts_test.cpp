// Whole loops of the game through the headless runner's command line, as a bug
// report would script them: a run from launch to crash to retry, and leaving
// the game from the home screen's exit dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/run.h"
#include "engine/core/log.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

struct Outcome {
  int code;
  std::vector<json> lines;  // one per dump or probe
  std::string err;
};

class AppLoop : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-loop-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Outcome run(const std::string& script, const std::string& ads = "none") {
    std::istringstream in(script);
    std::ostringstream out, err;
    Outcome o;
    o.code = app::runApp({"--headless", "--data-dir", dir_.string(), "--seed", "1", "--ads", ads, "--script", "-"}, in,
                         out, err);
    std::istringstream lines(out.str());
    // One JSON value per dump, probe or controls line.
    for (std::string l; std::getline(lines, l);) o.lines.push_back(json::parse(l));
    o.err = err.str();
    return o;
  }

  std::filesystem::path dir_;
};

TEST_F(AppLoop, ARunFromLaunchToACrashAndARetryThatStartsAFreshRun) {
  Outcome o = run(R"(# the launch splash covers the home screen for its first seven seconds
wait 7.5
tap homePlayBtn
dump
tap playBtn
autopilot on
wait 4
autopilot off
dump
# the car is steered into the left border
hold left
wait 4
release
wait 1
dump
probe gameOverPanel
probe gameOverContinue
probe goHighScoreText
probe retryBtn
tap retryBtn
frames 2
dump
probe gameOverPanel
probe HomeScreen
probe playBtn
tap playBtn
wait 2
dump
)");
  ASSERT_EQ(o.code, app::kExitOk) << o.err;
  ASSERT_EQ(o.lines.size(), 12u);
  const json& ready = o.lines[0];
  const json& driving = o.lines[1];
  EXPECT_FALSE(driving["car"]["isGameOver"].get<bool>()) << "the autopilot kept the car on the road";
  EXPECT_GT(driving["score"].get<int>(), 20);

  const json& crashed = o.lines[2];
  EXPECT_TRUE(crashed["car"]["isGameOver"].get<bool>());
  const int score = crashed["score"];
  EXPECT_GT(score, driving["score"].get<int>());
  EXPECT_EQ(crashed["highScore"], score) << "the first run sets the best score";
  EXPECT_EQ(o.lines[3]["active"], true) << "the game-over panel";
  EXPECT_EQ(o.lines[4]["active"], false) << "no video, no continue";
  EXPECT_EQ(o.lines[5]["active"], true);
  EXPECT_EQ(o.lines[5]["text"], std::to_string(score));
  EXPECT_EQ(o.lines[6]["interactable"], true);

  // The retry reloads the scene straight onto a ready run.
  const json& retried = o.lines[7];
  EXPECT_EQ(retried["scene"], 0);
  EXPECT_EQ(retried["score"], 0);
  EXPECT_EQ(retried["highScore"], score);
  EXPECT_TRUE(retried["car"]["isGameOver"].get<bool>()) << "waiting for the start control";
  EXPECT_EQ(retried["car"]["x"], 0.0);
  EXPECT_EQ(retried["car"]["y"], 0.0);
  // Nothing of the crashed run is left: only the walls of the start straight.
  EXPECT_EQ(retried["tags"]["Border"], ready["tags"]["Border"]);
  EXPECT_GT(ready["tags"]["Border"].get<int>(), 0) << "the start straight is walled";
  EXPECT_FALSE(retried["tags"].contains("Stone"));
  EXPECT_FALSE(retried["tags"].contains("Platform"));
  EXPECT_EQ(o.lines[8]["active"], false);
  EXPECT_EQ(o.lines[9]["active"], false) << "no home screen between the runs";
  EXPECT_EQ(o.lines[10]["active"], true);

  const json& again = o.lines[11];
  EXPECT_FALSE(again["car"]["isGameOver"].get<bool>());
  EXPECT_GT(again["score"].get<int>(), 0);
  EXPECT_LT(again["score"].get<int>(), score);
}

// Steering off the start straight in the first second meets its wall, as the
// rest of the road's edges are met: the run ends, and nothing piles up after.
TEST_F(AppLoop, SteeringOffTheStartStraightCrashesIntoItsWall) {
  for (const char* side : {"left", "right"}) {
    SCOPED_TRACE(side);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Outcome o = run(std::string("wait 8\ntap homePlayBtn\nwait 0.5\ntap playBtn\nhold ") + side +
                    "\nwait 0.6\nrelease\nwait 10\ndump\nprobe gameOverPanel\nwait 20\ndump\n");
    ASSERT_EQ(o.code, app::kExitOk) << o.err;
    ASSERT_EQ(o.lines.size(), 3u);
    const json& after = o.lines[0];
    EXPECT_TRUE(after["car"]["isGameOver"].get<bool>()) << "the car left the road and drove on";
    EXPECT_LT(std::fabs(after["car"]["x"].get<double>()), 1.7) << "it stopped at the start straight's edge";
    EXPECT_LT(after["score"].get<int>(), 20);
    EXPECT_EQ(after["highScore"], after["score"]);
    EXPECT_EQ(o.lines[1]["active"], true) << "the game-over panel";
    const json& later = o.lines[2];
    EXPECT_EQ(later["score"], after["score"]);
    EXPECT_EQ(later["objects"], after["objects"]) << "nothing piles up once the run is over";
  }
}

TEST_F(AppLoop, EscapeOnTheHomeScreenAsksAndTheAnswerDecides) {
  std::vector<std::string> log;
  eng::log::setSink([&log](eng::log::Level, const std::string& line) { log.push_back(line); });
  Outcome o = run(R"(wait 7.5
key tap escape
probe exitScreen
dump
tap exitNoBtn
probe exitScreen
probe HomeScreen
dump
key tap escape
probe exitScreen
tap exitYesBtn
# the game has quit: nothing below runs
dump
)");
  ASSERT_EQ(o.code, app::kExitOk) << o.err;
  ASSERT_EQ(o.lines.size(), 6u) << "the dump after \"yes\" ran";
  EXPECT_EQ(o.lines[0]["active"], true);
  EXPECT_EQ(o.lines[1]["timeScale"], 0.0) << "the dialog stops time";
  EXPECT_EQ(o.lines[1]["isPause"], true);
  EXPECT_EQ(o.lines[2]["active"], false) << "no: the dialog closes";
  EXPECT_EQ(o.lines[3]["active"], true) << "on the home screen";
  EXPECT_EQ(o.lines[4]["timeScale"], 1.0);
  EXPECT_EQ(o.lines[4]["isPause"], false);
  EXPECT_EQ(o.lines[4]["scene"], 0);
  EXPECT_EQ(o.lines[5]["active"], true) << "asked again";
  eng::log::setSink({});
  bool quit = false;
  for (auto& l : log) quit = quit || l.find("the game quit") != std::string::npos;
  EXPECT_TRUE(quit) << "yes: the game quits";
}

// What lies over the home screen takes the presses: a script can neither see
// nor press the buttons under it, and is told what covers them.
struct HomeCover {
  const char* what;
  const char* ads;
  const char* script;  // ends on the moment the home screen is covered
  std::vector<std::string> controls;
  const char* cover;
};

class HomeCovered : public AppLoop, public testing::WithParamInterface<HomeCover> {};

TEST_P(HomeCovered, ScriptsSeeOnlyTheCoverAndCannotPressThrough) {
  const HomeCover& c = GetParam();
  std::string script = std::string(c.script) + "\ncontrols\ntap homePlayBtn\ndump\n";
  const int tapLine = static_cast<int>(std::count(script.begin(), script.end(), '\n')) - 1;
  Outcome o = run(script, c.ads);
  EXPECT_EQ(o.code, app::kExitFailure);
  ASSERT_EQ(o.lines.size(), 1u) << "the dump after the refused tap ran";
  EXPECT_EQ(o.lines[0], json(c.controls));
  EXPECT_NE(o.err.find("line " + std::to_string(tapLine) + ": tap homePlayBtn: covered by " + c.cover),
            std::string::npos)
      << o.err;
}

void PrintTo(const HomeCover& c, std::ostream* os) { *os << c.what; }

const HomeCover kHomeCovers[] = {
    {"TheSplash", "none", "frames 3", {}, "splashScreen"},
    {"TheExitDialog", "none", "wait 7.5\nkey tap escape\nwait 0.5", {"exitNoBtn", "exitYesBtn"}, "exitScreen/Card"},
    {"TheLaunchInterstitial", "fill=1,latency=1,reward=5", "wait 8", {"adCloseBtn", "adInstallBtn"}, "InterstitialAd"},
};

INSTANTIATE_TEST_SUITE_P(Table, HomeCovered, testing::ValuesIn(kHomeCovers),
                         [](const testing::TestParamInfo<HomeCover>& i) { return std::string(i.param.what); });

}  // namespace
