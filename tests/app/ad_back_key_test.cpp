// End to end: the back key while a full-screen ad is up, through the built
// `skivo` binary. The key belongs to the ad: it closes the ad and reaches
// nothing behind it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/harness.h"

namespace {

class AdBackKey : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-ad-back-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the script headless with quick ads; every output line is a JSON object.
  std::vector<nlohmann::json> run(const std::string& script) {
    test::ChildRun child;
    child.args = {SKIVO_BIN,  "--headless", "--data-dir", (dir_ / "data").string(),
                  "--seed",   "3",          "--ads",      "fill=1,latency=0.5",
                  "--script", "-"};
    child.stdinText = script;
    child.dropEnv = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="};
    auto r = test::runChild(child, dir_);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<nlohmann::json> out;
    for (auto& line : r.lines()) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  std::filesystem::path dir_;
};

TEST_F(AdBackKey, DuringTheLaunchInterstitialItClosesTheAdAndOpensNoExitDialog) {
  // The interstitial is asked for at 1 s and comes up half a second later.
  auto out = run(
      "wait 1.6\nprobe InterstitialAd\nkey tap escape\nprobe InterstitialAd\nprobe exitScreen\ndump\n"
      "wait 1\ndump\nprobe homePlayBtn\n");
  ASSERT_EQ(out.size(), 6u);
  EXPECT_TRUE(out[0]["active"]);
  EXPECT_FALSE(out[1]["exists"]) << "the key closed the ad";
  EXPECT_FALSE(out[2]["active"]) << "no exit dialog behind it";
  EXPECT_EQ(out[3]["timeScale"], 1);
  EXPECT_FALSE(out[3]["isPause"]);
  EXPECT_NEAR(out[4]["time"].get<double>() - out[3]["time"].get<double>(), 1.0, 1e-6) << "time goes on";
  EXPECT_TRUE(out[5]["active"]) << "the home screen is there to play";
}

// From launch: the launch ad closed, a first run crashes (which has a video
// loaded for the next crash), and a second run crashes past 50 points, so that
// the continue offer shows.
constexpr char kToTheContinueOffer[] = R"(
wait 2
tap adCloseBtn
wait 5.5
tap homePlayBtn
tap playBtn
autopilot on
wait 2
autopilot off
hold left
wait 4
release
wait 1
tap goHomeBtn
wait 1
tap homePlayBtn
tap playBtn
autopilot on
wait 7
autopilot off
hold left
wait 4
release
wait 1
)";

TEST_F(AdBackKey, DuringAContinueVideoItClosesTheVideoWhichPaysNothingAndLeavesTheRunAsItWas) {
  std::string script =
      std::string(kToTheContinueOffer) +
      "dump\ntap gameOverContinue\nframes 2\nprobe RewardedVideoAd\n"
      "key tap escape\nprobe RewardedVideoAd\nprobe gameOverPanel\nprobe HomeScreen\n"
      // Long past the video's five seconds: whatever it would have paid has come.
      "wait 6\ndump\nprobe gameOverPanel\nprobe HomeScreen\nprobe endlessGamePanel\nprobe exitScreen\n";
  auto out = run(script);
  ASSERT_EQ(out.size(), 10u);
  auto& crashed = out[0];
  ASSERT_TRUE(crashed["car"]["isGameOver"]);
  ASSERT_GE(crashed["score"].get<int>(), 50);
  EXPECT_TRUE(out[1]["active"]) << "the video is up";
  EXPECT_FALSE(out[2]["exists"]) << "the key closed it";
  EXPECT_TRUE(out[3]["active"]) << "the run's game-over panel is still there: no reload behind the video";
  EXPECT_FALSE(out[4]["active"]);
  auto& after = out[5];
  EXPECT_EQ(after["scene"], 0);
  EXPECT_TRUE(after["car"]["isGameOver"]) << "closed early: the run is not continued";
  EXPECT_EQ(after["score"], crashed["score"]);
  EXPECT_EQ(after["highScore"], crashed["highScore"]);
  EXPECT_EQ(after["coins"], crashed["coins"]);
  EXPECT_TRUE(out[6]["active"]) << "still the game-over panel";
  EXPECT_FALSE(out[7]["active"]);
  EXPECT_FALSE(out[8]["active"]) << "no run controls";
  EXPECT_FALSE(out[9]["active"]);
}

}  // namespace
