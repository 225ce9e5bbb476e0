// Which pixels a draw with no texture surely paints opaque: what the launch
// splash's panel hides, and what a road of many thin triangles does.
#include "engine/render/opaque_cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace eng {
namespace {

constexpr int kWidth = 40, kHeight = 60;

struct Mesh {
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
};

Mesh quad(float x0, float y0, float x1, float y1, float alpha) {
  const Color c{0.2f, 0.3f, 0.4f, alpha};
  return {{{{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}},
          {0, 1, 2, 0, 2, 3}};
}

// A road 16 pixels wide down the whole output, swaying by a few pixels, in
// slivers a pixel or two tall listed from the bottom up.
Mesh road() {
  Mesh m;
  const int pairs = 41;
  for (int i = 0; i < pairs; ++i) {
    const float y = kHeight + 1.23f - i * 1.55f, cx = 20 + 3 * std::sin(i * 0.3f);  // no corner on a row centre
    m.vertices.push_back({{cx - 8, y}, {0, 0}, {0.3f, 0.3f, 0.3f, 1}});
    m.vertices.push_back({{cx + 8, y}, {1, 0}, {0.3f, 0.3f, 0.3f, 1}});
    if (i) {
      const int b = (i - 1) * 2;
      m.indices.insert(m.indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
  }
  return m;
}

struct Box {
  int x0, y0, x1, y1;  // both corners included
  bool hidden;
};

struct CoverCase {
  std::string name;
  Mesh mesh;
  bool empty;
  std::vector<Box> boxes;
};

TEST(OpaqueCover, PaintsWhatItsOpaqueTrianglesHoldAndNoMore) {
  Mesh halfBroken = quad(0, 0, kWidth, kHeight, 1);
  halfBroken.vertices[1].pos.y = std::numeric_limits<float>::quiet_NaN();  // only the triangle 0 2 3 is left
  const CoverCase cases[] = {
      {"a panel over everything", quad(0, 0, kWidth, kHeight, 1), false, {{0, 0, kWidth - 1, kHeight - 1, true}}},
      {"a translucent panel", quad(0, 0, kWidth, kHeight, 0.9f), true, {{5, 5, 6, 6, false}}},
      {"a panel with a pixel's gap round it",
       quad(1, 1, kWidth - 1, kHeight - 1, 1),
       false,
       {{1, 1, kWidth - 2, kHeight - 2, true}, {0, 10, 3, 11, false}, {10, kHeight - 1, 11, kHeight - 1, false}}},
      {"a road of slivers listed bottom up",
       road(),
       false,
       {{16, 0, 24, kHeight - 1, true}, {8, 30, 12, 31, false}, {27, 5, 31, 5, false}}},
      {"a panel with a corner at no height",
       halfBroken,
       false,
       {{1, kHeight - 3, 3, kHeight - 1, true}, {kWidth - 3, 1, kWidth - 1, 3, false}}},
  };
  for (const CoverCase& c : cases) {
    const OpaqueCover cover(c.mesh.vertices, c.mesh.indices, kWidth, kHeight);
    EXPECT_EQ(cover.empty(), c.empty) << c.name;
    for (const Box& b : c.boxes)
      EXPECT_EQ(cover.hides(b.x0, b.y0, b.x1, b.y1), b.hidden)
          << c.name << ": " << b.x0 << "," << b.y0 << " to " << b.x1 << "," << b.y1;
  }
}

}  // namespace
}  // namespace eng
