// The road leader: its strip start, its reach towards the car, and its turns.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "trail_run.h"

namespace trail_test {
namespace {

TEST(RoadStart, RoadAndBorderStripsStartWhereTheirBuildersAre) {
  TrailRun run;
  run.prepare();
  const eng::Vec3 leaderAt = run.road().object().position();
  const eng::Vec3 rightAt = run.border(true).object().position(), leftAt = run.border(false).object().position();
  EXPECT_FALSE(run.road().stripStarted());
  auto* cam = run.world().system<eng::RenderSystem>().mainCamera();
  ASSERT_NE(cam, nullptr);
  // Twice the depth of the view's bottom edge below the world origin, as the view
  // stands when the run starts (the car, and the camera with it, move on in that frame).
  const float bottomEdge = cam->object().position().y - cam->orthographicSize;
  run.h.tap("playBtn");
  struct Case {
    const char* name;
    game::TrailStrip* strip;
    eng::Vec3 startedAt;
    float trailZ;
    int drawOrder;
  };
  const Case cases[] = {{"road", &run.road(), leaderAt, 0, 3},
                        {"right border", &run.border(true), rightAt, -0.1f, 4},
                        {"left border", &run.border(false), leftAt, -0.1f, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.strip->centerPositions.back(), c.startedAt);
    auto* trail = c.strip->trailObject();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->parent(), nullptr);
    EXPECT_EQ(trail->position(), (eng::Vec3{0, 0, c.trailZ}));
    auto* renderer = trail->get<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingOrder, c.drawOrder);
    EXPECT_EQ(renderer->material.color, c.strip->trailMaterial.color);
    EXPECT_NEAR(c.strip->distenceForRemove, std::fabs(2 * bottomEdge), 1e-4f);
  }
}

// The car is held in place (its component off) so that the distance stays put.
// The leader moves only up to the reach distance; it still turns within one step
// beyond it, where it stands in its stop-and-go with the car, and not farther out.
TEST(RoadLeader, MovesUpToExactlyTheTrimmingDistanceAndTurnsWithinOneStepBeyond) {
  struct Case {
    const char* name;
    float (*reach)(float distance, float step);
    bool moves, turns;
  };
  const Case cases[] = {
      {"at the distance", [](float d, float) { return d; }, true, true},
      {"just beyond it", [](float d, float) { return std::nextafter(d, 0.0f); }, false, true},
      {"almost a step beyond it", [](float d, float step) { return d - step * 0.99f; }, false, true},
      {"farther out", [](float d, float step) { return d - step * 1.01f; }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrailRun run;
    run.start();
    run.carIgnoresContacts();
    run.stepFor(0.5);
    auto& car = run.car();
    car.setEnabled(false);
    auto& road = run.road();
    auto& leader = road.object();
    const float step = car.speed * 1.5f * 0.02f;
    EXPECT_FLOAT_EQ(road.advance(), step);
    const float d = eng::distance(leader.position(), car.object().position());
    road.distenceForRemove = c.reach(d, step);
    const eng::Vec3 before = leader.position();
    const size_t pairs = road.left().size();
    run.step();
    EXPECT_FLOAT_EQ(road.myDistenceFromPlayer, d);
    if (c.moves) {
      EXPECT_NEAR(eng::distance(before, leader.position()), step, 1e-5f);
    } else {
      EXPECT_EQ(leader.position(), before);
      run.step(10);
      EXPECT_EQ(road.left().size(), pairs) << "no pairs while it waits";
    }
    run.world().tweens.stopAll();
    road.ChangeLineDirection();
    EXPECT_EQ(run.world().tweens.isRunning(leader, eng::Tweens::Kind::Rotate), c.turns);
  }
}

TEST(RoadLeader, TheFirstTurnComesWithTheStartThenOneEveryHundredFixedSteps) {
  TrailRun run;
  run.prepare();
  auto& tweens = run.world().tweens;
  auto& leader = run.road().object();
  run.step(30);
  EXPECT_FALSE(tweens.isRunning(leader, eng::Tweens::Kind::Rotate)) << "no turn before the start";
  run.h.tap("playBtn");
  const double startedAt = run.world().clock.time;
  EXPECT_TRUE(tweens.isRunning(leader, eng::Tweens::Kind::Rotate)) << "turning in the start frame";
  run.carIgnoresContacts();
  run.road().distenceForRemove = 1e6f;  // the leader never waits for the car
  for (double next : {2.0, 4.0}) {
    tweens.stopAll();
    for (;;) {
      run.step();
      const double t = run.world().clock.time - startedAt;
      if (t >= next - 1e-6) break;
      ASSERT_FALSE(tweens.isRunning(leader, eng::Tweens::Kind::Rotate)) << t << " s after the start";
    }
    EXPECT_TRUE(tweens.isRunning(leader, eng::Tweens::Kind::Rotate)) << next << " s after the start";
  }
}

}  // namespace
}  // namespace trail_test
