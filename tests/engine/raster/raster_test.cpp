// The CPU rasteriser: coverage, blending, textures and clipping.
#include "engine/raster/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace eng::raster {
namespace {

struct Frame {
  explicit Frame(int w = 64, int h = 64, uint32_t fill = 0xFF000000u) : pixels(size_t(w) * h, fill) {
    canvas = {pixels.data(), w, h, w};
  }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * canvas.width + x]; }
  Clip all() const { return {0, 0, canvas.width, canvas.height}; }
  std::vector<uint32_t> pixels;
  Canvas canvas;
};

DrawVertex vtx(float x, float y, Color c = {1, 1, 1, 1}, float u = 0, float v = 0) { return {{x, y}, {u, v}, c}; }

int channel(uint32_t p, int shift) { return int((p >> shift) & 0xff); }

// A mesh of many triangles with shared edges must cover every pixel exactly
// once: a translucent fill shows any pixel blended twice (or missed) at once.
TEST(Raster, SharedEdgesAreNeitherDoubledNorMissed) {
  Frame f(97, 61);
  std::vector<DrawVertex> v;
  std::vector<int> idx;
  // A fan of slivers around an off-grid centre plus a quad split on its diagonal.
  const float cx = 40.3f, cy = 29.7f;
  const int n = 37;
  v.push_back(vtx(cx, cy, {1, 1, 1, 0.5f}));
  for (int i = 0; i <= n; ++i) {
    float a = 2 * kPi * i / n;
    v.push_back(vtx(cx + 25.1f * std::cos(a), cy + 25.1f * std::sin(a), {1, 1, 1, 0.5f}));
    if (i) idx.insert(idx.end(), {0, i, i + 1});
  }
  int b = static_cast<int>(v.size());
  for (auto [x, y] : {std::pair{70.2f, 5.6f}, {95.9f, 5.6f}, {95.9f, 58.1f}, {70.2f, 58.1f}})
    v.push_back(vtx(x, y, {1, 1, 1, 0.5f}));
  idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  drawTriangles(f.canvas, f.all(), nullptr, v.data(), idx.data(), idx.size());

  int half = 0;
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 97; ++x) {
      int r = channel(f.at(x, y), 16);
      ASSERT_TRUE(r == 0 || r == 128) << "pixel " << x << "," << y << " was blended " << r;
      half += r == 128;
    }
  // The covered pixels match the shapes' areas (a 37-gon of radius 25.1, a 25.7 x 52.5 rectangle).
  double area = 0.5 * n * 25.1 * 25.1 * std::sin(2 * kPi / n) + 25.7 * 52.5;
  EXPECT_NEAR(half, area, area * 0.02);
}

TEST(Raster, StraightAlphaBlendOverOpaqueBackground) {
  struct Case {
    Color fill;
    uint32_t background, expected;
  } cases[] = {
      {{1, 0, 0, 1}, 0xFF0000FFu, 0xFFFF0000u},     // opaque replaces
      {{1, 0, 0, 0.5f}, 0xFF0000FFu, 0xFF800080u},  // half red over blue
      {{1, 1, 1, 0.25f}, 0xFF000000u, 0xFF404040u},
      {{0, 1, 0, 0}, 0xFF123456u, 0xFF123456u},  // transparent leaves it alone
  };
  for (const auto& c : cases) {
    Frame f(8, 8, c.background);
    std::vector<DrawVertex> v{vtx(0, 0, c.fill), vtx(8, 0, c.fill), vtx(8, 8, c.fill), vtx(0, 8, c.fill)};
    int idx[] = {0, 1, 2, 0, 2, 3};
    drawTriangles(f.canvas, f.all(), nullptr, v.data(), idx, 6);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint32_t p = f.at(x, y);
        for (int s : {0, 8, 16, 24}) ASSERT_NEAR(channel(p, s), channel(c.expected, s), 1) << std::hex << p;
      }
  }
}

TEST(Raster, VertexColoursInterpolateAcrossTheTriangle) {
  Frame f(100, 100);
  std::vector<DrawVertex> v{vtx(0, 0, {1, 0, 0, 1}), vtx(100, 0, {0, 0, 1, 1}), vtx(0, 100, {1, 0, 0, 1})};
  int idx[] = {0, 1, 2};
  drawTriangles(f.canvas, f.all(), nullptr, v.data(), idx, 3);
  EXPECT_GT(channel(f.at(1, 1), 16), 240);         // red near the left
  EXPECT_GT(channel(f.at(97, 1), 0), 240);         // blue near the right corner
  EXPECT_NEAR(channel(f.at(49, 10), 16), 127, 4);  // half way across
  EXPECT_NEAR(channel(f.at(49, 10), 0), 127, 4);
  EXPECT_EQ(f.at(90, 90), 0xFF000000u);  // outside the triangle
}

