// A frame drawn in bands of rows (on two threads) gives the pixels of one
// pass: each band draws only its own rows, and together they draw all of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/raster/bands.h"
#include "engine/raster/draw_list.h"
#include "engine/raster/raster.h"
#include "test_pictures.h"

namespace eng::raster {
namespace {

// Three strips of rows, the last one short; the scenes are laid out 101 rows
// tall and stretched to fill it.
constexpr int kWidth = 83, kHeight = 2 * Band::kRows + 37;
constexpr float kStretch = kHeight / 101.0f;
// Blit positions and clip edges need whole rows, so they are rounded to the nearest; triangle
// vertices are stretched without rounding.
int stretched(int y) { return static_cast<int>(std::lround(y * kStretch)); }

std::vector<uint32_t> background() { return rastertest::busyBackground(kWidth, kHeight); }

// The texture points into the pixels beside it. Moving an Art keeps the vector's buffer and so the
// pointer, but a copy's texture would still point at the original's pixels.
struct Art {
  std::vector<uint32_t> pixels;
  Texture texture;
};

Art checker(int w, int h, bool opaque) {
  Art a{rastertest::checkerTexels(w, h, opaque), {}};
  a.texture = {a.pixels.data(), w, h, w, opaque};
  return a;
}

struct Mesh {
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
};

// A fan of slivers around an off-grid centre, a colour per vertex.
Mesh fan(float cx, float cy, float radius, int n, float alpha) {
  // Vertex 0 is the centre and rim point i is vertex i + 1. The rim point at i = n repeats the
  // first angle and closes the fan, so n = 37 gives 39 vertices and 37 triangles. Texture
  // coordinates run from -1.2 to 2.2, which makes the texture repeat.
  Mesh m;
  m.vertices.push_back({{cx, cy}, {0.5f, 0.5f}, {1, 1, 1, alpha}});
  for (int i = 0; i <= n; ++i) {
    const float a = 2 * kPi * i / n;
    m.vertices.push_back({{cx + radius * std::cos(a), cy + radius * std::sin(a)},
                          {0.5f + 1.7f * std::cos(a), 0.5f + 1.7f * std::sin(a)},
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), 0.3f, alpha}});
    if (i) m.indices.insert(m.indices.end(), {0, i, i + 1});
  }
  return m;
}

