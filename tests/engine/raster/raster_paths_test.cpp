// The SIMD spans (AVX2 where this processor has it, SSE2 without it) and the
// scalar ones (what processors without SSE2 draw with) give the same pixels for
// the same polygons: each case draws through the build in use, the build
// without AVX2 and the scalar build, over the same busy background.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/raster/raster.h"
#include "scalar_raster.h"
#include "test_pictures.h"

namespace {
using eng::Color;
using eng::DrawVertex;
namespace raster = eng::raster;

constexpr int kWidth = 83, kHeight = 59;  // odd sizes: spans end off the four-pixel stride

std::vector<uint32_t> background() { return rastertest::busyBackground(kWidth, kHeight); }

struct TextureData {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  bool opaque = false;
};

TextureData checker(int w, int h, bool opaque) { return {rastertest::checkerTexels(w, h, opaque), w, h, opaque}; }

struct Shape {
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
};

// A fan of slivers around an off-grid centre, with a colour and alpha per vertex.
Shape fan(float cx, float cy, float radius, int n, float alpha, float uvScale) {
  Shape s;
  s.vertices.push_back({{cx, cy}, {0.5f, 0.5f}, {1, 1, 1, alpha}});
  for (int i = 0; i <= n; ++i) {
    const float a = 2 * 3.14159265f * i / n;
    const Color c{0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), 0.3f, alpha};
    s.vertices.push_back({{cx + radius * std::cos(a), cy + radius * std::sin(a)},
                          {0.5f + uvScale * std::cos(a), 0.5f + uvScale * std::sin(a)},
                          c});
    if (i) s.indices.insert(s.indices.end(), {0, i, i + 1});
  }
  return s;
}

// The same shape in one colour.
Shape inOneColour(Shape s, Color c) {
  for (DrawVertex& v : s.vertices) v.color = c;
  return s;
}

// A quad larger than the frame, partly outside it.
Shape overhangingQuad(Color c) {
  Shape s;
  s.vertices = {{{-10.3f, -7.9f}, {0, 0}, c},
                {{95.6f, 3.1f}, {3, 0}, c},
                {{88.2f, 70.4f}, {3, 2}, c},
                {{-4.4f, 64.7f}, {0, 2}, c}};
  s.indices = {0, 1, 2, 0, 2, 3};
  return s;
}

using DrawFn =
    std::function<void(std::vector<uint32_t>&, const scalar_raster::Image*, const TextureData&, const Shape&)>;

// The builds checked against the scalar one.
struct Build {
  const char* name;
  DrawFn draw;
};
const Build kBuilds[] = {
    {"in use",
     [](std::vector<uint32_t>& px, const scalar_raster::Image* image, const TextureData& tex, const Shape& s) {
       raster::Texture t{tex.pixels.data(), tex.width, tex.height, tex.width, tex.opaque};
       raster::Canvas canvas{px.data(), kWidth, kHeight, kWidth};
       raster::drawTriangles(canvas, {0, 0, kWidth, kHeight}, image ? &t : nullptr, s.vertices.data(), s.indices.data(),
                             s.indices.size());
     }},
    {"without AVX2",
     [](std::vector<uint32_t>& px, const scalar_raster::Image* image, const TextureData&, const Shape& s) {
       baseline_raster::drawTriangles(px, kWidth, kHeight, image, s.vertices, s.indices);
     }},
};

// The first pixel where two frames differ, or "" when none does.
std::string firstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return "x " + std::to_string(i % kWidth) + ", y " + std::to_string(i / kWidth) + ": " + std::to_string(a[i]) +
             " vs " + std::to_string(b[i]);
  return "";
}

struct PathCase {
  std::string name;
  Shape shape;
  bool textured = false;
  bool opaqueTexture = false;
};

// Failure messages name the case.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class RasterPaths : public testing::TestWithParam<PathCase> {};

TEST_P(RasterPaths, TheScalarBuildDrawsTheSamePixels) {
  const PathCase& c = GetParam();
  TextureData tex = checker(13, 9, c.opaqueTexture);
  scalar_raster::Image image{tex.pixels.data(), tex.width, tex.height, tex.opaque};
  std::vector<uint32_t> scalar = background();
  scalar_raster::drawTriangles(scalar, kWidth, kHeight, c.textured ? &image : nullptr, c.shape.vertices,
                               c.shape.indices);
  ASSERT_NE(scalar, background()) << "the case draws nothing";
  for (const Build& build : kBuilds) {
    std::vector<uint32_t> px = background();
    build.draw(px, c.textured ? &image : nullptr, tex, c.shape);
    EXPECT_EQ(firstDifference(px, scalar), "") << build.name;
  }
}