TEST(Raster, TextureIsSampledTintedAndRepeatedOutsideTheUnitSquare) {
  // 2 x 1 texture: left texel red, right texel half-transparent green.
  uint32_t texels[2] = {0xFFFF0000u, 0x8000FF00u};
  Texture tex{texels, 2, 1, 2, false};
  Frame f(40, 10);
  // u runs 0..2 across 40 pixels: red, green, red, green, 10 pixels each.
  std::vector<DrawVertex> v{vtx(0, 0, {1, 1, 1, 1}, 0, 0), vtx(40, 0, {1, 1, 1, 1}, 2, 0),
                            vtx(40, 10, {1, 1, 1, 1}, 2, 1), vtx(0, 10, {1, 1, 1, 1}, 0, 1)};
  int idx[] = {0, 1, 2, 0, 2, 3};
  drawTriangles(f.canvas, f.all(), &tex, v.data(), idx, 6);
  EXPECT_EQ(f.at(5, 5), 0xFFFF0000u);
  EXPECT_NEAR(channel(f.at(15, 5), 8), 128, 1);
  EXPECT_EQ(f.at(25, 5), 0xFFFF0000u);
  EXPECT_NEAR(channel(f.at(35, 5), 8), 128, 1);

  // Tinted by a half-bright, half-transparent vertex colour.
  Frame g(10, 10);
  Color tintColor{0.5f, 0.5f, 0.5f, 0.5f};
  std::vector<DrawVertex> w{vtx(0, 0, tintColor, 0, 0), vtx(10, 0, tintColor, 0.5f, 0), vtx(10, 10, tintColor, 0.5f, 1),
                            vtx(0, 10, tintColor, 0, 1)};
  drawTriangles(g.canvas, g.all(), &tex, w.data(), idx, 6);
  EXPECT_NEAR(channel(g.at(5, 5), 16), 64, 1);  // 255 * 0.5 tint * 0.5 alpha
}

TEST(Raster, ClipAndCanvasBoundsLimitDrawing) {
  Frame f(20, 20);
  std::vector<DrawVertex> v{vtx(-100, -100), vtx(300, -100), vtx(300, 300), vtx(-100, 300)};
  int idx[] = {0, 1, 2, 0, 2, 3};
  drawTriangles(f.canvas, Clip{5, 6, 15, 16}, nullptr, v.data(), idx, 6);
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 5 && x < 15 && y >= 6 && y < 16;
      EXPECT_EQ(f.at(x, y) == 0xFFFFFFFFu, inside) << x << "," << y;
      lit += inside;
    }
  EXPECT_EQ(lit, 100);
}

TEST(Raster, DegenerateAndNonFiniteTrianglesDrawNothing) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::vector<DrawVertex>> cases{
      {vtx(1, 1), vtx(10, 10), vtx(19, 19)},  // collinear
      {vtx(nan, 1), vtx(10, 1), vtx(1, 10)},
      {vtx(inf, 1), vtx(10, 1), vtx(1, 10)},
      {vtx(1e30f, 1), vtx(-1e30f, 5), vtx(1, 1e30f)},  // absurdly large: clipped, never overflows
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Frame f(20, 20);
    int idx[] = {0, 1, 2};
    drawTriangles(f.canvas, f.all(), nullptr, cases[i].data(), idx, 3);
    if (i < 3) {
      for (auto p : f.pixels) ASSERT_EQ(p, 0xFF000000u) << "case " << i;
    }
    // The last case only has to stay in bounds (the sanitizer build checks the conversions).
  }
}

TEST(Raster, BlitBlendsTextWithItsAlpha) {
  uint32_t glyph[4] = {0xFFFFFFFFu, 0x00FFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu};
  Texture src{glyph, 2, 2, 2, false};
  Frame f(4, 4);
  blit(f.canvas, f.all(), src, 1, 1, 255);
  EXPECT_EQ(f.at(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(f.at(2, 1), 0xFF000000u);
  EXPECT_NEAR(channel(f.at(1, 2), 0), 128, 1);
  EXPECT_EQ(f.at(0, 0), 0xFF000000u);
  Frame g(4, 4);
  blit(g.canvas, g.all(), src, -1, -1, 128);  // partly off the canvas, faded to half
  EXPECT_NEAR(channel(g.at(0, 0), 0), 128, 1);
  EXPECT_EQ(g.at(1, 1), 0xFF000000u);
}

}  // namespace
}  // namespace eng::raster
