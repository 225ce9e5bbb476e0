// The window in the background: a run that loses the focus or is minimised
// pauses as the pause button pauses it, stays paused when the window comes
// back, and resumes with the 3-2-1 only on the player's own press; the sound
// goes quiet while the window is minimised.
#include <gtest/gtest.h>

#include "endless_run.h"
#include "engine/audio/audio_system.h"

namespace endless_test {
namespace {

// What the pause button leaves behind.
struct PauseState {
  bool isPause, carStopped, roadPausing;
  float timeScale;
  std::string pauseSprite;
  bool operator==(const PauseState&) const = default;
};

PauseState pauseState(EndlessRun& run) {
  return {run.ui().isPause, run.car().isGameOver, run.road().pausing, static_cast<float>(run.world().clock.timeScale),
          run.ui().pauseBtnImg.get()->sprite->path};
}

struct Leaving {
  const char* name;
  bool focused, minimised;
};

class InTheBackground : public testing::TestWithParam<Leaving> {};

TEST_P(InTheBackground, ARunPausesAsThePauseButtonPausesItAndWaitsForThePlayer) {
  // The pause button's own pause, for comparison.
  PauseState byButton;
  {
    EndlessRun run;
    run.start();
    run.carIgnoresContacts();
    run.stepFor(2);
    ASSERT_TRUE(run.h.tap("pauseBtnImg"));
    byButton = pauseState(run);
  }
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  run.stepFor(2);
  const int score = run.ui().score;
  auto& in = run.world().input;
  in.windowFocused = GetParam().focused;
  in.windowMinimised = GetParam().minimised;
  run.step();
  EXPECT_EQ(pauseState(run), byButton);

  // Back in front: still paused, however long the player takes.
  in.windowFocused = true;
  in.windowMinimised = false;
  run.step(300);
  EXPECT_TRUE(run.ui().isPause);
  EXPECT_EQ(run.ui().score, score);

  // The player's press: 3, 2, 1, and the run goes on.
  ASSERT_TRUE(run.h.tap("pauseBtnImg"));
  run.stepFor(2.5);
  EXPECT_TRUE(run.ui().isPause) << "still counting down";
  run.stepFor(1);
  EXPECT_FALSE(run.ui().isPause);
  EXPECT_FALSE(run.car().isGameOver);
  run.stepFor(1);
  EXPECT_GT(run.ui().score, score);
}

INSTANTIATE_TEST_SUITE_P(Ways, InTheBackground,
                         testing::Values(Leaving{"FocusLost", false, false}, Leaving{"Minimised", true, true},
                                         Leaving{"Both", false, true}),
                         [](const testing::TestParamInfo<Leaving>& p) { return std::string(p.param.name); });

TEST(Background, AResumeCountdownStopsWhenTheWindowGoesAndThePlayersPressStartsItAfresh) {
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  run.stepFor(2);
  ASSERT_TRUE(run.h.tap("pauseBtnImg"));
  const PauseState paused = pauseState(run);
  const int score = run.ui().score;
  ASSERT_TRUE(run.h.tap("pauseBtnImg"));  // 3, 2, 1 ...
  run.stepFor(1.5);
  ASSERT_TRUE(run.h.probe("CountDownText")["exists"]);

  auto& in = run.world().input;
  in.windowFocused = false;
  run.step();
  EXPECT_EQ(pauseState(run), paused) << "back to the pause the countdown started from";
  EXPECT_FALSE(run.h.probe("CountDownText")["exists"]) << "the counter is gone";
  run.step(300);  // long enough for the old countdown to have run out many times
  in.windowFocused = true;
  run.step(300);
  EXPECT_EQ(pauseState(run), paused) << "nothing resumed behind the window";
  EXPECT_EQ(run.ui().score, score);

  ASSERT_TRUE(run.h.tap("pauseBtnImg"));
  run.stepFor(2.5);
  EXPECT_TRUE(run.ui().isPause) << "a whole new countdown";
  run.stepFor(1);
  EXPECT_FALSE(run.ui().isPause);
  run.stepFor(1);
  EXPECT_GT(run.ui().score, score);
}

TEST(Background, OutsideARunNothingPauses) {
  EndlessRun run;
  run.step();
  run.endSplash();
  run.world().input.windowFocused = false;
  run.step(10);
  EXPECT_FALSE(run.ui().isPause) << "the home screen";
  EXPECT_EQ(run.world().clock.timeScale, 1);
  run.world().input.windowFocused = true;
  run.prepare();
  run.world().input.windowFocused = false;
  run.step(10);
  EXPECT_FALSE(run.ui().isPause) << "a run not started yet";
  EXPECT_TRUE(run.h.tap("playBtn")) << "its start control is still there";
}

TEST(Background, TheSoundIsQuietOnlyWhileTheWindowIsMinimised) {
  EndlessRun run;
  run.start();
  auto& audio = run.world().system<eng::AudioSystem>();
  const float volume = audio.listenerVolume();
  ASSERT_GT(volume, 0);
  run.world().input.windowMinimised = true;
  run.step();
  EXPECT_EQ(audio.backend().masterVolume(), 0);
  EXPECT_EQ(audio.listenerVolume(), volume) << "the game's own volume is kept";
  audio.setListenerVolume(volume);  // a switch flipped meanwhile does not unmute
  EXPECT_EQ(audio.backend().masterVolume(), 0);
  run.world().input.windowMinimised = false;
  run.step();
  EXPECT_EQ(audio.backend().masterVolume(), volume);
  run.world().input.windowFocused = false;  // behind another window, but shown: still heard
  run.step();
  EXPECT_EQ(audio.backend().masterVolume(), volume);
}

}  // namespace
}  // namespace endless_test
