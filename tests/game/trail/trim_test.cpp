// Trimming the strip's tail, and the road's history that follows its strip.
#include <gtest/gtest.h>

#include <cmath>

#include "trail_run.h"

namespace trail_test {
namespace {

void expectInvariants(const game::TrailStrip& s) {
  EXPECT_EQ(s.left().size(), s.right().size());
  EXPECT_EQ(s.centerPositions.size(), s.left().size() + 1);
}

// The oldest centre point is measured: a strip from 3 below the car with pairs
// made 2.5 and 2 below it, trimmed with different distances.
TEST(Trim, TheOldestCentreAtOrBeyondTheDistanceGoesOnePairPerCall) {
  struct Case {
    float distance;
    size_t removedAfterCall[4];
  };
  const Case cases[] = {
      {3.0f, {1, 1, 1, 1}},  // exactly at the distance: trimmed
      {std::nextafter(3.0f, 4.0f), {0, 0, 0, 0}},
      {2.5f, {1, 2, 2, 2}},
      {0.0f, {1, 2, 2, 2}},  // no pair left: nothing more goes
  };
  TrailRun run;
  run.car().object().setPosition({0, 0, 0});  // on the home screen the car stands still
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance);
    auto& o = run.world().create("Probe");
    o.setPosition({0, -3, 0});
    auto& s = o.add<ProbeStrip>();
    s.beginStrip(3);
    for (float y : {-2.5f, -2.0f}) {
      o.setPosition({0, y, 0});
      ASSERT_TRUE(s.TryAddVertices());
    }
    s.distenceForRemove = c.distance;
    for (size_t call = 0; call < 4; ++call) {
      s.RemoveLast();
      EXPECT_EQ(s.left().size(), 2 - c.removedAfterCall[call]) << "after call " << call + 1;
      expectInvariants(s);
    }
    EXPECT_EQ(s.centerPositions.front(), (eng::Vec3{0, -2, 0})) << "the newest end stays";
  }
}

TEST(RoadHistory, FollowsTheRoadStripInReverseThroughAddsAndTrims) {
  TrailRun run;
  run.start();
  run.carIgnoresContacts();
  auto& road = run.road();
  // The start point, seeded into both at the start (the leader has since moved less than a pair's step).
  ASSERT_EQ(road.centerPositions.size(), 1u);
  ASSERT_EQ(road.newCP.size(), 1u);
  EXPECT_EQ(road.newCP.front(), road.centerPositions.front());
  EXPECT_LT(eng::distance(road.newCP.front(), road.object().position()), road.vertexDistanceMin);
  int adds = 0, trims = 0;
  for (int frame = 0; frame < 420; ++frame) {
    const eng::Vec3 front = road.centerPositions.front(), back = road.centerPositions.back();
    run.step();
    if (road.centerPositions.front() != front) ++adds;
    if (road.centerPositions.back() != back) ++trims;
    ASSERT_EQ(road.newCP.size(), road.centerPositions.size()) << "frame " << frame;
    ASSERT_EQ(road.newCR.size(), road.centerPositions.size()) << "frame " << frame;
    auto cp = road.newCP.rbegin();
    for (const auto& c : road.centerPositions) ASSERT_EQ(*cp++, c) << "frame " << frame;
    expectInvariants(road);
    expectInvariants(run.border(true));
    expectInvariants(run.border(false));
  }
  EXPECT_GT(adds, 100);
  EXPECT_GT(trims, 10);
}

// Trimming looks at no flag: after a crash the tails are still cut back.
TEST(Trim, GoesOnAfterACrash) {
  TrailRun run;
  run.start();
  run.carIgnoresContacts();
  run.stepFor(2.5);
  run.crashNextFrame();
  run.step();
  ASSERT_TRUE(run.car().isGameOver);
  ASSERT_TRUE(run.ui().isPause);
  game::TrailStrip* strips[] = {&run.road(), &run.border(true), &run.border(false)};
  size_t before[3];
  for (int i = 0; i < 3; ++i) {
    strips[i]->distenceForRemove = 1.0f;  // most of each strip now lies beyond reach of the car
    before[i] = strips[i]->left().size();
  }
  run.stepFor(2.0);  // 200 trim calls per strip, more than any of them has pairs
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i == 0 ? "road" : i == 1 ? "right border" : "left border");
    EXPECT_LT(strips[i]->left().size(), before[i]);
    expectInvariants(*strips[i]);
    // Cut back until the oldest centre is within reach, or no pair is left.
    const float reach = eng::distance(strips[i]->centerPositions.back(), run.car().object().position());
    EXPECT_TRUE(reach < 1.0f || strips[i]->left().empty()) << reach;
  }
  EXPECT_EQ(run.road().newCP.size(), run.road().centerPositions.size());
}

}  // namespace
}  // namespace trail_test
