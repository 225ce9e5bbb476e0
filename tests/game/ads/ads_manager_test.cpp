// The ad manager against a fake SDK: what it asks for, and what each purpose
// and event does in the endless scene.
#include <cctype>
#include <climits>

#include "ads_fixture.h"
#include "content/ads_content.h"
#include "engine/platform/ads/test_units.h"
#include "engine/platform/settings.h"
#include "game/ads/ad_targets.h"
#include "game/ads/ad_unit_keys.h"
#include "game/ads/ads.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/endless/player_manager.h"

namespace {

using test::AdsFixture;
namespace units = eng::ads::test_units;

// A missing key reads as 0, the same as a stored 0, so the tests see 1 only after a new run has
// been asked for.
int retryKey() { return eng::Settings::get().getInt(game::keys::Retry, 0); }

// The fixture loads the scene without running a frame, so these checks see just what building the
// manager did.
TEST_F(AdsFixture, CreationTakesTheTestUnitsAndRequestsNothing) {
  auto* m = manager();
  EXPECT_TRUE(m->useTestID);  // the scene's designer value for the desktop build
  // Comparing the whole list also proves a single initialisation: the manager made by the
  // harness's boot was gone before this fake could hear from its replacement.
  EXPECT_EQ(sdk->initialized, (std::vector<std::string>{units::kAndroidApp}));
  EXPECT_EQ(m->appID, units::kAndroidApp);
  EXPECT_EQ(sdk->banner().unitId, units::kAndroidBanner);
  EXPECT_EQ(sdk->banner().position, eng::ads::AdPosition::Bottom);
  EXPECT_EQ(sdk->banner().size, eng::ads::AdSize::Banner);
  EXPECT_EQ(interstitial().unitId, units::kAndroidInterstitial);
  EXPECT_EQ(m->RewardVideoID, units::kAndroidRewardedVideo);
  // Same object, not an equal one: the manager uses the SDK's shared video, while its banner and
  // interstitial are its own to destroy.
  EXPECT_EQ(m->rewardBasedVideo.get(), sdk->video.get());
  // Subscribed to every event, and nothing loaded yet.
  EXPECT_EQ(interstitial().onAdLoaded.handlerCount(), 1u);
  EXPECT_EQ(interstitial().onAdLeavingApplication.handlerCount(), 1u);
  EXPECT_EQ(video().onAdRewarded.handlerCount(), 1u);
  EXPECT_EQ(video().onAdClosed.handlerCount(), 1u);
  EXPECT_EQ(sdk->banner().loads + interstitial().loads + video().loads, 0);
}

// The production identifiers come from the settings store, never from the
// code; test mode swaps in the network's published test units.
struct UnitsCase {
  // Used as the test name's suffix, so it must be unique in the table and made of characters
  // googletest accepts.
  const char* name;
  bool testMode;
  std::vector<std::string> expected;  // app, banner, interstitial, rewarded video
};
// Pairs the booted scene with GetParam(), so each row of the table starts from a fresh world and a
// fresh fake.
class AdUnits : public AdsFixture, public testing::WithParamInterface<UnitsCase> {};

// Both rows store the same four ids. Production must use them, and TestMode must ignore them
// although they are present.
TEST_P(AdUnits, TheManagerServesTheStoredUnitsUnlessInTestMode) {
  auto& store = eng::Settings::get();
  store.setString(game::keys::AdsAndroidAppID, "stored-app");
  store.setString(game::keys::AdsAndroidBannerID, "stored-banner");
  store.setString(game::keys::AdsAndroidIntertitialID, "stored-interstitial");
  store.setString(game::keys::AdsAndroidRewardVideoID, "stored-video");
  // The ids have to be stored before this point, because the replacement takes its units while it
  // is being built. The old manager goes first since a living one outlasts a newcomer.
  world().destroy(&manager()->object());
  world().build([&](eng::World& w) { return &content::buildAdsManager(w, GetParam().testMode); });
  auto* m = manager();
  ASSERT_NE(m, nullptr);
  // The video gets its unit with a load request rather than at creation, so lastUnit has nothing
  // to compare until one is made.
  m->loadRewardVideo();
  // back() picks the rebuilt manager's entry; the one from the fixture's boot is still at the
  // front of the list.
  std::vector<std::string> inUse{sdk->initialized.back(), sdk->banner().unitId, interstitial().unitId,
                                 video().lastUnit};
  EXPECT_EQ(inUse, GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, AdUnits,
                         testing::Values(UnitsCase{"Production",
                                                   false,
                                                   {"stored-app", "stored-banner", "stored-interstitial",
                                                    "stored-video"}},
                                         UnitsCase{"TestMode",
                                                   true,
                                                   {units::kAndroidApp, units::kAndroidBanner,
                                                    units::kAndroidInterstitial, units::kAndroidRewardedVideo}}),
                         [](const testing::TestParamInfo<UnitsCase>& c) { return std::string(c.param.name); });

TEST_F(AdsFixture, AReloadOfSceneZeroKeepsTheFirstManager) {
  frames(1);
  auto* first = manager();
  // Unlike the fixture's loadSceneNow, this load is carried out by the frames that follow, so
  // nothing can be checked until they have run.
  world().loadScene(0);
  frames(2);
  EXPECT_EQ(manager(), first);
  // Still one of each: the reloaded scene's duplicate must give way before it initialises the SDK
  // or creates an interstitial.
  EXPECT_EQ(sdk->initialized.size(), 1u);
  EXPECT_EQ(sdk->interstitials.size(), 1u);
  int managers = 0;
  // The comparison binds tighter than +=, so each object adds 1 if it carries a manager and 0 if
  // not.
  for (auto* o : world().liveObjects()) managers += o->get<game::AdsManager>() != nullptr;
  EXPECT_EQ(managers, 1);
  // The splash belongs to the launch only.
  EXPECT_FALSE(game::isShown(ui()->splashScreen));
}

// The splash appears on the first frame, not at load, which is why the other tests run one frame
// before they rely on it.
TEST_F(AdsFixture, FirstRunShowsTheSplash) {
  EXPECT_FALSE(game::isShown(ui()->splashScreen));
  frames(1);
  EXPECT_TRUE(game::isShown(ui()->splashScreen));
}

TEST_F(AdsFixture, ALoadedSplashInterstitialIsAlwaysShown) {
  frames(1);
  auto before = eng::Random::engine();  // no draw is made for the splash
  for (int i = 0; i < 5; ++i) {
    // Set again on each pass, so the five shows do not depend on whether showing uses the ad up.
    interstitial().loaded = true;
    EXPECT_TRUE(manager()->ShowInterstitial("Splash"));
  }
  EXPECT_EQ(interstitial().shows, 5);
  // Each side advances its own engine by one draw. They agree only if the five shows left the
  // shared engine exactly where the copy was taken.
  EXPECT_EQ(eng::Random::engine().next64(), before.next64());
  // Sound is cut by the show call itself; no opening event has been raised yet.
  EXPECT_EQ(volume(), 0);
  // The splash goes only when the ad opens.
  EXPECT_TRUE(game::isShown(ui()->splashScreen));
  postAndRun([&] { interstitial().onAdOpening.raise(); });
  EXPECT_FALSE(game::isShown(ui()->splashScreen));
}

TEST_F(AdsFixture, OtherPurposesShowALoadedAdOnlyOnADrawOfOne) {
  frames(1);
  bool sawShown = false, sawSkipped = false;
  // Runs until both outcomes have been seen, with forty rounds as the limit; the two checks after
  // the loop fail if either never came up.
  for (int round = 0; round < 40 && !(sawShown && sawSkipped); ++round) {
    interstitial().loaded = true;
    int shows = interstitial().shows;
    // Cleared each round so that a 1 left by an earlier skipped ad cannot be mistaken for this
    // round's result.
    eng::Settings::get().setInt(game::keys::Retry, 0);
    // The draw is made on a temporary copy, leaving the shared engine untouched. Nothing else may
    // draw between this line and the call below, or the prediction is off.
    bool drawIsOne = eng::Random(eng::Random::engine()).range(0, 2) == 1;  // the draw the manager will make
    // True in both branches: the result says that an ad was loaded, not that it was shown.
    EXPECT_TRUE(manager()->ShowInterstitial("Retry"));
    if (drawIsOne) {
      sawShown = true;
      EXPECT_EQ(interstitial().shows, shows + 1);
      EXPECT_EQ(retryKey(), 0) << "the screen change waits for the ad to open";
    } else {
      sawSkipped = true;
      EXPECT_EQ(interstitial().shows, shows);
      EXPECT_TRUE(interstitial().loaded) << "a skipped ad stays loaded";
      EXPECT_EQ(retryKey(), 1) << "the screen changes at once";
    }
    // Lets the reload started by a skipped ad finish before the next round begins.
    frames(2);
  }
  EXPECT_TRUE(sawShown);
  EXPECT_TRUE(sawSkipped);
}

TEST_F(AdsFixture, RetryWithNothingLoadedStartsANewRunAtOnce) {
  frames(1);
  // False means no ad was ready. The same call then requests one for next time and goes ahead with
  // the screen change.
  EXPECT_FALSE(manager()->ShowInterstitial("Retry"));
  EXPECT_EQ(retryKey(), 1) << "stored before the reload reads it";
  EXPECT_EQ(interstitial().loads, 1);
  EXPECT_EQ(interstitial().shows, 0);
  frames(2);
  EXPECT_EQ(world().activeSceneIndex(), 0);
  // ui() is looked up again because the reload built a new UI manager, which found the key at 1
  // and opened the run in place of the home screen.
  EXPECT_TRUE(game::isShown(ui()->endlessGamePanel));
  EXPECT_FALSE(game::isShown(ui()->HomeScreen));
  EXPECT_EQ(retryKey(), 0) << "the new home screen consumed it";
}

TEST_F(AdsFixture, LevelPurposesDoNothingInTheEndlessScene) {
  frames(1);
  int restarts = 0, nexts = 0;
  // Hooks are installed so that a level action taken here by mistake would be counted rather than
  // pass unnoticed.
  game::AdTargets::get().levelRestart = [&] { ++restarts; };
  game::AdTargets::get().levelNext = [&] { ++nexts; };
  auto* oldUi = ui();
  for (const char* purpose : {"LevelRetry", "NextLevel", "Unknown"}) {
    manager()->ShowInterstitial(purpose);
    frames(1);
  }
  EXPECT_EQ(ui(), oldUi) << "no scene load";
  EXPECT_EQ(restarts + nexts, 0);
  EXPECT_EQ(retryKey(), 0);
  // The hooks capture this test's locals by reference, so they are cleared before those locals go
  // out of scope.
  game::AdTargets::get() = {};
}

TEST_F(AdsFixture, LoadedInterstitialOverTheSplashIsShownLaterLoadsAreNot) {
  frames(1);
  interstitial().loaded = true;
  // No one calls ShowInterstitial here: the manager's own handler shows the ad, under the purpose
  // "Splash", because the splash is still up.
  postAndRun([&] { interstitial().onAdLoaded.raise(); });
  EXPECT_EQ(interstitial().shows, 1);
  EXPECT_EQ(manager()->interstitalType, "Splash");
  postAndRun([&] { interstitial().onAdOpening.raise(); });
  EXPECT_FALSE(game::isShown(ui()->splashScreen));
  // Same event and same loaded state as before; the difference is that the splash has gone, so the
  // ad is kept for a later request.
  interstitial().loaded = true;
  postAndRun([&] { interstitial().onAdLoaded.raise(); });
  EXPECT_EQ(interstitial().shows, 1);
}

struct VolumeCase {
  const char* kind;
  bool musicOn;
  // Listener volume expected once the ad has closed: 1 restores the sound, 0 keeps it silent.
  float after;
};
class AdSound : public AdsFixture, public testing::WithParamInterface<VolumeCase> {};

TEST_P(AdSound, SilentDuringAnAdAndBackOnlyWithMusic) {
  auto c = GetParam();
  frames(1);
  // Because the call flips the setting, it is made just for the music-off rows. The assertion
  // below also confirms that music starts on in the others.
  if (!c.musicOn) game::Global::setMusicOn(false);  // a toggle
  ASSERT_EQ(game::Global::musicOn(), c.musicOn);
  // Set by hand so that the 0 checked after the show must come from the ad and not from the music
  // switch.
  world().system<eng::AudioSystem>().setListenerVolume(1);
  // This local hides the fixture's video(), hence the this-> in the calls below.
  bool video = std::string(c.kind) == "video";
  if (video) {
    this->video().loaded = true;
    ASSERT_TRUE(manager()->showRewardVideo("ForCoin"));
  } else {
    interstitial().loaded = true;
    ASSERT_TRUE(manager()->ShowInterstitial("Splash"));
  }
  EXPECT_EQ(volume(), 0);
  // Counted after the show and before the close, so the one extra load checked at the end belongs
  // to the closing event.
  int loadsBefore = video ? this->video().loads : interstitial().loads;
  postAndRun([&] {
    if (video)
      this->video().onAdClosed.raise();
    else
      interstitial().onAdClosed.raise();
  });
  EXPECT_EQ(volume(), c.after);
  EXPECT_EQ(video ? this->video().loads : interstitial().loads, loadsBefore + 1) << "reloaded on close";
}
INSTANTIATE_TEST_SUITE_P(Table, AdSound,
                         testing::Values(VolumeCase{"interstitial", true, 1}, VolumeCase{"interstitial", false, 0},
                                         VolumeCase{"video", true, 1}, VolumeCase{"video", false, 0}),
                         [](const testing::TestParamInfo<VolumeCase>& c) {
                           // Builds names such as "Interstitial_MusicOn" from {"interstitial",
                           // true}; kind and music together keep the four names distinct.
                           std::string kind = c.param.kind;
                           kind[0] = static_cast<char>(std::toupper(kind[0]));
                           return kind + (c.param.musicOn ? "_MusicOn" : "_MusicOff");
                         });

TEST_F(AdsFixture, LoadRewardVideoIsFalseOnTheCallThatStartsALoad) {
  EXPECT_FALSE(manager()->loadRewardVideo());
  EXPECT_EQ(video().loads, 1);
  EXPECT_EQ(video().lastUnit, units::kAndroidRewardedVideo);
  // The fake does not finish a load by itself; setting the flag plays the part of the network
  // answering.
  video().loaded = true;
  EXPECT_TRUE(manager()->loadRewardVideo());
  EXPECT_EQ(video().loads, 1) << "a loaded video is not requested again";
}

TEST_F(AdsFixture, ShowRewardVideoWithoutAVideoOnlyRequestsOne) {
  world().system<eng::AudioSystem>().setListenerVolume(1);
  EXPECT_FALSE(manager()->showRewardVideo("ForContinue"));
  EXPECT_EQ(video().loads, 1);
  EXPECT_EQ(video().shows, 0);
  EXPECT_EQ(volume(), 1);
  // The purpose is recorded even when there is nothing to show, and the sound is left alone.
  EXPECT_EQ(manager()->rewardType, "ForContinue");
}

TEST_F(AdsFixture, TheContinueOfferGoesWhenItsVideoOpensOrFails) {
  frames(1);
  for (int which = 0; which < 2; ++which) {
    // Shown again on each pass, so the failure case does not pass merely because the opening case
    // already hid the offer.
    game::setShown(ui()->gameOverContinue, true);
    postAndRun([&] {
      if (which == 0)
        video().onAdOpening.raise();
      else
        video().onAdFailedToLoad.raise("No fill");
    });
    EXPECT_FALSE(game::isShown(ui()->gameOverContinue)) << which;
  }
}

TEST_F(AdsFixture, ForCoinCountsUpExactlyFiftyOnePerStepAcrossASceneLoad) {
  frames(1);
  game::Global::setCoin(7);
  int refreshes = 0;
  game::AdTargets::get().storeCheckStatus = [&] { ++refreshes; };
  video().loaded = true;
  manager()->showRewardVideo("ForCoin");
  // The event's amount of 10 is not what gets paid: the purpose "ForCoin" is worth 50.
  postAndRun([&] { video().onAdRewarded.raise({"coins", 10}); });
  EXPECT_EQ(game::Global::coin(), 7 + 1) << "one coin on the count-up's first frame";
  std::vector<int> seen{game::Global::coin()};
  for (int i = 0; i < 70; ++i) {
    // The count-up has to live on something that outlasts the scene, as the manager does, or the
    // remaining coins would be lost here.
    if (i == 20) world().loadScene(0);
    if (i == 30) game::Global::addCoins(-5);  // spent meanwhile: stays spent
    frames(1);
    seen.push_back(game::Global::coin());
  }
  EXPECT_EQ(game::Global::coin(), 7 + 50 - 5);
  for (size_t i = 1; i < seen.size(); ++i) {
    int step = seen[i] - seen[i - 1];
    // seen[0] precedes the loop, so pass i is stored at i + 1. The 5 coins spent on pass 30
    // therefore show at index 31, as +1 - 5 = -4.
    EXPECT_TRUE(step == 0 || step == 1 || (i == 31 && step == -4)) << "frame " << i << " step " << step;
  }
  // One store refresh per coin, including those counted after the scene load.
  EXPECT_EQ(refreshes, 50);
  game::AdTargets::get() = {};
}

// A quit (or a kill) during the count-up: the coins the video granted and the
// count-up had not reached yet are kept in the store and paid at the next launch.
TEST_F(AdsFixture, ForCoinCoinsNotYetCountedWhenTheGameEndsArePaidAtTheNextLaunch) {
  frames(1);
  game::Global::setCoin(7);
  video().loaded = true;
  manager()->showRewardVideo("ForCoin");
  postAndRun([&] { video().onAdRewarded.raise({"coins", 10}); });
  frames(10);
  const int counted = game::Global::coin() - 7;
  // The interruption must fall inside the count-up; with nothing or everything counted, the rest
  // of the test would prove nothing.
  ASSERT_GT(counted, 0);
  ASSERT_LT(counted, 50);
  // What is owed shrinks as coins are counted: with 11 counted, for example, 39 remain in the
  // store.
  EXPECT_EQ(eng::Settings::get().getInt(game::keys::OwedCoins, 0), 50 - counted);

  // The game ends here; the next launch makes its ad manager afresh.
  world().destroy(&manager()->object());
  frames(1);
  EXPECT_EQ(game::Global::coin(), 7 + counted) << "the count-up ended with the game";
  world().build([&](eng::World& w) { return &content::buildAdsManager(w); });
  frames(1);
  // The remainder arrives in one sum on the first frame, without a second count-up.
  EXPECT_EQ(game::Global::coin(), 7 + 50);
  EXPECT_EQ(eng::Settings::get().getInt(game::keys::OwedCoins, 0), 0);
  // Longer than a full count-up of 50, so a repeated payment would have time to show.
  frames(70);
  EXPECT_EQ(game::Global::coin(), 7 + 50) << "paid once";
}

TEST_F(AdsFixture, ForCoinNearTheTopOfTheRangeFillsTheBalanceUpToItsMost) {
  frames(1);
  // Only 10 of the 50 coins fit. Adding the others would overflow a signed int, which is undefined
  // behaviour in C++, so the balance has to stop at INT_MAX.
  game::Global::setCoin(INT_MAX - 10);
  video().loaded = true;
  manager()->showRewardVideo("ForCoin");
  postAndRun([&] { video().onAdRewarded.raise({"coins", 10}); });
  frames(70);
  EXPECT_EQ(game::Global::coin(), INT_MAX) << "the ten coins that fit are paid";
}

TEST_F(AdsFixture, ForContinueContinuesTheCrashedRunOnce) {
  frames(1);
  game::setShown(ui()->splashScreen, false);
  ui()->StartGame();
  ui()->StartGamePlay();
  frames(30);
  auto* car = game::PlayerManager::inst.get();
  // The crash is set up by hand: the car, the pause flag and the panel together give the state in
  // which a continue is offered.
  car->isGameOver = true;  // crashed
  ui()->isPause = true;
  game::setShown(ui()->gameOverPanel, true);
  video().loaded = true;
  ASSERT_TRUE(game::ads::showRewardVideo("ForContinue"));
  postAndRun([&] { video().onAdRewarded.raise({"", 0}); });
  EXPECT_TRUE(ui()->oneTimeContinue);
  EXPECT_FALSE(game::isShown(ui()->gameOverPanel));
  int counters = 0;
  for (auto* o : world().liveObjects()) counters += o->name == "CountDownText";
  EXPECT_EQ(counters, 1);
  // Three one-second counts plus a tenth to spare, measured on the game clock.
  runUntil(world().clock.time + 3.1);
  EXPECT_FALSE(car->isGameOver) << "the 3-2-1 countdown resumed the run";
  // A second video for a coin purpose does not continue again.
  video().loaded = true;
  // The latest show sets the purpose, so the reward below takes the coin path although a continue
  // was paid for earlier.
  manager()->showRewardVideo("ForCoin");
  car->isGameOver = true;
  postAndRun([&] { video().onAdRewarded.raise({"", 0}); });
  EXPECT_TRUE(car->isGameOver);
}

TEST_F(AdsFixture, AContinueVideoThatPaysAfterItsRunIsGoneContinuesNothing) {
  frames(1);
  game::setShown(ui()->splashScreen, false);
  ui()->StartGame();
  ui()->StartGamePlay();
  frames(30);
  game::PlayerManager::inst.get()->isGameOver = true;  // crashed
  ui()->isPause = true;
  game::setShown(ui()->gameOverPanel, true);
  video().loaded = true;
  ASSERT_TRUE(game::ads::showRewardVideo("ForContinue"));
  // The manager survives this load and still receives the reward, so it must notice that the run
  // it was asked to continue no longer exists.
  world().loadScene(0);  // the run's scene is left while the video plays
  frames(2);
  // Fetched after the reload, since the UI manager the run was using went with its scene.
  auto* home = ui();
  ASSERT_TRUE(game::isShown(home->HomeScreen));
  postAndRun([&] { video().onAdRewarded.raise({"", 0}); });
  frames(5);
  EXPECT_FALSE(home->oneTimeContinue);
  EXPECT_TRUE(game::isShown(home->HomeScreen));
  EXPECT_FALSE(game::isShown(home->endlessGamePanel)) << "no run controls over the home screen";
  EXPECT_TRUE(game::PlayerManager::inst.get()->isGameOver) << "the home screen has no run going";
  for (auto* o : world().liveObjects()) EXPECT_NE(o->name, "CountDownText");
}

TEST_F(AdsFixture, DoubleRewardDoesNothingInTheEndlessScene) {
  frames(1);
  int doubles = 0;
  game::AdTargets::get().levelDoubleReward = [&] { ++doubles; };
  int coins = game::Global::coin();
  video().loaded = true;
  manager()->showRewardVideo("GetDoubleReward");
  postAndRun([&] { video().onAdRewarded.raise({"", 0}); });
  // A coin count-up pays from its first frame, so five frames are enough to reveal one started by
  // mistake.
  frames(5);
  EXPECT_EQ(doubles, 0);
  EXPECT_EQ(game::Global::coin(), coins);
  game::AdTargets::get() = {};
}

TEST_F(AdsFixture, EventsPostedFromAnotherThreadRunOnTheMainThreadInOrder) {
  frames(1);
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  std::thread poster([&] {
    // i is captured by value because each handler runs long after its turn of the loop has ended.
    for (int i = 0; i < 200; ++i)
      post([&order, &ranOn, i] {
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
  });
  // Joining first guarantees that all 200 events are queued. The two vectors need no lock, as the
  // handlers touch them on the main thread alone.
  poster.join();
  EXPECT_TRUE(order.empty()) << "nothing runs until the frame hands events over";
  // A single frame empties the whole queue, not one event per frame.
  frames(1);
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdsFixture, BannerRequestsShowAndHide) {
  manager()->LoadBannerView();
  manager()->ShowBanner();
  manager()->HideBanner();
  game::ads::ShowBanner();
  EXPECT_EQ(sdk->banner().loads, 1);
  // One show came through the manager and one through the free function, which reaches the same
  // banner. Showing after a hide needs no second load.
  EXPECT_EQ(sdk->banner().shows, 2);
  EXPECT_EQ(sdk->banner().hides, 1);
}

// The harness is local rather than the fixture's so that it can end inside the test. The shared
// pointers keep the fakes alive past the SDK, so their counters can be read afterwards.
TEST(AdsQuit, QuittingDestroysBannerAndInterstitialAndLetsGoOfTheSharedVideo) {
  std::shared_ptr<test::FakeBanner> banner;
  std::shared_ptr<test::FakeInterstitial> interstitial;
  std::shared_ptr<test::FakeVideo> video;
  {
    test::Harness h;
    auto fake = std::make_unique<test::FakeAdsSdk>();
    auto* sdk = fake.get();
    eng::ads::AdsSdk::install(std::move(fake));
    if (auto* m = game::AdsManager::inst.get()) h.world().destroy(&m->object());
    h.world().loadSceneNow(0);
    h.frames(2);
    banner = sdk->banners.back();
    interstitial = sdk->interstitials.back();
    video = sdk->video;
    EXPECT_EQ(video->onAdRewarded.handlerCount(), 1u);
    // Nothing is destroyed while the game runs, which ties the counts below to the quit.
    EXPECT_EQ(banner->destroys + interstitial->destroys, 0);
  }  // the app quits (the session also puts the default SDK back)
  EXPECT_EQ(banner->destroys, 1);
  EXPECT_EQ(interstitial->destroys, 1);
  // The video can outlive the manager, so a handler left behind would call into a destroyed
  // object.
  EXPECT_EQ(video->onAdRewarded.handlerCount(), 0u);
  EXPECT_EQ(game::AdsManager::inst.get(), nullptr);
}

TEST(AdsWithoutManager, AnInterstitialChangesTheScreenAtOnceAndNoVideoIsReady) {
  test::Harness h;
  if (auto* m = game::AdsManager::inst.get()) h.world().destroy(&m->object());
  ASSERT_EQ(game::AdsManager::inst.get(), nullptr);
  EXPECT_FALSE(game::ads::loadRewardVideo());
  EXPECT_FALSE(game::ads::showRewardVideo("ForContinue"));
  EXPECT_FALSE(game::ads::ShowInterstitial("Retry"));
  // Same outcome as a manager with no ad loaded: the player's request goes ahead without waiting.
  EXPECT_EQ(retryKey(), 1);
}

}  // namespace
