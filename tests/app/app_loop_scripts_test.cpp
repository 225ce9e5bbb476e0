// Whole loops of the game through the headless runner's command line, as a bug
// report would script them: a run from launch to crash to retry, and leaving
// the game from the home screen's exit dialog.
#include <gtest/gtest.h>

#include <algorithm>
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
    o.code = app::runApp({"--headless", "--data-dir", dir_.string(), "--seed", "1", "--ads", ads, "--script", "-"},
                         in, out, err);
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
  ASSERT_EQ(o.lines.size(), 11u);
  const json& driving = o.lines[0];
  EXPECT_FALSE(driving["car"]["isGameOver"].get<bool>()) << "the autopilot kept the car on the road";
  EXPECT_GT(driving["score"].get<int>(), 20);

  const json& crashed = o.lines[1];
  EXPECT_TRUE(crashed["car"]["isGameOver"].get<bool>());
  const int score = crashed["score"];
  EXPECT_GT(score, driving["score"].get<int>());
  EXPECT_EQ(crashed["highScore"], score) << "the first run sets the best score";
  EXPECT_EQ(o.lines[2]["active"], true) << "the game-over panel";
  EXPECT_EQ(o.lines[3]["active"], false) << "no video, no continue";
  EXPECT_EQ(o.lines[4]["active"], true);
  EXPECT_EQ(o.lines[4]["text"], std::to_string(score));
  EXPECT_EQ(o.lines[5]["interactable"], true);

  // The retry reloads the scene straight onto a ready run.
  const json& retried = o.lines[6];
  EXPECT_EQ(retried["scene"], 0);
  EXPECT_EQ(retried["score"], 0);
  EXPECT_EQ(retried["highScore"], score);
  EXPECT_TRUE(retried["car"]["isGameOver"].get<bool>()) << "waiting for the start control";
  EXPECT_EQ(retried["car"]["x"], 0.0);
  EXPECT_EQ(retried["car"]["y"], 0.0);
  EXPECT_FALSE(retried["tags"].contains("Border")) << "nothing of the crashed run is left";
  EXPECT_FALSE(retried["tags"].contains("Stone"));
  EXPECT_FALSE(retried["tags"].contains("Platform"));
  EXPECT_EQ(o.lines[7]["active"], false);
  EXPECT_EQ(o.lines[8]["active"], false) << "no home screen between the runs";
  EXPECT_EQ(o.lines[9]["active"], true);

  const json& again = o.lines[10];
  EXPECT_FALSE(again["car"]["isGameOver"].get<bool>());
  EXPECT_GT(again["score"].get<int>(), 0);
  EXPECT_LT(again["score"].get<int>(), score);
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
    {"TheLaunchInterstitial", "fill=1,latency=1,reward=5", "wait 8", {"adCloseBtn", "adInstallBtn"},
     "InterstitialAd"},
};

INSTANTIATE_TEST_SUITE_P(Table, HomeCovered, testing::ValuesIn(kHomeCovers),
                         [](const testing::TestParamInfo<HomeCover>& i) { return std::string(i.param.what); });

}  // namespace
