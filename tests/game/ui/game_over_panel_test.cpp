// The endless game-over panel, filled each time it shows after a crash: the
// labels, the celebration of a new best score, and the continue offer, which
// needs a ready video, a score of at least 50 and no continue used in the run.
#include <gtest/gtest.h>

#include "engine/platform/settings.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "support/ui_scene.h"

namespace ui_test {
namespace {

// A run that crashes after a second and a half of driving.
void crashARun(UiScene& s) {
  s.startRun();
  s.stepFor(1.5);
  // The crash is only requested here; the single step after it makes it happen, leaving the
  // game-over panel still to come. Callers use that gap to change the score or flags before the
  // panel is filled.
  s.crashNextFrame();
  s.step(1);
  // A failed ASSERT in a helper returns from the helper only, so the calling test would still run
  // on.
  ASSERT_TRUE(s.car().isGameOver);
}

TEST(GameOverPanel, ANewBestScoreIsCelebratedOnceAtTheBestScoreLabel) {
  UiScene s;
  // Stored after the scene has opened, so the 37 expected on the coin label has to come from
  // filling the panel, not from the labels set at opening.
  eng::Settings::get().setInt(game::keys::Coin, 37);
  crashARun(s);
  auto& u = s.ui();
  ASSERT_GT(u.score, 0);
  // The crash has already stored the new best, so by the time the panel shows, the run's score
  // equals the stored best instead of exceeding it.
  ASSERT_EQ(game::Global::highScore(), u.score) << "a first run always sets the best score";
  const int highScoreSounds = s.plays("Audio/HighScore");
  ASSERT_TRUE(s.runUntilGameOverPanel());

  EXPECT_EQ(s.plays("Audio/HighScore"), highScoreSounds + 1);
  EXPECT_TRUE(s.sound().isPlayingClip("Audio/HighScore"));
  EXPECT_EQ(u.goHighScoreText.get()->text, std::to_string(u.score));
  EXPECT_TRUE(u.goHighScoreText.get()->object().activeInHierarchy());
  EXPECT_FALSE(u.goScoreText.get()->object().activeSelf());
  EXPECT_EQ(u.goScoreText.get()->text, u.scoreText.get()->text);
  EXPECT_EQ(u.goCoinText.get()->text, "37");

  // The effect is a root object placed at the label's x and y but with z 0, and it takes its
  // rotation from the car.
  auto effects = s.named("HighScoreParticle");
  ASSERT_EQ(effects.size(), 1u);
  auto* fx = effects[0];
  EXPECT_EQ(fx->parent(), nullptr);
  const eng::Vec3 label = u.goHighScoreText.get()->object().position();
  EXPECT_NEAR(fx->position().x, label.x, 1e-4);
  EXPECT_NEAR(fx->position().y, label.y, 1e-4);
  EXPECT_EQ(fx->position().z, 0);
  EXPECT_LT(eng::angleBetween(fx->rotation(), s.car().object().rotation()), 1e-3f);

  s.step(30);
  EXPECT_EQ(s.plays("Audio/HighScore"), highScoreSounds + 1) << "once per showing";
  EXPECT_EQ(s.named("HighScoreParticle").size(), 1u);
}

TEST(GameOverPanel, ARunBelowTheBestShowsItsScoreWithoutACelebration) {
  // The best score is stored before the scene opens, and 100000 is far beyond what a run of a
  // second and a half reaches.
  PreparedStore store([] { eng::Settings::get().setInt(game::keys::HighScore, 100000); });
  UiScene s(store.config());
  crashARun(s);
  auto& u = s.ui();
  ASSERT_TRUE(s.runUntilGameOverPanel());
  EXPECT_TRUE(u.goScoreText.get()->object().activeInHierarchy());
  EXPECT_FALSE(u.goHighScoreText.get()->object().activeSelf());
  EXPECT_EQ(u.goScoreText.get()->text, std::to_string(u.score));
  EXPECT_EQ(u.goHighScoreText.get()->text, "100000");
  EXPECT_EQ(s.plays("Audio/HighScore"), 0);
  EXPECT_TRUE(s.named("HighScoreParticle").empty());
}

struct Offer {
  const char* name;
  bool videoReady;
  int score;
  bool continued;
  bool offered;
};
// Failure messages name the case.
void PrintTo(const Offer& c, std::ostream* os) { *os << c.name; }

class ContinueOffer : public testing::TestWithParam<Offer> {};

TEST_P(ContinueOffer, ShowsOnlyWithAReadyVideoAScoreOf50AndNoContinueYet) {
  const Offer& c = GetParam();
  UiScene s;
  s.sdk->video->loaded = c.videoReady;
  crashARun(s);
  auto& u = s.ui();
  // Overwrites what the short run earned, after the crash and before the panel is filled, so each
  // case meets its exact score and flag.
  u.score = c.score;
  u.oneTimeContinue = c.continued;
  const int loads = s.sdk->video->loads;
  ASSERT_TRUE(s.runUntilGameOverPanel());
  EXPECT_EQ(game::isShown(u.gameOverContinue), c.offered);
  // The video is asked for first, whatever the score and the flag: without one ready, a load starts.
  EXPECT_EQ(s.sdk->video->loads, loads + (c.videoReady ? 0 : 1));
  if (c.offered) {
    EXPECT_EQ(s.h.probe("gameOverContinue")["interactable"], true);
  }
}

// 49 and 50 sit on either side of the limit. The two cases that lack a video and also fail another
// condition check that a load starts even when no offer could be made.
INSTANTIATE_TEST_SUITE_P(Conditions, ContinueOffer,
                         testing::Values(Offer{"Score49", true, 49, false, false},
                                         Offer{"Score50", true, 50, false, true},
                                         Offer{"HighScore", true, 5000, false, true},
                                         Offer{"NoVideoReady", false, 50, false, false},
                                         Offer{"NoVideoAndScore49", false, 49, false, false},
                                         Offer{"AlreadyContinued", true, 50, true, false},
                                         Offer{"NoVideoAndAlreadyContinued", false, 50, true, false}),
                         [](const testing::TestParamInfo<Offer>& i) { return std::string(i.param.name); });

TEST(GameOverPanel, TheSecondCrashOfARunFillsThePanelAgainWithoutTheOffer) {
  UiScene s;
  s.sdk->video->loaded = true;
  crashARun(s);
  auto& u = s.ui();
  // Puts the score above the limit of 50, so the first showing makes the offer.
  u.score = 60;
  ASSERT_TRUE(s.runUntilGameOverPanel());
  ASSERT_TRUE(game::isShown(u.gameOverContinue));
  const int sounds = s.plays("Audio/HighScore");

  s.car().Continue();  // what the continue video pays out
  // Without this the unsteered car could crash by itself before the second crash is requested.
  s.carIgnoresContacts();
  s.stepFor(3.2);  // the countdown
  ASSERT_FALSE(s.car().isGameOver);
  ASSERT_FALSE(game::isShown(u.gameOverPanel));
  s.stepFor(1.0);
  // With a video ready and the score still at least 60, the used continue is the only condition
  // left that can withhold the offer.
  s.sdk->video->loaded = true;
  s.crashNextFrame();
  s.step(1);
  ASSERT_TRUE(s.runUntilGameOverPanel());
  EXPECT_FALSE(game::isShown(u.gameOverContinue)) << "one continue per run";
  EXPECT_GE(u.score, 60);
  EXPECT_EQ(u.goHighScoreText.get()->text, std::to_string(game::Global::highScore()));
  EXPECT_EQ(s.plays("Audio/HighScore"), sounds + 1) << "the panel is filled again";
}

}  // namespace
}  // namespace ui_test
