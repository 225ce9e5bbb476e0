// Where the straight the car starts on meets the road the head lays: in a shot
// of the run the player sees one road, with no strip of grass across it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "content/values.h"
#include "engine/platform/settings.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "support/shot_image.h"
#include "trail_run.h"

namespace trail_test {
namespace {

uint32_t rgba(eng::Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | 0xFF;
}

bool near(uint32_t a, uint32_t b) {
  for (int shift : {24, 16, 8})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6) return false;
  return true;
}

TEST(StartJoin, TheRoadRunsOnFromTheStartStraightWithoutAGrassLine) {
  const auto dir = test::makeTempDir("skivo-join-");
  for (uint64_t seed : {1, 2, 3}) {
    TrailRun run(seed);
    eng::Settings::get().setInt("skivo.steerHintShown", 1);  // the first run's hint would tint the road
    run.start();
    run.carIgnoresContacts();
    double ran = 0;
    for (double after : {0.3, 0.7}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << after << " s into the run");
      run.stepFor(after - ran);
      ran = after;
      const auto file = dir / ("join-" + std::to_string(seed) + "-" + std::to_string(after) + ".png");
      auto r = run.h.run("shot " + file.string());
      ASSERT_TRUE(r.ok) << r.error;
      test::ShotImage shot(file);
      ASSERT_TRUE(shot.ok());
      auto* cam = run.world().system<eng::RenderSystem>().mainCamera();
      ASSERT_NE(cam, nullptr);
      const auto lb = run.world().system<eng::RenderSystem>().letterboxFor(
          {static_cast<float>(shot.width()), static_cast<float>(shot.height())});
      const uint32_t asphalt = rgba(content::values::kAsphalt);
      // Two lines along the road, clear of the car and its tyre marks, from below
      // the straight's end to past the road's first pairs.
      for (float x : {-1.0f, 1.0f}) {
        std::ostringstream off;
        for (float y = content::values::kRoadStart - 0.4f; y <= content::values::kRoadStart + 0.8f; y += 0.01f) {
          const eng::Vec3 p = cam->worldToScreen({x, y, 0}, lb);
          const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
          ASSERT_TRUE(px >= 0 && py >= 0 && px < shot.width() && py < shot.height()) << "(" << x << ", " << y << ")";
          if (!near(shot.at(px, py), asphalt)) off << " y=" << y << " (pixel " << py << ")";
        }
        EXPECT_TRUE(off.str().empty()) << "not road at x=" << x << ":" << off.str();
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace trail_test
