// The whole game with the local network, driven by the headless runner's own
// script commands: the launch ad, the continue offer and its video, and a run
// without any ad network.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/ads/local_ad_network.h"
#include "game/core/global.h"
#include "game/endless/ui_manager.h"
#include "support/continue_offer_script.h"
#include "support/harness.h"

namespace {

// The tests share seed 3, so their runs differ only in ad settings and script.
test::Harness::Config withAds(app::AdsConfig ads) {
  test::Harness::Config c;
  c.ads = ads;
  c.seed = 3;
  return c;
}

// The runner's own --ads text, read as the command line reads it.
app::AdsConfig adsFlag(const std::string& text) {
  std::string why;
  auto config = app::parseAdsConfig(text, &why);
  EXPECT_TRUE(config) << why;
  // An ASSERT cannot be used in a function that returns a value, so a parse failure is recorded
  // and the default settings stand in.
  return config.value_or(app::AdsConfig{});
}

// The waits in the tests below are built around this latency: an ad requested at 1 s is filled at
// 1.5 s.
app::AdsConfig fast() { return adsFlag("fill=1,latency=0.5"); }

// Every line of the result must have succeeded; returns its output lines.
std::vector<nlohmann::json> runJson(test::Harness& h, const std::string& script) {
  auto r = h.run(script);
  EXPECT_TRUE(r.ok) << r.error;
  std::vector<nlohmann::json> out;
  // Only probe and dump print a line, so out[i] belongs to the i-th of those in the script; tap,
  // wait and frames do not shift the index.
  for (auto& line : r.lines()) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(ScriptedAds, TheLaunchInterstitialComesUpOverTheSplashAndCloses) {
  test::Harness h(withAds(fast()));
  // The two probes bracket the fill at 1.5 s: one at 1.4 s, the other at 1.6 s.
  auto out = runJson(h,
                     "wait 1.4\nprobe InterstitialAd\nwait 0.2\nprobe InterstitialAd\nprobe splashScreen\n"
                     "tap adCloseBtn\nframes 1\nprobe InterstitialAd");
  ASSERT_EQ(out.size(), 4u);
  EXPECT_FALSE(out[0]["exists"]) << "requested at 1 s, filled half a second later";
  EXPECT_TRUE(out[1]["active"]);
  EXPECT_FALSE(out[2]["active"]) << "the splash goes as the ad opens";
  EXPECT_FALSE(out[3]["active"]);
}

TEST(ScriptedAds, ACrashPastFiftyOffersTheContinueAndTheVideoContinuesTheRun) {
  test::Harness h(withAds(fast()));
  // The two shared script pieces print nothing, so out[0] is the first dump written here and
  // out[5] the last.
  std::string script = std::string(test::kLaunchAndFirstCrash) + test::kRunPastFifty +
                       "dump\nprobe gameOverContinue\ntap gameOverContinue\nframes 2\n"
                       "probe RewardedVideoAd/rewardCountdown\nprobe gameOverContinue\n"
                       "wait 5\nprobe RewardedVideoAd\nwait 3.5\ndump\n";
  auto out = runJson(h, script);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_GE(out[0]["score"].get<int>(), 50);
  EXPECT_TRUE(out[0]["car"]["isGameOver"]);
  EXPECT_TRUE(out[1]["active"]) << "a video was ready: the continue is offered";
  // Two frames after the tap, the countdown still shows its full five seconds.
  EXPECT_EQ(out[2]["text"], "Reward in 5");
  EXPECT_FALSE(out[3]["active"]) << "the offer goes as its video opens";
  EXPECT_FALSE(out[4]["exists"]) << "the video closed itself after paying";
  EXPECT_FALSE(out[5]["car"]["isGameOver"]) << "the run goes on";
  // A strictly higher score tells a continued run from a restarted one, which would have begun
  // again at 0.
  EXPECT_GT(out[5]["score"].get<int>(), out[0]["score"].get<int>());
}

TEST(ScriptedAds, ClosingTheVideoEarlyLeavesTheRunOver) {
  test::Harness h(withAds(fast()));
  // Closing after 2 s falls short of the 5 s countdown. The further 6 s run past the moment it
  // would have ended, so a reward still pending would show up in the dump.
  std::string script = std::string(test::kLaunchAndFirstCrash) + test::kRunPastFifty +
                       "tap gameOverContinue\nwait 2\ntap adCloseBtn\nwait 6\ndump\nprobe gameOverPanel\n";
  auto out = runJson(h, script);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0]["car"]["isGameOver"]);
  EXPECT_TRUE(out[1]["active"]);
}

TEST(ScriptedAds, WithoutAnAdNetworkThereIsNoOfferAndRetryStartsANewRunAtOnce) {
  test::Harness h(withAds(adsFlag("none")));
  // With no ad to hide it, the splash stays until its own end at 7 s, hence the 7.5 s wait before
  // the run starts.
  std::string script = "wait 7.5\n" + std::string(test::kRunPastFifty).substr(0) +
                       "probe gameOverContinue\ntap retryBtn\nframes 2\nprobe endlessGamePanel\nprobe HomeScreen\n"
                       "probe InterstitialAd\ndump\n";
  auto out = runJson(h, script);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_FALSE(out[0]["active"]);
  EXPECT_TRUE(out[1]["active"]) << "the new run waits on the endless panel";
  EXPECT_FALSE(out[2]["active"]);
  EXPECT_FALSE(out[3]["exists"]);
  EXPECT_EQ(out[4]["score"], 0);
}

