// Cutting triangles whose texture repeats, for SDL_RenderGeometry.
#include "engine/raster/uv_tiling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::raster {
namespace {

float area(const std::vector<DrawVertex>& v, const std::vector<int>& idx) {
  float a = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec2 p = v[idx[i]].pos, q = v[idx[i + 1]].pos, r = v[idx[i + 2]].pos;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

float fract(float x) { return x - std::floor(x); }

TEST(UvTiling, CutsARepeatingStripIntoPiecesInsideTheUnitSquare) {
  // A 100 x 400 strip whose texture repeats 1.5 times across and 4 times along.
  std::vector<DrawVertex> v{{{0, 0}, {-0.25f, 0}, {1, 1, 1, 1}},
                            {{100, 0}, {1.25f, 0}, {1, 0, 0, 1}},
                            {{100, 400}, {1.25f, 4}, {1, 1, 1, 1}},
                            {{0, 400}, {-0.25f, 4}, {0, 0, 1, 1}}};
  std::vector<int> idx{0, 1, 2, 0, 2, 3};
  ASSERT_FALSE(uvsInUnitSquare(v));
  std::vector<DrawVertex> ov;
  std::vector<int> oi;
  ASSERT_TRUE(tileUvs(v, idx, ov, oi));
  EXPECT_TRUE(uvsInUnitSquare(ov));
  EXPECT_NEAR(area(ov, oi), 100 * 400, 1);  // nothing lost, nothing doubled
  EXPECT_GE(oi.size() / 3, 12u);            // 3 columns x 4 rows of tiles at least
  // Every piece shows the picture the strip showed there: the position's
  // texture coordinate, wrapped, equals the piece's own coordinate.
  for (size_t i = 0; i < oi.size(); ++i) {
    const DrawVertex& p = ov[oi[i]];
    float u = -0.25f + 1.5f * p.pos.x / 100, vv = 4 * p.pos.y / 400;
    float du = std::fabs(fract(u + 1e-4f) - 1e-4f - p.uv.x), dv = std::fabs(fract(vv + 1e-4f) - 1e-4f - p.uv.y);
    EXPECT_TRUE(du < 1e-3f || std::fabs(du - 1) < 1e-3f) << p.pos.x << "," << p.pos.y << " u " << p.uv.x;
    EXPECT_TRUE(dv < 1e-3f || std::fabs(dv - 1) < 1e-3f) << p.pos.x << "," << p.pos.y << " v " << p.uv.y;
  }
}

TEST(UvTiling, LeavesTrianglesInsideTheUnitSquareAsTheyAre) {
  std::vector<DrawVertex> v{
      {{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{10, 0}, {1, 0}, {1, 1, 1, 1}}, {{10, 10}, {1, 1.00001f}, {1, 1, 1, 1}}};
  EXPECT_TRUE(uvsInUnitSquare(v));
  std::vector<DrawVertex> ov;
  std::vector<int> oi;
  tileUvs(v, {0, 1, 2}, ov, oi);
  EXPECT_EQ(oi.size(), 3u);
  EXPECT_EQ(ov[2].uv.y, 1.0f);  // rounding slack is clamped
}

TEST(UvTiling, RunawayCoordinatesAreClampedNotCutIntoMillionsOfPieces) {
  std::vector<DrawVertex> v{
      {{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{10, 0}, {1e6f, 0}, {1, 1, 1, 1}}, {{10, 10}, {1e6f, 1e6f}, {1, 1, 1, 1}}};
  std::vector<DrawVertex> ov;
  std::vector<int> oi;
  EXPECT_FALSE(tileUvs(v, {0, 1, 2}, ov, oi));
  EXPECT_EQ(oi.size(), 3u);
  EXPECT_TRUE(uvsInUnitSquare(ov));
}

}  // namespace
}  // namespace eng::raster
