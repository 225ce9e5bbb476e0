// The ad manager while the level scene (scene 1) is active: it came along from
// scene 0, and each purpose reaches the level screens through AdTargets.
#include "ads_fixture.h"
#include "engine/physics/collider.h"
#include "engine/platform/settings.h"
#include "game/ads/ad_targets.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/level/level_mnager.h"
#include "game/level/level_player_manager.h"

namespace {

// Runs ad requests against level screens that are only counters: SetUp points the AdTargets
// callbacks at this fixture, so a test reads which screen change the manager asked for, and how
// often, from restarts, nexts, doubles and offersHidden. No real level is needed for that. The
// fake SDK answers nothing by itself, so an ad opens or pays only where a test raises the event
// through postAndRun.
class LevelScene : public test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // The level layout is not needed here; a bare scene 1 stands in when the game has none yet.
    bool hasLevel = false;
    for (auto& s : eng::World::scenes()) hasLevel = hasLevel || s.index == 1;
    // Registered only if no scene has index 1, so the game's own level scene is used when it is
    // there.
    if (!hasLevel) eng::World::registerScene(1, "Level", [](eng::World& w) { w.create("LevelRoot"); });
    frames(1);
    world().loadScene("Level");
    // The load takes effect in a frame, so one is run before the active scene and the surviving
    // manager are checked.
    frames(1);
    ASSERT_EQ(world().activeSceneIndex(), 1);
    ASSERT_NE(manager(), nullptr) << "the ad manager survives the load";
    auto& t = game::AdTargets::get();
    // Set after the scene has loaded. The lambdas hold this fixture's address, which is why
    // TearDown has to clear them.
    t.levelRestart = [this] { ++restarts; };
    t.levelNext = [this] { ++nexts; };
    t.levelDoubleReward = [this] { ++doubles; };
    t.hideLevelDoubleRewardOffer = [this] { ++offersHidden; };
  }
  void TearDown() override {
    // AdTargets is shared by all tests in the process. Without this reset its callbacks would go
    // on pointing into a destroyed fixture.
    game::AdTargets::get() = {};
    AdsFixture::TearDown();
  }
  // Plays one rewarded video for a purpose, opening first and then reward. The fake clears loaded
  // on every show, so it is set again here and a test can call this repeatedly. onAdClosed is not
  // raised, so whatever a test sees afterwards happened without it.
  void reward(const std::string& purpose) {
    video().loaded = true;
    ASSERT_TRUE(manager()->showRewardVideo(purpose));
    postAndRun([this] {
      video().onAdOpening.raise();
      video().onAdRewarded.raise({"", 0});
    });
  }

  int restarts = 0, nexts = 0, doubles = 0, offersHidden = 0;
};

// No frame runs between request and check, so the screen change must happen inside
// ShowInterstitial. Each refused request also asks for an ad, hence two loads after two calls.
TEST_F(LevelScene, LevelPurposesChangeTheScreenAtOnceWithNothingLoaded) {
  EXPECT_FALSE(manager()->ShowInterstitial("NextLevel"));
  EXPECT_EQ(nexts, 1);
  EXPECT_FALSE(manager()->ShowInterstitial("LevelRetry"));
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(interstitial().loads, 2);
}

TEST_F(LevelScene, LevelPurposesFollowTheAdOpening) {
  // A loaded ad alone is not enough: the loop that follows steps the shared random engine until
  // the next draw from range(0, 2) is 1, the value on which the ad is shown.
  interstitial().loaded = true;
  while (eng::Random(eng::Random::engine()).range(0, 2) != 1) eng::Random::engine().next64();
  ASSERT_TRUE(manager()->ShowInterstitial("NextLevel"));
  EXPECT_EQ(interstitial().shows, 1);
  EXPECT_EQ(nexts, 0);
  postAndRun([this] { interstitial().onAdOpening.raise(); });
  EXPECT_EQ(nexts, 1);
}

// A loaded interstitial for a level purpose: shown on a draw of 1 (the screen
// change follows as it opens), otherwise the screen changes at once and the ad
// stays loaded for a later request.
struct LevelDrawCase {
  const char* purpose;
  int draw;
};
class LevelDraw : public LevelScene, public testing::WithParamInterface<LevelDrawCase> {};

TEST_P(LevelDraw, ALoadedAdIsShownOnlyOnADrawOfOne) {
  auto c = GetParam();
  // A reference, not a copy: the callbacks change the counter later and the checks below must see
  // that.
  int& effect = std::string(c.purpose) == "NextLevel" ? nexts : restarts;
  interstitial().loaded = true;
  while (eng::Random(eng::Random::engine()).range(0, 2) != c.draw) eng::Random::engine().next64();
  // True for both draws, so the result tells that an ad was loaded, not that it was shown.
  EXPECT_TRUE(manager()->ShowInterstitial(c.purpose));
  if (c.draw == 1) {
    EXPECT_EQ(interstitial().shows, 1);
    EXPECT_EQ(effect, 0) << "the screen change waits for the ad to open";
    postAndRun([this] { interstitial().onAdOpening.raise(); });
  } else {
    EXPECT_EQ(interstitial().shows, 0);
    EXPECT_TRUE(interstitial().loaded) << "a skipped ad stays loaded";
  }
  // Both paths end at exactly one change: on a draw of 1 after the opening event, on a draw of 0
  // already within the call.
  EXPECT_EQ(effect, 1);
  EXPECT_EQ(restarts + nexts, 1) << "only the purpose's own screen change";
  EXPECT_EQ(interstitial().loads, 0) << "a loaded ad is not requested again";
}
INSTANTIATE_TEST_SUITE_P(Table, LevelDraw,
                         testing::Values(LevelDrawCase{"LevelRetry", 1}, LevelDrawCase{"LevelRetry", 0},
                                         LevelDrawCase{"NextLevel", 1}, LevelDrawCase{"NextLevel", 0}),
                         [](const testing::TestParamInfo<LevelDrawCase>& c) {
                           return std::string(c.param.purpose) +
                                  (c.param.draw == 1 ? "_DrawOne_AdShown" : "_DrawZero_NoAd");
                         });

