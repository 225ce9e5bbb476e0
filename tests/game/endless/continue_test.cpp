// The continue after a crash: the car goes back on a recorded road point, stones
// and road blocks go, coins stay, and a 3-2-1 countdown resumes the run with
// obstacles again 0.6 s after it.
#include <gtest/gtest.h>

#include "endless_run.h"
#include "engine/render/animator.h"

namespace endless_test {
namespace {

constexpr double kFrame = eng::World::kHeadlessStep;

// A recorded history of n positions and m rotations, each entry telling its index.
void recordHistory(game::TrailRendererWith2DCollider& road, size_t n, size_t m) {
  road.newCP.clear();
  road.newCR.clear();
  for (size_t i = 0; i < n; ++i) road.newCP.push_back({static_cast<float>(i), 2.0f * static_cast<float>(i), 0});
  for (size_t i = 0; i < m; ++i) road.newCR.push_back(eng::Quat::aboutZ(static_cast<float>(i)));
}

TEST(Continue, TheCarGoesTo20PointsBehindTheMiddleOfTheHistoryOrToItsOldestPoint) {
  struct Case {
    size_t positions, rotations;
    size_t positionIndex, rotationIndex;
  };
  const Case cases[] = {
      {1, 1, 0, 0},        // fewer than 40 points: the oldest one
      {39, 39, 0, 0},      //
      {40, 40, 0, 0},      // 40 / 2 - 20
      {41, 41, 0, 0},      //
      {42, 42, 1, 1},      //
      {101, 101, 30, 30},  //
      {60, 100, 10, 30},   // each list by its own length
  };
  EndlessRun run;
  run.start();
  run.stepFor(0.5);
  run.crashNextFrame();
  run.stepFor(1.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.positions << " positions, " << c.rotations << " rotations");
    recordHistory(run.road(), c.positions, c.rotations);
    run.car().Continue();
    EXPECT_EQ(run.car().object().position(), run.road().newCP[c.positionIndex]);
    EXPECT_LT(eng::angleBetween(run.car().object().rotation(), run.road().newCR[c.rotationIndex]), 1e-3f);
  }
}

TEST(Continue, ClearsObstaclesKeepsCoinsAndResumesAfterTheCountdown) {
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  run.keepRoadHeadInRange();
  run.stepFor(3.0);
  auto& gm = run.gm();
  auto& res = eng::Resources::get();
  // Besides what the run placed, one of each kind off the road.
  run.world().instantiate(res.templ("Prefab/Stone"), {40, 0, 0}, {}, gm.Obstacles.get());
  run.world().instantiate(res.templ("Prefab/RoadBlock2"), {42, 0, 0}, {}, gm.Obstacles.get());
  run.world().instantiate(res.templ("Prefab/Coin"), {44, 0, 0}, {});
  run.crashNextFrame();
  run.step();
  ASSERT_TRUE(run.car().isGameOver);
  run.carIgnoresContacts();
  run.stepFor(1.3);  // the obstacle call due while crashed has fired and ended the chain
  ASSERT_TRUE(game::isShown(run.ui().gameOverPanel));
  ASSERT_FALSE(run.ui().isInvoking("RandomInvoke"));
  ASSERT_GE(gm.Obstacles.get()->childCount(), 2u);
  const size_t coins = run.tagged("Coin").size();

  auto& road = run.road();
  ASSERT_GE(road.newCP.size(), 40u);
  const eng::Vec3 point = road.newCP[road.newCP.size() / 2 - 20];
  const eng::Quat heading = road.newCR[road.newCR.size() / 2 - 20];

  auto& car = run.car();
  auto& ui = run.ui();
  car.Continue();
  const double continuedAt = run.world().clock.time;
  EXPECT_EQ(car.object().position(), point);
  EXPECT_LT(eng::angleBetween(car.object().rotation(), heading), 1e-3f);
  EXPECT_TRUE(ui.oneTimeContinue);
  EXPECT_FALSE(game::isShown(ui.gameOverPanel));
  EXPECT_TRUE(game::isShown(ui.endlessGamePanel));
  EXPECT_TRUE(car.vibrateAnim.get()->getBool("CarVibration"));
  for (size_t i : {1, 2, 3, 4}) EXPECT_TRUE(car.object().child(i)->activeSelf()) << "child " << i;
  EXPECT_EQ(gm.Obstacles.get()->childCount(), 0u);
  EXPECT_EQ(run.tagged("Stone").size() + run.tagged("Platform").size(), 0u);
  EXPECT_EQ(run.tagged("Coin").size(), coins);
  EXPECT_EQ(run.countdownText(), "3");

  PlacementWatch placements(run.world());
  struct Shown {
    double from, to;
    const char* text;
  };
  const Shown steps[] = {{0, 1, "3"}, {1, 2, "2"}, {2, 3, "1"}};
  for (;;) {
    run.step();
    const double t = run.world().clock.time - continuedAt;
    EXPECT_FALSE(placements.look().any()) << t;
    if (t >= 3 - 1e-6) break;
    for (const auto& s : steps) {
      if (t >= s.from - 1e-6 && t < s.to - 1e-6) {
        EXPECT_EQ(run.countdownText(), s.text) << t << " s after the continue";
      }
    }
    EXPECT_TRUE(car.isGameOver) << t;
    EXPECT_TRUE(ui.isPause) << t;
    EXPECT_EQ(car.object().position(), point) << "the car waits in place";
  }
  EXPECT_FALSE(car.isGameOver);
  EXPECT_FALSE(ui.isPause);
  EXPECT_EQ(run.countdownText(), "");
  EXPECT_TRUE(ui.pauseBtnImg.get()->object().activeSelf());

  // Obstacle generation comes back 0.6 s after the countdown, as one chain.
  const double resumedAt = run.world().clock.time;
  std::vector<double> calls;
  while (run.world().clock.time - resumedAt < 3) {
    run.step();
    if (placements.look().any()) calls.push_back(run.world().clock.time - resumedAt);
  }
  ASSERT_FALSE(calls.empty());
  EXPECT_NEAR(calls[0], 0.6, kFrame);
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_GT(calls[i] - calls[i - 1], 0.9 - kFrame);
  EXPECT_TRUE(ui.isInvoking("RandomInvoke"));
}

}  // namespace
}  // namespace endless_test
