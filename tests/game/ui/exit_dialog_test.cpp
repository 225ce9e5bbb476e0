// The exit dialog opened by the back key: on the home screen "yes" quits the
// game, during a run it goes back to a fresh home screen; "no" closes it, lets
// time run again and brings the music back only to a run that was playing.
#include <gtest/gtest.h>

#include "engine/platform/settings.h"
#include "game/core/keys.h"
#include "support/ui_scene.h"

namespace ui_test {
namespace {

TEST(ExitDialog, OnTheHomeScreenNoClosesItWithTheMusicStillOffAndYesQuits) {
  UiScene s;
  auto& u = s.ui();
  auto* bg = s.audio().audioSourceBg.get();
  s.pressBack();
  ASSERT_TRUE(game::isShown(u.exitScreen));
  EXPECT_EQ(s.world().clock.timeScale, 0);

  ASSERT_TRUE(s.h.tap("exitNoBtn"));
  EXPECT_FALSE(game::isShown(u.exitScreen));
  EXPECT_EQ(s.world().clock.timeScale, 1);
  EXPECT_FALSE(u.isPause);
  EXPECT_TRUE(game::isShown(u.HomeScreen));
  EXPECT_FALSE(bg->enabled()) << "no run was started, so the music stays off";
  EXPECT_FALSE(s.world().quitRequested());

  s.pressBack();
  ASSERT_TRUE(game::isShown(u.exitScreen));
  // An eng::Ref turns false once its object is destroyed, so it tells a plain quit from a scene
  // reload, which would replace this controller.
  eng::Ref<game::UIManager> same(&u);
  ASSERT_TRUE(s.h.tap("exitYesBtn"));
  EXPECT_TRUE(s.h.device().quitRequested()) << "quitting goes through the device";
  EXPECT_TRUE(s.world().quitRequested());
  EXPECT_TRUE(same) << "quitting is not a reload";
}

TEST(ExitDialog, DuringARunNoResumesTheRunAndTheMusic) {
  UiScene s;
  s.startRun();
  s.stepFor(1.5);
  auto& u = s.ui();
  auto* bg = s.audio().audioSourceBg.get();
  ASSERT_TRUE(bg->isPlaying());

  s.pressBack();
  ASSERT_TRUE(game::isShown(u.exitScreen));
  EXPECT_TRUE(u.isPause);
  EXPECT_FALSE(bg->enabled());
  // Taken with the dialog already up, so the exact comparisons below cover only frames in which
  // time is stopped.
  const int score = u.score;
  const eng::Vec3 at = s.car().object().position();
  const double clock = s.world().clock.time;
  s.step(90);
  EXPECT_EQ(s.world().clock.time, clock) << "time stands while the dialog is up";
  EXPECT_EQ(u.score, score);
  EXPECT_EQ(s.car().object().position(), at);

  // Read before the tap, because resuming stores another track number. The check asks only for a
  // different value, so it does not depend on the order of the tracks.
  const int lastMusic = eng::Settings::get().getInt(game::keys::LastMusic, 0);
  ASSERT_TRUE(s.h.tap("exitNoBtn"));
  EXPECT_FALSE(game::isShown(u.exitScreen));
  EXPECT_EQ(s.world().clock.timeScale, 1);
  EXPECT_FALSE(u.isPause);
  EXPECT_TRUE(bg->isPlaying()) << "the music comes back with the run";
  EXPECT_NE(eng::Settings::get().getInt(game::keys::LastMusic, 0), lastMusic) << "with the next track";
  // The flags could be right with the run still stuck, so a second of driving must also raise the
  // score and move the car.
  s.stepFor(1.0);
  EXPECT_GT(u.score, score);
  EXPECT_NE(s.car().object().position(), at);
}

TEST(ExitDialog, DuringARunYesReturnsToAFreshHomeScreenWithoutQuitting) {
  UiScene s;
  s.startRun();
  s.stepFor(1.5);
  ASSERT_GT(s.ui().score, 0);
  eng::Ref<game::UIManager> old(&s.ui());
  s.pressBack();
  ASSERT_TRUE(s.h.tap("exitYesBtn"));
  // The reload is done by the end of this frame and destroys the old controller. A plain reference
  // from before it would dangle, so u is fetched only afterwards.
  s.step(1);
  EXPECT_FALSE(old) << "the endless scene was reloaded";
  EXPECT_FALSE(s.world().quitRequested());
  EXPECT_FALSE(s.h.device().quitRequested());
  auto& u = s.ui();
  EXPECT_TRUE(game::isShown(u.HomeScreen));
  EXPECT_FALSE(game::isShown(u.exitScreen));
  EXPECT_FALSE(game::isShown(u.endlessGamePanel));
  EXPECT_EQ(u.score, 0);
  EXPECT_EQ(s.world().clock.timeScale, 1) << "the fresh scene runs";
}

// The pause button halts the car through isGameOver as well as stopping the clock, while the
// dialog's "no" restarts only the clock. That leaves timeScale at 1 with the score and the car
// standing still.
TEST(ExitDialog, NoAfterThePauseButtonLeavesTheCarHaltedUntilTwoMorePausePresses) {
  UiScene s;
  s.startRun();
  s.stepFor(1.5);
  auto& u = s.ui();
  auto& car = s.car();
  ASSERT_TRUE(s.h.tap("pauseBtnImg"));
  ASSERT_EQ(s.world().clock.timeScale, 0);
  s.pressBack();
  ASSERT_TRUE(s.h.tap("exitNoBtn"));

  EXPECT_EQ(s.world().clock.timeScale, 1);
  EXPECT_TRUE(car.isGameOver) << "the car stays halted";
  const int score = u.score;
  const eng::Vec3 at = car.object().position();
  s.stepFor(1.0);
  EXPECT_EQ(u.score, score);
  EXPECT_EQ(car.object().position(), at);

  // The first press takes timeScale from 1 back to 0, and the second from 0 to 1, but the car
  // waits for the countdown.
  ASSERT_TRUE(s.h.tap("pauseBtnImg"));
  EXPECT_EQ(s.world().clock.timeScale, 0) << "the first press pauses again";
  EXPECT_TRUE(car.isGameOver);
  ASSERT_TRUE(s.h.tap("pauseBtnImg"));
  EXPECT_EQ(s.world().clock.timeScale, 1) << "the second press resumes with the countdown";
  // 2.9 seconds falls just short of the three-second countdown, and 0.2 more makes 3.1, so the
  // release is bracketed without naming an exact frame.
  s.stepFor(2.9);
  EXPECT_TRUE(car.isGameOver) << "still counting down";
  s.stepFor(0.2);
  EXPECT_FALSE(car.isGameOver);
  s.stepFor(1.0);
  EXPECT_GT(u.score, score);
}

}  // namespace
}  // namespace ui_test
