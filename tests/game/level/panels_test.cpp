// The level scene's screens: the result panels' contents, the double reward,
// the back key and exit dialog, the store, the colour steps, and the ad
// manager's level purposes reaching the real level manager.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "game/ads/ad_targets.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/core/tags.h"
#include "support/level_scene.h"

namespace {

using test::LevelScene;

// Ends the run as a failure: an object tagged Stone is put at the car, then 0.7 s of frames pass
// so that the game over panel is up and filled when the caller reads it.
void crash(LevelScene& level) {
  level.touchAtCar(game::tags::Stone);
  level.stepFor(0.7);
}

// Ends the run as a completion. The wait is 0.9 s here against 0.7 s after a crash; a test that
// reads the complete panel earlier may find it not yet shown.
void finish(LevelScene& level) {
  level.touchAtCar(game::tags::LevelComplete);
  level.stepFor(0.9);
}

// The second constructor argument is the score carried in, so this run starts from 30 and needs
// only 1.5 s of play to pass the stored best.
TEST(LevelPanels, AFailureThatBeatTheBestScoreIsCelebratedOnTheGameOverPanel) {
  LevelScene level(2, 30);
  level.start();
  level.stepFor(1.5);
  crash(level);
  auto& lm = level.lm();
  // The text is compared with the stored best after the crash, so the new best has to be stored
  // before the panel is filled. The plain score text is filled as well, but its object is switched
  // off because the best score line takes its place.
  EXPECT_EQ(lm.lgoHighScoreText.get()->text, std::to_string(game::Global::highScore()));
  EXPECT_EQ(lm.lgoScoreText.get()->text, lm.lScoreText.get()->text);
  EXPECT_TRUE(lm.lgoHighScoreText.get()->object().activeInHierarchy());
  EXPECT_FALSE(lm.lgoScoreText.get()->object().activeSelf());
  EXPECT_NE(level.world().find("HighScoreParticle"), nullptr);
  EXPECT_FALSE(lm.levelCompleteCoinDouble.get()->activeSelf()) << "no video is ready";
}

TEST(LevelPanels, ACompletionShowsTheCompletePanelWithoutTheFailureCelebration) {
  LevelScene level(2, 30);
  level.start();
  level.stepFor(1.5);
  finish(level);
  auto& lm = level.lm();
  EXPECT_TRUE(lm.levelCompleteScreen.get()->activeInHierarchy());
  EXPECT_TRUE(lm.lCompleteMain.get()->activeInHierarchy());
  // Carried score and driving time are the same as in the failure test above, so the missing
  // particle comes from how the run ended and not from a lower score.
  EXPECT_EQ(level.world().find("HighScoreParticle"), nullptr);
  EXPECT_EQ(lm.lLevelCompleteCollectedCoinText.get()->text, std::to_string(lm.collectedCoin) + " COLLECTED");
  EXPECT_EQ(lm.lgoCoinText.get()->text, std::to_string(game::Global::coin()));
}

TEST(LevelPanels, TheDoubleRewardPaysTheCollectedCoinsOnceMoreAndGoes) {
  LevelScene level(2);
  level.start();
  finish(level);
  auto& lm = level.lm();
  // Both numbers are set by hand to make the sums exact: the panel goes from 7 to 7 + 7 = 14
  // collected, and the total from 100 to 100 + 7 = 107. The payout adds only the second share.
  lm.collectedCoin = 7;
  game::Global::setCoin(100);
  auto* offer = lm.levelCompleteCoinDouble.get();
  offer->setActive(true);
  game::AdTargets::call(game::AdTargets::get().levelDoubleReward);  // the ad manager's payout
  EXPECT_EQ(lm.lLevelCompleteCollectedCoinText.get()->text, "14 COLLECTED");
  EXPECT_EQ(game::Global::coin(), 107);
  EXPECT_EQ(lm.lgoCoinText.get()->text, "107");
  // The payout takes the offer away by disabling its image and its first child. The offer object
  // itself is checked as inactive only after the separate hide call that follows.
  EXPECT_FALSE(offer->get<eng::ui::Image>()->enabled()) << "neither seen";
  EXPECT_FALSE(offer->child(0)->activeSelf()) << "nor pressed again";
  game::AdTargets::call(game::AdTargets::get().hideLevelDoubleRewardOffer);
  EXPECT_FALSE(offer->activeSelf());
}

TEST(LevelPanels, TheAdManagersLevelPurposesReloadTheScene) {
  LevelScene level(6);
  level.start();
  level.stepFor(1.5);
  finish(level);
  EXPECT_EQ(LevelScene::stored(game::keys::CurrentLevel), 7);
  game::AdTargets::call(game::AdTargets::get().levelNext);
  // The reload needs frames to take place. The level manager and car are asked for again after it,
  // because references taken before would point into the scene that was replaced.
  level.step(2);
  EXPECT_EQ(level.world().activeSceneIndex(), 1);
  EXPECT_EQ(level.lm().currentLevel, 7) << "the next level";
  EXPECT_TRUE(level.car().isGameOver) << "waiting for play again";
  EXPECT_GT(level.lm().score, 0) << "the score carried on";

  // The second run starts on level 7 with a score above 0, so the restart shows both halves of the
  // rule: the level stays, the score does not.
  level.start();
  level.stepFor(1);
  crash(level);
  game::AdTargets::call(game::AdTargets::get().levelRestart);
  level.step(2);
  EXPECT_EQ(level.lm().currentLevel, 7) << "the same level again";
  EXPECT_EQ(level.lm().score, 0) << "from 0 after a crash";
}

TEST(LevelBackKey, WithTheStoreOpenClosesOnlyTheStoreElsePauses) {
  LevelScene level(1);
  level.start();
  level.stepFor(1);
  level.touchAtCar(game::tags::Stone);
  level.stepFor(0.7);
  auto& lm = level.lm();
  ASSERT_TRUE(level.h.tap("levelStoreBtn"));
  ASSERT_TRUE(lm.storeScreen) << "the store opens from the result panel";
  EXPECT_EQ(lm.storeScreen.get()->parent(), lm.lMainCanvas.get());
  auto& input = level.world().input;
  // A press is seen by the frame that follows it. The release gets its own frame too, so that the
  // later press counts as a new one and not as the same key still held.
  input.keyDown(eng::Key::Back);
  level.step();
  input.keyUp(eng::Key::Back);
  level.step();
  EXPECT_FALSE(lm.storeScreen) << "the store is closed";
  EXPECT_FALSE(lm.lExitScreen.get()->activeSelf()) << "and nothing else happens";
  EXPECT_EQ(level.world().clock.timeScale, 1);
  EXPECT_TRUE(lm.lGameOverScreen.get()->activeInHierarchy());

  input.keyDown(eng::Key::Back);
  level.step();
  input.keyUp(eng::Key::Back);
  EXPECT_TRUE(lm.lExitScreen.get()->activeSelf()) << "with nothing open the exit dialog comes";
  EXPECT_TRUE(lm.isPause);
  EXPECT_EQ(level.world().clock.timeScale, 0);
}

TEST(LevelBackKey, TheExitDialogHoldsPlayUntilNo) {
  LevelScene level(1);
  level.start();
  level.stepFor(1);
  auto& lm = level.lm();
  auto& input = level.world().input;
  input.keyDown(eng::Key::Back);
  level.step();
  input.keyUp(eng::Key::Back);
  EXPECT_TRUE(lm.lExitScreen.get()->activeSelf());
  EXPECT_TRUE(lm.isPause);
  EXPECT_EQ(level.world().clock.timeScale, 0);
  // Position and score are copied while the clock stands, then compared after 60 frames, which
  // would be a full second of driving at the normal time scale.
  const eng::Vec3 held = level.car().object().position();
  const int score = lm.score;
  level.step(60);
  EXPECT_EQ(level.car().object().position(), held) << "the car stands while the dialog is open";
  EXPECT_EQ(lm.score, score);
  ASSERT_TRUE(level.h.tap("exitNoBtn"));
  EXPECT_FALSE(lm.lExitScreen.get()->activeSelf());
  EXPECT_FALSE(lm.isPause);
  EXPECT_EQ(level.world().clock.timeScale, 1);
  // Ten frames are a sixth of a second, so the score has to start rising again almost at once
  // after the dialog closes.
  level.step(10);
  EXPECT_NE(level.car().object().position(), held) << "driving again";
  EXPECT_GT(lm.score, score);
}

TEST(LevelColours, ACarriedScoreAbove80StepsTheColourOnTheFirstFrameOfPlay) {
  LevelScene level(3, 95);
  auto* cam = level.world().system<eng::RenderSystem>().mainCamera();
  ASSERT_NE(cam, nullptr);
  const eng::Color start = cam->backgroundColor;
  level.step(30);
  EXPECT_EQ(cam->backgroundColor, start) << "nothing changes before play";
  level.start();  // press and release: play starts on the release frame
  auto& lm = level.lm();
  // With 95 carried in, the colour number moves by one step only, as the next threshold of 105
  // already lies above the score. The two colour checks below catch the blend under way: it has
  // left the first colour and has not reached the second.
  EXPECT_TRUE(lm.colorChanged);
  EXPECT_EQ(lm.colorNo, 1);
  EXPECT_EQ(lm.bgChangeScore, 105);
  EXPECT_NE(cam->backgroundColor, start);
  EXPECT_FALSE(eng::colorsMatch(cam->backgroundColor, lm.bgColor[1])) << "it moves toward the next colour";
}

TEST(LevelColours, AScoreBelow80KeepsTheFirstColour) {
  LevelScene level(3, 10);
  auto* cam = level.world().system<eng::RenderSystem>().mainCamera();
  const eng::Color start = cam->backgroundColor;
  level.start();
  // The test relies on two seconds of play not lifting the score from 10 to 80; a longer run could
  // cross the threshold and step the colour.
  level.stepFor(2);
  EXPECT_EQ(level.lm().colorNo, 0);
  EXPECT_TRUE(eng::colorsMatch(cam->backgroundColor, start));
}

}  // namespace
