// End to end: the back key while a full-screen ad is up, through the built
// `skivo` binary. The key belongs to the ad: it closes the ad and reaches
// nothing behind it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/continue_offer_script.h"
#include "support/headless_game.h"

namespace {

class AdBackKey : public test::HeadlessGameTest {
 protected:
  AdBackKey() : HeadlessGameTest(SKIVO_BIN, "skivo-ad-back-") {}

  // Runs the script headless with quick ads.
  std::vector<nlohmann::json> run(const std::string& script) {
    return play(script, {"--seed", "3", "--ads", "fill=1,latency=0.5"});
  }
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

TEST_F(AdBackKey, DuringAContinueVideoItClosesTheVideoWhichPaysNothingAndLeavesTheRunAsItWas) {
  std::string script =
      std::string(test::kLaunchAndFirstCrash) + test::kRunPastFifty +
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
