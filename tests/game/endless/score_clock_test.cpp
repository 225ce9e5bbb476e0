// The score clock: ten points a second of running, the first 0.9 s after the
// start; the speed-up after 500 points; the best score followed tick by tick.
#include <gtest/gtest.h>

#include <climits>

#include "endless_run.h"
#include "engine/ui/text.h"
#include "game/core/global.h"

namespace endless_test {
namespace {

TEST(ScoreClock, FirstPointAt0_9sThenOneEveryTenthOfASecond) {
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  struct Check {
    int framesAfterStart;
    int score;
  };
  // At 60 frames a second: 0.883 s, 0.9 s, 1.0 s, 9.983 s and 10.0 s after the start.
  const Check checks[] = {{0, 0}, {53, 0}, {54, 1}, {60, 2}, {599, 91}, {600, 92}};
  int done = 0;
  for (const auto& c : checks) {
    run.step(c.framesAfterStart - done);
    done = c.framesAfterStart;
    SCOPED_TRACE(testing::Message() << run.sinceStart() << " s after the start");
    EXPECT_EQ(run.ui().score, c.score);
    EXPECT_EQ(run.ui().scoreText.get()->text, std::to_string(c.score));
  }
}

TEST(ScoreClock, SpeedIs4_3From501AndUntouchedUpTo500) {
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  run.car().speed = 2.5f;  // a designer speed other than the speed-up's
  run.ui().score = 497;    // fifty seconds of driving skipped
  struct Tick {
    int score;
    float speed;
  };
  const Tick ticks[] = {{498, 2.5f}, {499, 2.5f}, {500, 2.5f}, {501, 4.3f}, {502, 4.3f}};
  for (const auto& t : ticks) {
    while (run.ui().score < t.score) {
      if (t.score == 502) run.car().speed = 1;  // written again on every tick from 501 on
      run.step();
    }
    SCOPED_TRACE(testing::Message() << "score " << t.score);
    EXPECT_FLOAT_EQ(run.car().speed, t.speed);
  }
}

TEST(ScoreClock, AScoreAtTheTopOfTheRangeStaysThere) {
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  run.ui().score = INT_MAX - 1;
  run.step(54 + 30);  // the first tick, then five more
  EXPECT_EQ(run.ui().score, INT_MAX);
  EXPECT_EQ(run.ui().scoreText.get()->text, "2147483647");
  EXPECT_EQ(game::Global::highScore(), INT_MAX);
}

TEST(ScoreClock, BeatingTheBestScoreIsRecordedOnEveryLaterTick) {
  EndlessRun run;
  game::Global::setHighScore(3);
  run.start();
  run.carIgnoresContacts();
  auto& ui = run.ui();
  auto* newBest = ui.scoreText.get()->object().child(0);
  ASSERT_NE(newBest, nullptr);
  struct Tick {
    int score, best;
    bool beaten;
  };
  const Tick ticks[] = {{2, 3, false}, {3, 3, false}, {4, 4, true}, {5, 5, true}, {6, 6, true}};
  for (const auto& t : ticks) {
    while (ui.score < t.score) run.step();
    SCOPED_TRACE(testing::Message() << "score " << t.score);
    EXPECT_EQ(game::Global::highScore(), t.best);
    EXPECT_EQ(newBest->activeSelf(), t.beaten);
    EXPECT_EQ(ui.goScoreText.get()->object().activeSelf(), !t.beaten);
    EXPECT_EQ(ui.goHighScoreText.get()->object().activeSelf(), t.beaten);
  }
}

// "Retry" and "GoToHome" both build a fresh scene: nothing of the crashed run survives.
TEST(ScoreClock, ANewSceneAfterTheGameOverStartsFromZero) {
  struct Route {
    const char* button;
    bool homeScreen;  // GoToHome shows the home screen; Retry goes straight to a ready run
  };
  for (const Route& r : {Route{"retryBtn", false}, Route{"goHomeBtn", true}}) {
    SCOPED_TRACE(r.button);
    EndlessRun run;
    run.start();
    run.stepFor(1.5);
    run.car().speed = 4.3f;
    run.ui().oneTimeContinue = true;
    run.crashNextFrame();
    run.stepFor(0.7);
    ASSERT_TRUE(run.h.tap(r.button));
    run.step(2);
    EXPECT_EQ(run.ui().score, 0);
    EXPECT_FALSE(run.ui().oneTimeContinue);
    EXPECT_FALSE(run.ui().isPlaying);
    EXPECT_FLOAT_EQ(run.car().speed, 3.0f);
    EXPECT_TRUE(run.car().isGameOver);
    EXPECT_EQ(game::isShown(run.ui().HomeScreen), r.homeScreen);
    EXPECT_EQ(game::isShown(run.ui().playBtn), !r.homeScreen);
  }
}

}  // namespace
}  // namespace endless_test
