// Pause and resume with the pause button: a pause freezes the score, the obstacles and the road; the
// resume counts 3, 2, 1 and one obstacle chain runs again 0.6 s after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "endless_run.h"
#include "engine/render/animator.h"

namespace endless_test {
namespace {

constexpr double kFrame = eng::World::kHeadlessStep;

struct Frozen {
  int score;
  eng::Vec3 leader;
  size_t roadPairs, borderPoints;
};

Frozen snapshot(EndlessRun& run) {
  return {run.ui().score, run.tunel().position(), run.road().left().size(), run.gm().pointsParent.get()->childCount()};
}

void expectUnchanged(EndlessRun& run, const Frozen& before) {
  Frozen now = snapshot(run);
  EXPECT_EQ(now.score, before.score);
  EXPECT_EQ(now.leader, before.leader);
  EXPECT_EQ(now.roadPairs, before.roadPairs);
  EXPECT_EQ(now.borderPoints, before.borderPoints);
}

TEST(PauseAndResume, APauseFreezesTheRunAndTheResumeCountsDownFromThree) {
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  run.keepRoadHeadInRange();
  run.stepFor(2.5);
  PlacementWatch placements(run.world());
  auto& ui = run.ui();
  auto& car = run.car();

  auto offered = [&run] {
    auto names = run.h.controls();
    return std::find(names.begin(), names.end(), "pauseBtnImg") != names.end();
  };
  ASSERT_TRUE(offered()) << "the pause button shows once the run starts";
  ASSERT_TRUE(run.h.tap("pauseBtnImg"));
  EXPECT_EQ(run.world().clock.timeScale, 0);
  EXPECT_TRUE(ui.isPause);
  EXPECT_TRUE(car.isGameOver);
  EXPECT_TRUE(run.road().pausing);
  EXPECT_FALSE(car.vibrateAnim.get()->getBool("CarVibration"));
  EXPECT_EQ(ui.pauseBtnImg.get()->sprite->path, "Sprite/Slicing/play");
  for (size_t c : {1, 2, 3}) EXPECT_FALSE(car.object().child(c)->activeSelf()) << "child " << c;
  EXPECT_TRUE(car.object().child(4)->activeSelf());

  // Three seconds of frames with time stopped: nothing moves.
  Frozen before = snapshot(run);
  const double pausedAt = run.world().clock.time;
  for (int i = 0; i < 180; ++i) {
    run.step();
    EXPECT_FALSE(placements.look().any());
  }
  EXPECT_EQ(run.world().clock.time, pausedAt);
  expectUnchanged(run, before);

  // The second press resumes: time runs again, but the run waits for the countdown.
  ASSERT_TRUE(run.h.tap("pauseBtnImg"));
  const double resumedAt = run.world().clock.time;
  EXPECT_FALSE(offered()) << "no pause button during the countdown";
  EXPECT_EQ(run.world().clock.timeScale, 1);
  EXPECT_EQ(run.countdownText(), "3");
  EXPECT_EQ(ui.pauseBtnImg.get()->sprite->path, "Sprite/Slicing/pause");
  struct Shown {
    double from, to;  // seconds after the press
    const char* text;
  };
  const Shown steps[] = {{0, 1, "3"}, {1, 2, "2"}, {2, 3, "1"}};
  for (;;) {
    run.step();
    const double t = run.world().clock.time - resumedAt;
    EXPECT_FALSE(placements.look().any()) << t;
    if (t >= 3 - 1e-6) break;  // due within the clock's tolerance
    for (const auto& s : steps) {
      if (t >= s.from - 1e-6 && t < s.to - 1e-6) {
        EXPECT_EQ(run.countdownText(), s.text) << t << " s after the press";
      }
    }
    EXPECT_TRUE(ui.isPause) << t;
  }
  // The countdown's last step has run: the run goes on, the countdown is gone.
  EXPECT_NEAR(run.world().clock.time - resumedAt, 3.0, 1e-6);
  EXPECT_EQ(run.countdownText(), "");
  EXPECT_FALSE(ui.isPause);
  EXPECT_FALSE(car.isGameOver);
  EXPECT_FALSE(run.road().pausing);
  EXPECT_TRUE(car.vibrateAnim.get()->getBool("CarVibration"));
  for (size_t c : {1, 2, 3}) EXPECT_TRUE(car.object().child(c)->activeSelf()) << "child " << c;
  expectUnchanged(run, before);
  EXPECT_TRUE(offered());
  EXPECT_TRUE(ui.isInvoking("RandomInvoke"));

  // Obstacles: the first placement 0.6 s after the countdown, then one chain's pace
  // (0.9, 1.0 or 1.2 s apart, never two calls at once).
  const double resumeEnd = run.world().clock.time;
  std::vector<double> calls;
  while (run.world().clock.time - resumeEnd < 10) {
    run.step();
    auto news = placements.look();
    EXPECT_LE(news.obstacles, 1);
    EXPECT_LE(news.coins, 1);
    if (news.any()) calls.push_back(run.world().clock.time - resumeEnd);
  }
  ASSERT_GE(calls.size(), 8u);
  EXPECT_NEAR(calls[0], 0.6, kFrame);
  for (size_t i = 1; i < calls.size(); ++i) {
    const double gap = calls[i] - calls[i - 1];
    const bool onePace = std::fabs(gap - 0.9) < kFrame || std::fabs(gap - 1.0) < kFrame ||
                         std::fabs(gap - 1.2) < kFrame;
    EXPECT_TRUE(onePace) << "calls " << i - 1 << " and " << i << " are " << gap << " s apart";
  }
  EXPECT_GT(run.ui().score, before.score + 90);  // the score clock ran again, without a restart
}

}  // namespace
}  // namespace endless_test