TEST_F(LevelScene, EndlessPurposesDoNothingHere) {
  manager()->ShowInterstitial("Retry");
  manager()->ShowInterstitial("Splash");
  frames(2);
  EXPECT_EQ(world().activeSceneIndex(), 1);
  EXPECT_EQ(eng::Settings::get().getInt(game::keys::Retry, 0), 0);
  EXPECT_EQ(restarts + nexts, 0);
  // Even a fully watched video changes nothing for this purpose; the five frames leave room for an
  // effect that would come late.
  reward("ForContinue");
  frames(5);
  EXPECT_EQ(world().activeSceneIndex(), 1);
  EXPECT_EQ(restarts + nexts + doubles, 0);
}

// The doubled reward is checked straight after its event, the coins only after 60 frames. The
// second check of doubles shows that the ForCoin video does not pay the earlier purpose again.
TEST_F(LevelScene, DoubleRewardAndCoinsArePaidHere) {
  reward("GetDoubleReward");
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(offersHidden, 1) << "the offer goes as its video opens";
  int coins = game::Global::coin();
  reward("ForCoin");
  frames(60);
  EXPECT_EQ(game::Global::coin(), coins + 50);
  EXPECT_EQ(doubles, 1);
}

}  // namespace

// The ad manager and the real level manager together: the level-complete panel's
// double-reward offer and its video, and the next level after an interstitial request.
namespace {

class RealLevel : public test::AdsFixture {
 protected:
  // The flag is set before the load so that the level scene finds it in place. An ASSERT in this
  // helper ends the helper only, not the calling test.
  void toLevel(bool continuedInEndless) {
    ui()->oneTimeContinue = continuedInEndless;  // as the last endless run left it
    world().loadScene("Level");
    frames(2);
    ASSERT_NE(level(), nullptr);
  }
  game::LevelMnager* level() { return game::LevelMnager::inst.get(); }
  // Finishes a level without playing its layout: after 1.5 seconds of running, an object tagged
  // LevelComplete with a 1 by 1 collider is put right on the player, and one more second lets the
  // contact register and the panel open.
  void finishLevel() {
    ASSERT_TRUE(h().tap("lPlayBtn"));
    runUntil(world().clock.time + 1.5);
    auto& line = world().create("Finish");
    line.tag = "LevelComplete";
    line.setPosition(game::LevelPlayerManager::inst.get()->object().position());
    line.add<eng::BoxCollider>(eng::Vec2{1, 1});
    runUntil(world().clock.time + 1.0);
    ASSERT_TRUE(level()->levelCompleteScreen.get()->activeInHierarchy());
  }
};

class DoubleOffer : public RealLevel, public testing::WithParamInterface<bool> {};

TEST_P(DoubleOffer, ShowsWithAVideoReadyUnlessTheEndlessRunContinuedAndPaysOnce) {
  const bool continued = GetParam();
  toLevel(continued);
  // Set before the level is finished, so a video is ready by the time the panel decides on its
  // offer.
  video().loaded = true;
  finishLevel();
  auto* offer = level()->levelCompleteCoinDouble.get();
  EXPECT_EQ(offer->activeSelf(), !continued);
  if (continued) return;
  // Set after the finish so the sums are known: the reward adds the 5 collected coins once more,
  // 40 + 5 = 45, while the text shows the doubled count, 10.
  level()->collectedCoin = 5;
  game::Global::setCoin(40);
  ASSERT_TRUE(h().tap("levelCompleteCoinDouble"));
  EXPECT_EQ(video().shows, 1);
  EXPECT_EQ(manager()->rewardType, "GetDoubleReward");
  postAndRun([this] {
    video().onAdOpening.raise();
    video().onAdRewarded.raise({"", 0});
  });
  EXPECT_FALSE(offer->activeSelf()) << "the offer goes as its video opens";
  EXPECT_EQ(game::Global::coin(), 45);
  EXPECT_EQ(level()->lLevelCompleteCollectedCoinText.get()->text, "10 COLLECTED");
}
INSTANTIATE_TEST_SUITE_P(Continue, DoubleOffer, testing::Bool(), [](const testing::TestParamInfo<bool>& i) {
  return std::string(i.param ? "AfterAContinue" : "NoContinue");
});

TEST_F(RealLevel, NextLevelWithNoAdLoadedLoadsTheNextLevelAtOnce) {
  toLevel(false);
  finishLevel();
  // Finishing already stores level 2; the tap on the button then only has to load it.
  EXPECT_EQ(eng::Settings::get().getInt(game::keys::CurrentLevel, 1), 2);
  ASSERT_TRUE(h().tap("nextLevelBtn"));
  frames(2);
  // level() is read anew because the load replaces the scene and its level manager.
  ASSERT_NE(level(), nullptr);
  EXPECT_EQ(level()->currentLevel, 2);
  EXPECT_EQ(interstitial().loads, 1) << "and one is asked for";
}

}  // namespace
