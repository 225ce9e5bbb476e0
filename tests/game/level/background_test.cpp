// A level run whose window goes to the background stops behind the exit
// dialog, as the back key stops it (a level has no pause button), and "no"
// takes the player back to it.
#include <gtest/gtest.h>

#include "support/level_scene.h"

namespace {

TEST(LevelInTheBackground, TheRunStopsBehindTheExitDialogUntilThePlayerAnswers) {
  test::LevelScene level(2);
  level.start();
  level.carIgnoresContacts();
  level.stepFor(1);
  level.world().input.windowFocused = false;
  level.step();
  const eng::Vec3 at = level.car().object().position();
  EXPECT_TRUE(level.lm().isPause);
  EXPECT_EQ(level.world().clock.timeScale, 0);
  EXPECT_EQ(level.h.probe("lExitScreen")["active"], true);
  level.world().input.windowFocused = true;
  level.step(120);
  EXPECT_EQ(level.car().object().position(), at) << "nothing moved while the dialog waited";
  ASSERT_TRUE(level.h.tap("exitNoBtn"));
  level.stepFor(0.5);
  EXPECT_FALSE(level.lm().isPause);
  EXPECT_NE(level.car().object().position(), at);
}

}  // namespace
