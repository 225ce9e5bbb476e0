// Where the road head is on screen: just beyond the top of the view, so that the
// road's growing end, its turns and the obstacles placed at the head come into
// view already laid, at the designer speed and at the speed after 500 points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/endless_autopilot.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "trail_run.h"

namespace trail_test {
namespace {

// How far a world point lies outside the view, in world units (negative: inside).
float outside(const eng::Camera& cam, eng::Vec3 p) {
  const eng::Vec3 vp = cam.worldToViewport(p);
  const float h = 2 * cam.orthographicSize, w = h * cam.aspect();
  return std::max({(vp.y - 1) * h, -vp.y * h, (vp.x - 1) * w, -vp.x * w});
}

TEST(HeadOffScreen, TheRoadHeadAndItsSpawnPointsStayJustBeyondTheViewAtEverySpeed) {
  for (float speed : {3.0f, 4.3f})
    for (uint64_t seed : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "speed " << speed << ", seed " << seed);
      TrailRun run(seed);
      run.start();
      run.carIgnoresContacts();
      run.car().speed = speed;
      auto& w = run.world();
      auto* cam = w.system<eng::RenderSystem>().mainCamera();
      ASSERT_NE(cam, nullptr);
      auto& road = run.road();
      auto* spawns = road.object().child(2);
      ASSERT_NE(spawns, nullptr);
      app::EndlessAutopilot pilot;
      auto frame = [&] {
        pilot.frame(w, w.input);
        w.frame(eng::World::kHeadlessStep);
      };
      // The head starts on the start straight and runs out to its reach first.
      for (int f = 0; f < 60 * 10 && road.myDistenceFromPlayer < road.distenceForRemove; ++f) frame();
      ASSERT_GE(road.myDistenceFromPlayer, road.distenceForRemove) << "the head never reached its distance";
      float headNearest = 1e9f, spawnNearest = 1e9f, headFarthestAbove = 0;
      for (int f = 0; f < 60 * 30; ++f) {
        frame();
        ASSERT_FALSE(run.car().isGameOver);
        const eng::Vec3 head = road.object().position();
        headNearest = std::min(headNearest, outside(*cam, head));
        for (auto* p : spawns->children()) spawnNearest = std::min(spawnNearest, outside(*cam, p->position()));
        // Straight ahead, above the view: how much road is laid out of sight.
        const eng::Vec3 vp = cam->worldToViewport(head);
        if (vp.x > 0.3f && vp.x < 0.7f) headFarthestAbove = std::max(headFarthestAbove, outside(*cam, head));
      }
      EXPECT_GT(headNearest, 0.5f) << "the head came into view";
      EXPECT_GT(spawnNearest, 0.3f) << "a spawn point came into view";
      EXPECT_LT(headFarthestAbove, 2.0f) << "the view shows too little of the road ahead";
    }
}

}  // namespace
}  // namespace trail_test
