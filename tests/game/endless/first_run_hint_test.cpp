// The first run teaches steering: the lit halves with "hold to steer" show in a
// run until the player first steers, and never again after that, in this
// launch or the next.
#include <gtest/gtest.h>

#include "endless_run.h"
#include "engine/platform/settings.h"

namespace endless_test {
namespace {

bool hintShown(EndlessRun& run) { return run.h.probe("steerHint")["active"].get<bool>(); }

TEST(FirstRunHint, ShowsInTheFirstRunUntilThePlayerSteersThenNeverAgain) {
  EndlessRun run;
  run.prepare();
  EXPECT_FALSE(hintShown(run)) << "not before the run starts";
  ASSERT_TRUE(run.h.tap("playBtn"));
  run.carIgnoresContacts();
  run.stepFor(2);
  EXPECT_TRUE(hintShown(run));
  EXPECT_EQ(run.h.probe("steerHint/Title")["text"], "hold to steer");
  EXPECT_EQ(run.h.probe("steerHint/Keys")["text"], "or press \u2190 \u2192 (or A D)") << "a desktop has keys";
  ASSERT_TRUE(run.h.run("pad down dpad-up\nframes 1").ok);
  EXPECT_EQ(run.h.probe("steerHint/Keys")["text"], "or press \u2190 \u2192, or tilt the stick") << "a pad plugged in";
  ASSERT_TRUE(run.h.run("pad up dpad-up").ok);
  run.world().input.keyboard = false;  // a touch-only browser
  run.world().input.gamepadConnected = false;
  run.step();
  EXPECT_EQ(run.h.probe("steerHint/Keys")["text"], "") << "a phone names no keys";
  // A press through the hint steers: nothing in it takes presses.
  const double before = run.h.dump()["car"]["angle"];
  ASSERT_TRUE(run.h.run("hold left\nframes 10\nrelease").ok);
  EXPECT_GT(run.h.dump()["car"]["angle"].get<double>(), before + 1);
  EXPECT_FALSE(hintShown(run));
  EXPECT_EQ(eng::Settings::get().getInt("skivo.steerHintShown", 0), 1);

  // A new run, as after a retry or the next launch: no hint.
  run.world().loadSceneNow(0);
  run.step();
  run.endSplash();
  run.start();
  run.carIgnoresContacts();
  run.stepFor(2);
  EXPECT_FALSE(hintShown(run));
}

TEST(FirstRunHint, ACrashBeforeAnySteeringKeepsItForTheNextRun) {
  EndlessRun run;
  run.start();
  run.stepFor(1);
  EXPECT_TRUE(hintShown(run));
  run.crashNextFrame();
  run.stepFor(1);
  EXPECT_FALSE(hintShown(run)) << "the game-over card is not a run";
  EXPECT_EQ(eng::Settings::get().getInt("skivo.steerHintShown", 0), 0);
  run.world().loadSceneNow(0);
  run.step();
  run.endSplash();
  run.start();
  run.stepFor(0.5);
  EXPECT_TRUE(hintShown(run));
  // An arrow key counts as steering too.
  ASSERT_TRUE(run.h.run("key down right\nframes 2\nkey up right").ok);
  EXPECT_FALSE(hintShown(run));
}

}  // namespace
}  // namespace endless_test
