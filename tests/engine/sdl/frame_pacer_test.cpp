// Frame steps and 60 Hz pacing of the window loop.
#include "engine/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace eng::sdl {
namespace {

using Clock = FramePacer::Clock;
Clock::time_point at(double seconds) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds + 1000)));
}
double secs(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TEST(FramePacer, StepsAreTheRealTimeClampedToATwentiethOfASecond) {
  FramePacer p;
  EXPECT_DOUBLE_EQ(p.step(at(0)), 1.0 / 60);  // the first frame
  EXPECT_NEAR(p.step(at(0.016)), 0.016, 1e-9);
  EXPECT_NEAR(p.step(at(0.040)), 0.024, 1e-9);
  EXPECT_DOUBLE_EQ(p.step(at(3.0)), 1.0 / 20);  // a stall (a dragged window) is clamped
  EXPECT_NEAR(p.step(at(3.0)), 0, 1e-12);
}

TEST(FramePacer, SleepsToTheNextSixtiethAndKeepsTheRhythm) {
  FramePacer p;
  p.step(at(0));
  EXPECT_NEAR(secs(p.waitTime(at(0.005))), 1.0 / 60 - 0.005, 1e-6);  // a fast frame waits for the mark
  p.step(at(1.0 / 60));
  // A frame that overran a little is followed by a shorter wait, so the
  // average stays at 60 Hz.
  p.step(at(2.0 / 60 + 0.004));
  EXPECT_NEAR(secs(p.waitTime(at(2.0 / 60 + 0.006))), 1.0 / 60 - 0.006, 1e-6);
  EXPECT_EQ(p.waitTime(at(3.0 / 60 + 0.001)), Clock::duration::zero());  // late: no wait at all
  // After a long stall the rhythm starts again from now instead of racing to catch up.
  p.step(at(5.0));
  EXPECT_NEAR(secs(p.deadline() - at(5.0)), 1.0 / 60, 1e-6);
}

TEST(FramePacer, TrustsVsyncOnlyWhileItReallyHoldsFramesBack) {
  FramePacer p;
  p.setTrustVsync(true);
  double t = 0;
  p.step(at(t));
  for (int i = 0; i < 60; ++i) p.step(at(t += 1.0 / 60));  // presents that wait for the display
  EXPECT_EQ(p.waitTime(at(t + 0.002)), Clock::duration::zero());
  for (int i = 0; i < 60; ++i) p.step(at(t += 0.002));  // a driver that ignores vsync
  EXPECT_GT(secs(p.waitTime(at(t + 0.002))), 0.01);
}

TEST(FramePacer, HiddenFramesAreSixtiethsRunTogetherAtEachWakeUpAndNoTimeIsLost) {
  FramePacer p;
  p.step(at(0));
  p.setHidden(true);
  // Asleep until a wake-up's worth of frames is owed.
  EXPECT_NEAR(secs(p.waitTime(at(0.001))), FramePacer::kHiddenWake - 0.001, 1e-6);
  int frames = 0;
  while (p.owed(at(0.25))) {
    EXPECT_DOUBLE_EQ(p.step(at(0.25)), 1.0 / 60) << "frame " << frames;
    ++frames;
  }
  EXPECT_EQ(frames, 15) << "the frames due at 1/60, 2/60 ... 15/60 s";
  EXPECT_GT(secs(p.waitTime(at(0.25))), 0.2);
  // Woken early (the window shown again): the next frame is the real time since the last one's mark.
  p.setHidden(false);
  EXPECT_NEAR(p.step(at(0.26)), 0.26 - 15.0 / 60, 1e-6);

  // A stopped process is not raced through the time it was stopped.
  p.setHidden(true);
  EXPECT_DOUBLE_EQ(p.step(at(60)), 1.0 / 60);
  EXPECT_FALSE(p.owed(at(60)));
}

}  // namespace
}  // namespace eng::sdl