// A winding road of thin quads, its texture repeating down it.
Mesh strip(Color c) {
  Mesh m;
  // Sixty pairs make 59 quads, each about 1.8 laid-out rows tall, running from -3.5 to 104.5 and
  // so past both the top and the bottom of the 101 rows.
  const int pairs = 60;
  for (int i = 0; i < pairs; ++i) {
    const float y = -3.5f + i * 108.0f / (pairs - 1), cx = 41 + 20 * std::sin(i * 0.2f), v = y / 9;
    m.vertices.push_back({{cx - 17, y}, {0, v}, c});
    m.vertices.push_back({{cx + 17, y}, {1, v}, c});
    if (i) {
      // b is the left vertex of the pair before. For i = 1 the triangles are 0, 1, 3 and 0, 3, 2,
      // which share the diagonal from 0 to 3.
      const int b = (i - 1) * 2;
      m.indices.insert(m.indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
  }
  return m;
}

// A rotated sprite, drawn as two triangles of one quad.
Mesh sprite(float cx, float cy, float half, float angle, Color c) {
  Mesh m;
  // Both factors already include half, the distance from the centre to a side: at angle 0 the
  // first corner is (cx - half, cy - half).
  const float co = std::cos(angle) * half, si = std::sin(angle) * half;
  m.vertices = {{{cx - co + si, cy - si - co}, {0, 0}, c},
                {{cx + co + si, cy + si - co}, {1, 0}, c},
                {{cx + co - si, cy + si + co}, {1, 1}, c},
                {{cx - co - si, cy - si + co}, {0, 1}, c}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// One draw of a frame, made both straight onto a canvas and into a DrawList.
struct Step {
  std::function<void(Canvas&, const Band&)> direct;
  std::function<void(DrawList&)> kept;
};

Step triangles(Mesh mesh, const Texture* texture, Clip clip = {0, 0, kWidth, kHeight}) {
  // The only place where vertices are stretched; the mesh builders above work in the 101-row
  // layout.
  for (DrawVertex& v : mesh.vertices) v.pos.y *= kStretch;
  // Both closures and all copies of the Step share this one mesh, which lives as long as any of
  // them. The texture is held only as a pointer and has to outlive the Step.
  auto m = std::make_shared<Mesh>(std::move(mesh));
  return {[=](Canvas& c, const Band& band) {
            drawTriangles(c, clip, texture, m->vertices.data(), m->indices.data(), m->indices.size(), band);
          },
          [=](DrawList& list) {
            list.triangles(clip, texture, m->vertices.data(), m->vertices.size(), m->indices.data(), m->indices.size());
          }};
}

// Only the position is stretched, not the height of the art. The Texture is captured by value, but
// its pixels are not, so they must outlive the Step.
Step blitAt(const Texture& src, int x, int laidOutY, uint8_t alpha, Clip clip = {0, 0, kWidth, kHeight}) {
  const int y = stretched(laidOutY);
  return {[=](Canvas& c, const Band& band) { blit(c, clip, src, x, y, alpha, band); },
          [=](DrawList& list) { list.blit(clip, src, x, y, alpha); }};
}

Step clearTo(uint32_t argb) {
  return {[=](Canvas& c, const Band& band) { clear(c, argb, band); }, [=](DrawList& list) { list.clear(argb); }};
}

struct Scene {
  std::string name;
  std::vector<Step> steps;
};
// GoogleTest finds this by its name and namespace and prints the scene's name instead of its raw
// bytes.
void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

// Static, because the scenes keep pointers to this texture for as long as the tests run; it is
// built on first use, whenever the scenes are made.
const Art& translucentArt() {
  static const Art a = checker(13, 9, false);
  return a;
}
const Art& opaqueArt() {
  static const Art a = checker(16, 16, true);
  return a;
}

std::vector<Scene> scenes() {
  const Texture* see = &translucentArt().texture;
  const Texture* solid = &opaqueArt().texture;
  // The four numbers are edges, not sizes: columns 5 to 70 and the rows from stretched(7) up to
  // but not including stretched(90).
  const Clip inner{5, stretched(7), 71, stretched(90)};
  return {
      {"TranslucentFanOfSlivers", {triangles(fan(40.3f, 50.7f, 44.1f, 37, 0.45f), nullptr)}},
      {"TexturedTintedFanClipped", {triangles(fan(33.1f, 47.4f, 52.2f, 23, 0.8f), see, inner)}},
      {"RoadOfThinQuads", {triangles(strip({1, 1, 1, 1}), solid), triangles(strip({1, 1, 1, 0.6f}), see)}},
      {"RotatedSpritesAcrossStrips",
       {triangles(sprite(20.5f, 15.2f, 11, 0.4f, {1, 1, 1, 1}), see),
        triangles(sprite(60.2f, 31.9f, 19, 2.1f, {1, 1, 1, 0.7f}), see),
        triangles(sprite(41.7f, 80.3f, 27, 5.3f, {0.9f, 0.4f, 0.2f, 1}), see)}},
      {"ClearThenTextThenBar",
       {clearTo(0xFF204060u), blitAt(translucentArt().texture, 30, 12, 255),
        blitAt(translucentArt().texture, -4, 88, 140), blitAt(opaqueArt().texture, 70, 40, 200, inner),
        triangles(sprite(41.5f, 50.5f, 60, 0, {0, 0, 0, 0.35f}), nullptr)}},
  };
}

class FrameBands : public testing::TestWithParam<Scene> {};

// The reference picture: a default Band leaves no row out, so every step draws the whole frame in
// one go.
std::vector<uint32_t> onePass(const Scene& scene) {
  std::vector<uint32_t> px = background();
  Canvas c{px.data(), kWidth, kHeight, kWidth};
  for (const Step& s : scene.steps) s.direct(c, Band{});
  return px;
}

TEST_P(FrameBands, EachBandDrawsOnlyItsRowsAndAllTogetherDrawOnePass) {
  const Scene& scene = GetParam();
  const std::vector<uint32_t> expected = onePass(scene), untouched = background();
  ASSERT_NE(expected, untouched) << "the scene draws nothing";
  // The frame has three strips. Two bands give band 0 the first and last strip and band 1 the
  // middle one; three bands get one strip each.
  for (int count : {2, 3}) {
    std::vector<uint32_t> together = background();
    Canvas all{together.data(), kWidth, kHeight, kWidth};
    for (int index = count - 1; index >= 0; --index) {  // in any order
      const Band band{index, count};
      // This canvas sees a single band, so a pixel written outside its rows shows against the
      // untouched background; the shared one collects all the bands.
      std::vector<uint32_t> alone = background();
      Canvas c{alone.data(), kWidth, kHeight, kWidth};
      for (const Step& s : scene.steps) {
        s.direct(c, band);
        s.direct(all, band);
      }
      for (int y = 0; y < kHeight; ++y) {
        // Strips are dealt out in turn: with two bands, strip 2 goes to band 2 % 2 = 0.
        const bool mine = (y / Band::kRows) % count == index;
        for (int x = 0; x < kWidth; ++x) {
          const size_t i = size_t(y) * kWidth + x;
          ASSERT_EQ(alone[i], mine ? expected[i] : untouched[i])
              << "band " << index << " of " << count << ", pixel " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(together, expected) << count << " bands";
  }
}

TEST_P(FrameBands, AKeptFrameDrawsWhatItsDrawsDrawOneByOne) {
  const Scene& scene = GetParam();
  // Every frame shared with the helper thread, and every frame after the first drawn alone.
  for (const auto cheapFrame : {std::chrono::microseconds(0), std::chrono::microseconds(std::chrono::hours(1))}) {
    DrawList list(cheapFrame);
    for (const Step& s : scene.steps) s.kept(list);
    std::vector<uint32_t> px = background();
    for (int frame = 0; frame < 3; ++frame) {
      // Asked before draw(), since the answer concerns the coming frame. The first frame is never
      // drawn alone, even when anything below an hour counts as cheap.
      EXPECT_EQ(list.drawsAlone(), cheapFrame.count() > 0 && frame > 0) << "frame " << frame;
      list.draw({px.data(), kWidth, kHeight, kWidth});
      EXPECT_TRUE(list.empty());
      EXPECT_EQ(px, onePass(scene)) << "frame " << frame << ", cheap below " << cheapFrame.count() << " us";
      // draw() has emptied the list, so the next frame is recorded anew.
      for (const Step& s : scene.steps) s.kept(list);
      // Most scenes are translucent and would blend a second time over the last frame's pixels.
      px = background();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameBands, testing::ValuesIn(scenes()),
                         [](const testing::TestParamInfo<Scene>& s) { return s.param.name; });

TEST(FrameBandsSplit, RowsAreDealtInStripsAndEveryRowHasOneBand) {
  for (int count : {1, 2, 3, 4}) {
    std::vector<int> owners(200, 0);
    for (int index = 0; index < count; ++index) {
      const Band band{index, count};
      for (int y = band.nextRow(0); y < 200; y = band.after(y)) {
        ++owners[size_t(y)];
        ASSERT_EQ(band.after(y), band.nextRow(y + 1)) << "row " << y;
      }
      // Asks one row into a strip of band 0. Band 0 gets that same row back, while the others skip
      // to their own strip: with two bands, band 1 asked at 6 * kRows + 1 answers 7 * kRows.
      EXPECT_EQ(band.nextRow(Band::kRows * count * 3 + 1),
                Band::kRows * count * 3 + (index == 0 ? 1 : index * Band::kRows));
    }
    for (int y = 0; y < 200; ++y) ASSERT_EQ(owners[size_t(y)], 1) << "row " << y << ", " << count << " bands";
  }
}

TEST(FrameBandsSplit, ASecondCoreGivesAHelperThread) {
  // hardware_concurrency() may return 0 when the number is unknown, which counts as a single
  // thread here.
  EXPECT_EQ(threadsForFrames(), std::thread::hardware_concurrency() >= 2 ? 2 : 1);
}

// Two callers at once: one has the helper, the other draws all its rows itself.
TEST(FrameBandsSplit, FramesOfTwoThreadsAtOnceDrawTheirOwnPixels) {
  const std::vector<Scene> all = scenes();
  // The result goes out through a pointer because std::thread discards return values.
  auto run = [&](const Scene& scene, bool* same) {
    DrawList list(std::chrono::microseconds(0));  // shares every frame it can
    std::vector<uint32_t> px;
    *same = true;
    for (int frame = 0; frame < 40; ++frame) {
      px = background();
      for (const Step& s : scene.steps) s.kept(list);
      list.draw({px.data(), kWidth, kHeight, kWidth});
      *same = *same && px == onePass(scene);
    }
  };
  bool sameA = false, sameB = false;
  // std::thread copies its arguments, so cref passes the scene itself; all outlives the thread,
  // which is joined below. The two callers draw different scenes, so that mixed-up pixels would
  // show.
  std::thread other(run, std::cref(all[2]), &sameB);
  run(all[3], &sameA);
  // sameB may be read only after the join, which makes the other thread's last write visible here.
  other.join();
  EXPECT_TRUE(sameA);
  EXPECT_TRUE(sameB);
}

}  // namespace
}  // namespace eng::raster