// Sprites of every kind at random: sizes from a sliver to wider than the
// frame, turned, off the pixel grid, of textures of every width (rows that
// start anywhere against the eight-pixel stride), tinted, faded, and with
// texels of every alpha; each drawn over what the ones before left.
TEST(RasterPathsAtRandom, EveryBuildDrawsTheScalarBuildsPixels) {
  std::mt19937 rng(20270101);
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::vector<uint32_t>> frames(std::size(kBuilds) + 1, background());
  for (int n = 0; n < 300; ++n) {
    const int kind = whole(0, 3);
    TextureData tex = checker(whole(1, 40), whole(1, 40), kind == 0);
    if (kind == 1)  // clear on the left, opaque in the middle: runs of pixels all one or the other
      for (int y = 0; y < tex.height; ++y)
        for (int x = 0; x < tex.width / 3 * 2; ++x) {
          uint32_t& t = tex.pixels[size_t(y) * tex.width + x];
          t = (t & 0xFFFFFFu) | (x < tex.width / 3 ? 0u : 0xFF000000u);
        }
    scalar_raster::Image image{tex.pixels.data(), tex.width, tex.height, tex.opaque};
    const float cx = real(-10, kWidth + 10), cy = real(-10, kHeight + 10), hw = real(0.3f, 60), hh = real(0.3f, 40),
                a = real(0, 7), co = std::cos(a), si = std::sin(a);
    const float reach = whole(0, 2) == 0 ? real(1, 3.5f) : 1;  // > 1: the texture repeats
    Color tintColour{1, 1, 1, 1};
    switch (whole(0, 3)) {
      case 1:
        tintColour.a = real(0, 1);
        break;
      case 2:
        tintColour = {real(0, 1), real(0, 1), real(0, 1), real(0, 1)};
        break;
      default:
        break;
    }
    Shape s;
    const float px[4] = {-hw, hw, hw, -hw}, py[4] = {-hh, -hh, hh, hh}, u[4] = {0, reach, reach, 0},
                v[4] = {0, 0, reach, reach};
    for (int k = 0; k < 4; ++k)
      s.vertices.push_back({{cx + px[k] * co - py[k] * si, cy + px[k] * si + py[k] * co}, {u[k], v[k]}, tintColour});
    s.indices = {0, 1, 2, 0, 2, 3};
    const scalar_raster::Image* art = whole(0, 4) == 0 ? nullptr : &image;  // some in one colour
    scalar_raster::drawTriangles(frames[0], kWidth, kHeight, art, s.vertices, s.indices);
    for (size_t b = 0; b < std::size(kBuilds); ++b) kBuilds[b].draw(frames[b + 1], art, tex, s);
    for (size_t b = 0; b < std::size(kBuilds); ++b)
      ASSERT_EQ(firstDifference(frames[b + 1], frames[0]), "") << kBuilds[b].name << ", sprite " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, RasterPaths,
    testing::Values(PathCase{"OpaqueSolidFan", fan(40.3f, 29.7f, 25.1f, 37, 1.0f, 0.5f)},
                    PathCase{"OpaqueOneColourFan",
                             inOneColour(fan(40.3f, 29.7f, 41.6f, 53, 1.0f, 0.5f), {0.3f, 0.6f, 0.1f, 1})},
                    PathCase{"TranslucentSolidFan", fan(40.3f, 29.7f, 25.1f, 37, 0.45f, 0.5f)},
                    PathCase{"OpaqueSolidQuadOverTheEdges", overhangingQuad({0.2f, 0.7f, 0.4f, 1})},
                    PathCase{"TranslucentSolidQuadOverTheEdges", overhangingQuad({0.9f, 0.2f, 0.4f, 0.6f})},
                    PathCase{"OpaqueTextureWhite", overhangingQuad({1, 1, 1, 1}), true, true},
                    PathCase{"OpaqueTextureTinted", overhangingQuad({0.8f, 0.5f, 0.3f, 0.7f}), true, true},
                    PathCase{"TranslucentTexture", overhangingQuad({1, 1, 1, 1}), true, false},
                    PathCase{"TranslucentTextureTintedFan", fan(33.1f, 27.4f, 30.2f, 23, 0.8f, 2.3f), true, false}),
    [](const testing::TestParamInfo<PathCase>& c) { return c.param.name; });

TEST(RasterPathsBlit, TheScalarBuildBlitsTheSamePixels) {
  struct Case {
    int width, x;
    uint8_t alpha;
  };
  // Rows of every length against the eight-pixel stride, cut by either edge.
  for (const Case c : {Case{37, 7, 255}, {37, 7, 140}, {5, 3, 255}, {13, -4, 3}, {44, 50, 200}, {83, 0, 255}}) {
    TextureData glyphs = checker(c.width, 21, false);
    std::vector<uint32_t> inUse = background(), baseline = background(), scalar = background();
    raster::Canvas canvas{inUse.data(), kWidth, kHeight, kWidth};
    raster::blit(canvas, {0, 0, kWidth, kHeight}, {glyphs.pixels.data(), glyphs.width, glyphs.height, glyphs.width},
                 c.x, 11, c.alpha);
    const scalar_raster::Image image{glyphs.pixels.data(), glyphs.width, glyphs.height, false};
    baseline_raster::blit(baseline, kWidth, kHeight, image, c.x, 11, c.alpha);
    scalar_raster::blit(scalar, kWidth, kHeight, image, c.x, 11, c.alpha);
    ASSERT_NE(scalar, background());
    EXPECT_EQ(firstDifference(inUse, scalar), "") << c.width << " wide at " << c.x << ", alpha " << int(c.alpha);
    EXPECT_EQ(firstDifference(baseline, scalar), "") << c.width << " wide at " << c.x << ", alpha " << int(c.alpha);
  }
}

}  // namespace
