// The desktop's local ad network on a clock of the test's own: latency, fill,
// the rewarded countdown, and events reported from the network's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/ads/ads_event_pump.h"
#include "engine/platform/ads/local_ad_network.h"

namespace {

using namespace eng::ads;
using Log = std::vector<std::string>;

// The defaults give a network that answers every request and pays after five seconds, so a test
// passes just the values it is about.
LocalAdConfig cfg(double latency, double fill = 1, double reward = 5, bool enabled = true, uint64_t seed = 1) {
  LocalAdConfig c;
  c.latency = latency;
  c.fill = fill;
  c.reward = reward;
  c.enabled = enabled;
  c.seed = seed;
  return c;
}

// Records what the network asks the screen to show.
class RecordingPresenter : public AdPresenter {
 public:
  std::vector<std::string> calls;
  // Keeps the ad last handed over together with its callbacks, so a test can press close or click
  // through as a player would; it is empty whenever no ad is up.
  std::optional<FullScreenAd> shown;
  void showFullScreen(const FullScreenAd& ad) override {
    calls.push_back(ad.kind == FullScreenAd::Kind::RewardedVideo ? "show video" : "show interstitial");
    shown = ad;
  }
  void hideFullScreen() override {
    calls.push_back("hide");
    shown.reset();
  }
  // The callback is dropped, as these tests look just at when the banner goes on and off.
  void showBanner(std::function<void()>) override { calls.push_back("banner on"); }
  void hideBanner() override { calls.push_back("banner off"); }
};

// The test holds the clock and the frames: time stands still until at() moves it, and answers
// arrive in the log through the dispatch that at() runs.
class LocalNetwork : public testing::Test {
 protected:
  void make(LocalAdConfig config) {
    now = 0;
    // The clock reads the fixture's own field through this, so later changes to now reach the
    // network, although the config itself is passed by value.
    config.clock = [this] { return now; };
    presenter = std::make_shared<RecordingPresenter>();
    network = std::make_unique<LocalAdNetwork>(config, presenter);
  }
  // One frame's step 1 at time t.
  void at(double t) {
    // The time has to move before the dispatch, because the dispatch decides what is due by
    // reading this clock.
    now = t;
    network->dispatchEvents();
  }
  // Records every event of the shared video and of an interstitial into `log`.
  void listen(RewardBasedVideoAd& v) {
    // Entries carry no ad name, so a test that has two ads up listens to just one of them to keep
    // the log unambiguous.
    v.onAdLoaded.subscribe([this] { log.push_back("loaded"); });
    v.onAdFailedToLoad.subscribe([this](const std::string& why) { log.push_back("failed: " + why); });
    v.onAdOpening.subscribe([this] { log.push_back("opening"); });
    v.onAdStarted.subscribe([this] { log.push_back("started"); });
    v.onAdRewarded.subscribe([this](const Reward&) { log.push_back("rewarded"); });
    v.onAdClosed.subscribe([this] { log.push_back("closed"); });
    v.onAdLeavingApplication.subscribe([this] { log.push_back("left"); });
  }
  void listen(InterstitialAd& i) {
    i.onAdLoaded.subscribe([this] { log.push_back("loaded"); });
    i.onAdFailedToLoad.subscribe([this](const std::string& why) { log.push_back("failed: " + why); });
    i.onAdOpening.subscribe([this] { log.push_back("opening"); });
    i.onAdClosed.subscribe([this] { log.push_back("closed"); });
    i.onAdLeavingApplication.subscribe([this] { log.push_back("left"); });
  }
  double now = 0;
  std::shared_ptr<RecordingPresenter> presenter;
  std::unique_ptr<LocalAdNetwork> network;
  Log log;
};

// Asked at 0.25 with a latency of 1.5, the answer falls due at 1.75: the frame at 1.7 is too early
// and the one at 1.75 is just in time. These sums are exact in binary, so the boundary is hit
// without rounding.
TEST_F(LocalNetwork, FillsOnlyOnceTheLatencyHasPassed) {
  make(cfg(1.5));
  auto ad = network->createInterstitial("unit");
  listen(*ad);
  at(0.25);
  ad->loadAd({});
  at(1.7);
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_TRUE(log.empty());
  at(1.75);
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(log, Log{"loaded"});
  ad->loadAd({});  // already loaded: nothing more is asked for
  at(10);
  EXPECT_EQ(log, Log{"loaded"});
}

struct FillCase {
  const char* name;
  LocalAdConfig config;
  std::string unit;
  Log expected;
};
class LocalNetworkFill : public LocalNetwork, public testing::WithParamInterface<FillCase> {};

// With a latency of 1, the dispatch at 0 comes too early for a fill and the one at 1 reaches it.
// The whole log is compared, so an answer given twice would fail too.
TEST_P(LocalNetworkFill, AnswersEachRequest) {
  make(GetParam().config);
  auto ad = network->createInterstitial(GetParam().unit);
  listen(*ad);
  ad->loadAd({});
  at(0);
  at(1);
  EXPECT_EQ(log, GetParam().expected);
  EXPECT_EQ(ad->isLoaded(), GetParam().expected == Log{"loaded"});
}
// NoNetwork keeps a fill rate of 1, so its failure can come just from the disabled switch and not
// from an unlucky draw.
INSTANTIATE_TEST_SUITE_P(Table, LocalNetworkFill,
                         testing::Values(FillCase{"Filled", cfg(1, 1), "unit", {"loaded"}},
                                         FillCase{"NoFill", cfg(1, 0), "unit", {"failed: No fill"}},
                                         FillCase{"NoNetwork", cfg(1, 1, 5, false), "unit", {"failed: No ad network"}},
                                         FillCase{
                                             "NoUnitId", cfg(1, 1), "", {"failed: Invalid request: no ad unit id"}}),
                         [](const testing::TestParamInfo<FillCase>& c) { return std::string(c.param.name); });

// Each request leaves a 1 or a 0, so a run becomes a string that can be compared with another.
// Calling make() again for each run puts the clock back to 0 and starts a new network from the
// given seed.
TEST_F(LocalNetwork, TheFillRateIsASeededDraw) {
  auto fills = [&](uint64_t seed) {
    make(cfg(0, 0.3, 5, true, seed));
    auto ad = network->createInterstitial("unit");
    std::string pattern;
    ad->onAdLoaded.subscribe([&] { pattern += '1'; });
    ad->onAdFailedToLoad.subscribe([&](const std::string&) { pattern += '0'; });
    for (int i = 0; i < 400; ++i) {
      ad->loadAd({});
      at(i);
      // An ad left loaded would swallow the next loadAd without an answer, and the pattern would
      // end up shorter than 400.
      if (ad->isLoaded()) {  // spend it, so the next request is a fresh one
        ad->show();
        presenter->shown->close();
      }
    }
    return pattern;
  };
  std::string a = fills(7), b = fills(7), c = fills(8);
  EXPECT_EQ(a.size(), 400u);
  EXPECT_EQ(a, b) << "the same seed repeats";
  EXPECT_NE(a, c);
  auto ones = std::count(a.begin(), a.end(), '1');
  // At a rate of 0.3, 400 draws average 120 fills with a standard deviation of about 9, so 80 and
  // 160 leave over four deviations on either side.
  EXPECT_GT(ones, 80);
  EXPECT_LT(ones, 160);
}

TEST_F(LocalNetwork, ARewardedVideoPaysWhenItsCountdownEndsAndClosesItself) {
  make(cfg(0, 1, 5));
  auto v = network->rewardBasedVideo();
  EXPECT_EQ(v, network->rewardBasedVideo()) << "one shared instance";
  listen(*v);
  v->loadAd({}, "unit");
  at(0);
  // Moving on to 10 before showing proves that the countdown runs from show() and not from the
  // load: it ends at 10 + 5 = 15.
  at(10);
  v->show();
  ASSERT_TRUE(presenter->shown);
  EXPECT_EQ(presenter->shown->kind, FullScreenAd::Kind::RewardedVideo);
  EXPECT_EQ(presenter->shown->secondsLeft(), 5);
  at(10.02);
  EXPECT_EQ(log, (Log{"loaded", "opening", "started"}));
  at(14.9);
  // 15 - 14.9 is not exactly 0.1 in floating point, hence the tolerance.
  EXPECT_NEAR(presenter->shown->secondsLeft(), 0.1, 1e-9);
  EXPECT_EQ(log.size(), 3u);
  at(15);
  EXPECT_EQ(log, (Log{"loaded", "opening", "started", "rewarded", "closed"}));
  // Nobody called close() here, so the empty presenter shows that the network took the video down
  // by itself.
  EXPECT_FALSE(presenter->shown);
  EXPECT_FALSE(network->fullScreenAd());
  EXPECT_FALSE(v->isLoaded());
}

TEST_F(LocalNetwork, ClosingAVideoEarlyPaysNothing) {
  make(cfg(0, 1, 5));
  auto v = network->rewardBasedVideo();
  listen(*v);
  v->loadAd({}, "unit");
  at(0);
  v->show();
  // A tenth of a second short of the reward; the later frames at 5 and 20 pass the moment it would
  // have been paid, to show that closing cancelled it.
  at(4.9);
  presenter->shown->close();  // the player's close control
  EXPECT_EQ(presenter->calls, (Log{"show video", "hide"}));
  at(5);
  at(20);
  EXPECT_EQ(log, (Log{"loaded", "opening", "started", "closed"}));
}

// The return value tells the caller whether the key was used up. It is checked before, during and
// after an ad, for both kinds of full-screen ad.
TEST_F(LocalNetwork, TheBackKeyClosesTheAdOnTheScreenAndOnlyThen) {
  make(cfg(0, 1, 5));
  auto v = network->rewardBasedVideo();
  auto ad = network->createInterstitial("unit");
  listen(*v);
  EXPECT_FALSE(network->takeBackKey()) << "no ad up: the key is the game's";
  v->loadAd({}, "unit");
  ad->loadAd({});
  at(0);
  v->show();
  at(2);
  EXPECT_TRUE(network->takeBackKey());
  EXPECT_FALSE(network->fullScreenAd());
  at(5);
  at(20);
  EXPECT_EQ(log, (Log{"loaded", "opening", "started", "closed"})) << "closed early: no reward";
  // The interstitial loaded at 0 is still ready after the video has come and gone. Its events are
  // missing from the log because just the video is listened to.
  ad->show();
  EXPECT_TRUE(network->takeBackKey());
  EXPECT_FALSE(network->fullScreenAd());
  EXPECT_FALSE(network->takeBackKey());
  EXPECT_EQ(presenter->calls, (Log{"show video", "hide", "show interstitial", "hide"}));
}

// Unlike the video, an interstitial has no countdown, so it is still up at 100. A click-through
// reports leaving but does not close it; that takes the separate close().
TEST_F(LocalNetwork, AnInterstitialStaysUntilClosedAndReportsAClickThrough) {
  make(cfg(0));
  auto ad = network->createInterstitial("unit");
  listen(*ad);
  ad->show();  // none loaded yet: nothing happens
  EXPECT_TRUE(presenter->calls.empty());
  ad->loadAd({});
  at(0);
  ad->show();
  at(1);
  at(100);
  ASSERT_TRUE(network->fullScreenAd());
  presenter->shown->clickThrough();
  at(101);
  presenter->shown->close();
  at(102);
  EXPECT_EQ(log, (Log{"loaded", "opening", "left", "closed"}));
  EXPECT_EQ(presenter->calls, (Log{"show interstitial", "hide"}));
}

TEST_F(LocalNetwork, ABannerShowsOnceLoadedUnlessHidden) {
  make(cfg(1));
  auto banner = network->createBanner("unit", AdSize::Banner, AdPosition::Bottom);
  banner->loadAd({});
  at(0.5);
  EXPECT_FALSE(network->bannerShown());
  at(1);
  EXPECT_TRUE(network->bannerShown()) << "a loaded banner shows without a further call";
  banner->hide();
  EXPECT_FALSE(network->bannerShown());
  banner->show();
  EXPECT_TRUE(network->bannerShown());
  banner->destroy();
  banner->show();
  EXPECT_FALSE(network->bannerShown());
  // The four calls come from the load, hide(), show() and destroy(); the show() after destroy()
  // adds none.
  EXPECT_EQ(presenter->calls, (Log{"banner on", "banner off", "banner on", "banner off"}));
}

TEST_F(LocalNetwork, ADestroyedAdHearsNothingMore) {
  make(cfg(1));
  auto ad = network->createInterstitial("unit");
  listen(*ad);
  ad->loadAd({});
  // Destroyed while the request is still waiting for its latency of 1, so the frame at 5 is well
  // past the time an answer would have come.
  ad->destroy();
  at(5);
  EXPECT_TRUE(log.empty());
}

TEST_F(LocalNetwork, ReportsFromItsOwnThreadAndHandlersRunOnTheCaller) {
  make(cfg(0));
  EXPECT_NE(network->reportingThread(), std::this_thread::get_id());
  auto ad = network->createInterstitial("unit");
  // A default thread id stands for no thread, so the last check also fails if the handler never
  // ran.
  std::thread::id ranOn;
  ad->onAdLoaded.subscribe([&] { ranOn = std::this_thread::get_id(); });
  ad->loadAd({});
  EXPECT_EQ(network->events().pending(), 0u) << "nothing is answered before the frame's step 1";
  at(0);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(LocalNetwork, AnAdOutlivingItsNetworkStaysIdle) {
  make(cfg(0));
  auto ad = network->createInterstitial("unit");
  auto v = network->rewardBasedVideo();
  // The test still holds both ads, so their loadAd must cope with the network being gone. at()
  // cannot be used from here on, as it would go through the reset pointer.
  network.reset();
  ad->loadAd({});
  v->loadAd({}, "unit");
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_FALSE(v->isLoaded());
}

// In a running game the network keeps the game's real time, so each answer is
// acted on in the frame whose time reaches it.
TEST(LocalNetworkInAGame, AnswersInTheFrameWhoseTimeReachesThem) {
  // Takes the shared network out again however the test ends, so that it does not leak into later
  // tests. Being declared first, it is destroyed last, after the world and the video handle.
  struct Installed {
    ~Installed() { AdsSdk::install(nullptr); }
  } restore;
  eng::World world;
  auto& sdk = AdsSdk::install(std::make_unique<LocalAdNetwork>(cfg(0.5, 1, 2)));
  // Nothing here dispatches by hand as at() does; the pump has to be in the world for its frames
  // to deliver the events.
  world.system<AdsEventPump>();
  auto v = sdk.rewardBasedVideo();
  // Counted out here: inside a frame, only what the frame has done so far shows.
  int framesRun = 0, loadedIn = 0, rewardedIn = 0;
  v->onAdLoaded.subscribe([&] { loadedIn = framesRun; });
  v->onAdRewarded.subscribe([&](const Reward&) { rewardedIn = framesRun; });
  auto runTo = [&](int frame) {
    while (framesRun < frame) {
      // Counted before the frame runs, so a handler called inside the first frame reads 1 and not
      // 0. The argument is a total: runTo(40) after runTo(3) runs 37 more frames.
      ++framesRun;
      world.frame(eng::World::kHeadlessStep);
    }
  };
  runTo(3);
  v->loadAd({}, "unit");  // asked after frame 3: answered half a second on
  runTo(40);
  // Half a second is 30 headless frames, so 3 + 30 = 33; the two-second reward takes 120, so 40 +
  // 120 = 160.
  EXPECT_EQ(loadedIn, 33);
  v->show();  // after frame 40: pays two seconds on
  runTo(170);
  EXPECT_EQ(rewardedIn, 160);
}

}  // namespace
