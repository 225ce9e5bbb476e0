// The strip's mesh rebuilt pair by pair: whatever happened to the pairs since
// the last rebuild (new ones in front, old ones trimmed from the back, widths
// adjusted, the strip started afresh, the mesh written by someone else), the
// mesh holds exactly what writing every pair again gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/case_names.h"
#include "engine/render/mesh.h"
#include "trail_run.h"

namespace trail_test {
namespace {

// What a full write of the strip's pairs gives at the clock's time.
void expectEveryPairWritten(const ProbeStrip& s, double now) {
  const auto& mesh = *s.stripMesh();
  const size_t n = s.left().size();
  ASSERT_EQ(mesh.vertices().size(), 2 * n);
  ASSERT_EQ(mesh.uvs().size(), 2 * n);
  ASSERT_EQ(mesh.triangles().size(), n > 0 ? 6 * (n - 1) : 0);
  const double span = s.left().back().TimeAlive(now) - s.left().front().TimeAlive(now);
  size_t k = 0;
  for (auto l = s.left().begin(), r = s.right().begin(); l != s.left().end(); ++l, ++r, ++k) {
    EXPECT_EQ(mesh.vertices()[2 * k], l->Position()) << "left of pair " << k;
    EXPECT_EQ(mesh.vertices()[2 * k + 1], r->Position()) << "right of pair " << k;
    const float u = span > 0 ? static_cast<float>(l->TimeAlive(now) / span) : 0.0f;
    EXPECT_EQ(mesh.uvs()[2 * k].x, u) << "pair " << k;  // bit for bit
    EXPECT_EQ(mesh.uvs()[2 * k + 1].x, u) << "pair " << k;
    EXPECT_EQ(mesh.uvs()[2 * k].y, 0);
    EXPECT_EQ(mesh.uvs()[2 * k + 1].y, 1);
  }
  for (size_t q = 0; q + 1 < n; ++q) {
    const int a = static_cast<int>(2 * (q + 1));
    const std::vector<int> quad{a - 2, a - 1, a + 1, a - 2, a + 1, a};
    EXPECT_EQ(std::vector<int>(mesh.triangles().begin() + static_cast<long>(6 * q),
                               mesh.triangles().begin() + static_cast<long>(6 * q + 6)),
              quad)
        << "quad " << q;
  }
}

// Steps between rebuilds, one letter each: g a pair grown on the front (and
// the mesh rebuilt), a a pair added without a rebuild, t the oldest pair
// trimmed, w widths that narrow with age (every later grow adjusts them),
// s the strip started again, x the mesh written by someone else, m a rebuild.
struct Story {
  const char* name;
  std::string steps;
};

const std::vector<Story> kStories = {
    {"grown pair by pair", "gggggggggggggggggggg"},
    {"grown and trimmed alike", "ggggggggggtgtgtgtgtgtgtgtgtgtgtg"},
    {"several pairs between rebuilds", "gggggaaaagtttaaagmgg"},
    {"trimmed past the pairs the mesh held", "gggggaaattttttmgg"},
    {"trimmed to nothing and grown again", "gggttttmgggtgg"},
    {"trimmed to nothing with new pairs waiting", "gggaatttttmgg"},
    {"rebuilt with nothing changed", "gggmmmgmm"},
    {"widths adjusted", "ggggwggggggtgg"},
    {"started again", "ggggggsggggtgg"},
    {"written by someone else", "ggggxggtgxmgg"},
};

void PrintTo(const Story& st, std::ostream* os) { *os << st.name; }

class StripMesh : public testing::TestWithParam<Story> {
 protected:
  TrailRun run;
};

TEST_P(StripMesh, HoldsWhatWritingEveryPairGives) {
  auto& o = run.world().create("Probe");
  auto& s = o.add<ProbeStrip>();
  s.widthStart = s.widthEnd = 2.0f;
  double now = 10.0;
  run.world().clock.time = now;
  s.beginStrip(3);
  float y = 0;
  auto grow = [&] {
    now += 0.05;
    run.world().clock.time = now;
    y += 0.5f;
    o.setPosition({0.3f * static_cast<float>(static_cast<int>(y) % 3), y, 0});
  };
  int step = 0;
  for (char c : GetParam().steps) {
    SCOPED_TRACE(testing::Message() << "step " << step++ << " '" << c << "'");
    switch (c) {
      case 'g':
        grow();
        s.growStep();
        break;
      case 'a':
        grow();
        ASSERT_TRUE(s.TryAddVertices());
        break;
      case 't': {
        const size_t had = s.left().size();
        s.RemoveLast();
        ASSERT_EQ(s.left().size(), had > 0 ? had - 1 : 0) << "the oldest pair is trimmed";
        break;
      }
      case 'w':
        s.widthEnd = 1.0f;
        s.changeTime = 0.1f;
        s.lifeTime = 0.4f;
        break;
      case 's':
        s.beginStrip(3);
        break;
      case 'x':
        s.stripMesh()->setVertices({{1, 2, 3}});
        break;
      case 'm':
        now += 0.01;
        run.world().clock.time = now;
        s.SetMesh();
        break;
      default:
        FAIL() << "no such step";
    }
    // A strip with no pair left keeps its last mesh until it has one again.
    if ((c == 'g' || c == 'm') && !s.left().empty()) expectEveryPairWritten(s, now);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StripMesh, testing::ValuesIn(kStories),
                         test::caseNames(kStories, [](const Story& st) { return st.name; }));

}  // namespace
}  // namespace trail_test