TEST(ScriptedAds, ARewardedVideoCountsRealTimeWhileTheGameIsPaused) {
  test::Harness h(withAds(fast()));
  // Launch ad closed; the earn-coins path: a video requested, then watched for coins.
  runJson(h, "wait 2\ntap adCloseBtn\nwait 6");
  auto* ui = game::UIManager::inst.get();
  ASSERT_NE(ui, nullptr);
  // Taken before the first request, so the checks below hold whatever balance the store started
  // with.
  int coins = game::Global::coin();
  ui->BtnWithCallBack("ForCoin");  // none loaded yet: this starts the load
  // One second is longer than the 0.5 s latency, so the second press finds a loaded video and
  // shows it.
  runJson(h, "wait 1");
  ui->BtnWithCallBack("ForCoin");
  // Stops game time only; the 5 s wait in the script still moves the video's countdown.
  h.world().clock.timeScale = 0;
  auto out = runJson(h, "frames 2\nprobe RewardedVideoAd\nwait 5\nprobe RewardedVideoAd");
  EXPECT_TRUE(out[0]["active"]);
  EXPECT_FALSE(out[1]["exists"]) << "the countdown ran on real time";
  EXPECT_EQ(game::Global::coin(), coins + 1) << "paid: the count-up starts, then waits on game time";
  h.world().clock.timeScale = 1;
  runJson(h, "wait 1.5");
  // The reward is 50 coins: one was counted before game time stopped, and the other 49 follow
  // within 1.5 s of it running again.
  EXPECT_EQ(game::Global::coin(), coins + 50);
}

TEST(ScriptedAds, TheBannerComesTenSecondsAfterTheSplash) {
  test::Harness h(withAds(fast()));
  // The first probe falls a little after 11.4 s, before the fill at 12 s; the other 0.7 s carry
  // the second probe past it.
  auto out = runJson(h, "wait 2\ntap adCloseBtn\nwait 9.4\nprobe bannerView\nwait 0.7\nprobe bannerView");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[0]["exists"]);
  EXPECT_TRUE(out[1]["active"]) << "hidden at 1.5 s by the ad, requested at 11.5 s, filled at 12 s";
}

}  // namespace

namespace {

// The log lines a developer reads (info and above), while alive.
class DeveloperLog {
 public:
  DeveloperLog() {
    // The sink keeps a pointer to this object, so the object must stay in place until the
    // destructor removes the sink.
    eng::log::setSink([this](eng::log::Level level, const std::string& line) {
      if (level >= eng::log::Level::Info) lines.push_back(line);
      // Counted outside the level check, so failures logged below Info add to the count without
      // adding to lines.
      if (line.find("failed to load") != std::string::npos) ++failures;
    });
  }
  ~DeveloperLog() { eng::log::setSink({}); }
  std::vector<std::string> about(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::vector<std::string> lines;
  int failures = 0;  // requests that failed, whatever the level of their line
};

TEST(ScriptedAds, WithoutAnAdNetworkTheLogSaysSoOnceHoweverOftenAdsAreAskedFor) {
  // Declared before the harness, so it hears the harness start up and is destroyed after it.
  DeveloperLog log;
  test::Harness h(withAds(adsFlag("none")));
  // Three crashes, each asking for a video, each retry asking for an
  // interstitial, and the banner requested after the splash.
  std::string script = "wait 7.5\n" + std::string(test::kRunPastFifty) + "tap retryBtn\nframes 2\n";
  // Two more crashes on top of the one in kRunPastFifty make three. Each pass drives for 2 s on
  // autopilot, then holds left until the car crashes.
  for (int i = 0; i < 2; ++i)
    script +=
        "tap playBtn\nautopilot on\nwait 2\nautopilot off\nhold left\nwait 4\n"
        "release\nwait 1\ntap retryBtn\nframes 2\n";
  // The splash hides at 7 s and asks for the banner 10 s later, so this wait takes the script well
  // past that request.
  script += "wait 10\nprobe gameOverContinue\n";
  auto out = runJson(h, script);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(out[0]["active"]) << "still no offer";
  EXPECT_GE(log.failures, 7) << "three videos, three interstitials and the banner were asked for";
  auto ads = log.about("ads:");
  // The failures counted above must stay below Info; one of them at Info under this prefix would
  // make a second entry here.
  ASSERT_EQ(ads.size(), 1u) << testing::PrintToString(ads);
  EXPECT_NE(ads[0].find("off"), std::string::npos) << ads[0];
}

TEST(ScriptedAds, AnAdNetworkThatCannotFillStillLogsEachFailure) {
  DeveloperLog log;
  test::Harness h(withAds(adsFlag("fill=0,latency=0.5")));
  runJson(h, "wait 8\n");
  // The splash's single request at 1 s fails at 1.5 s; a retry within the 8 s would add a second
  // line.
  EXPECT_EQ(log.about("ads: interstitial failed to load: No fill").size(), 1u);
  EXPECT_TRUE(log.about("ads: off").empty());
}

}  // namespace
