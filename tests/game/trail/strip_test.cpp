// The trail strip: when a vertex pair is added, where its two vertices go, how
// pairs narrow with age, and the mesh built from them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"
#include "trail_run.h"

namespace trail_test {
namespace {

class Strip : public testing::Test {
 protected:
  // A started strip following a fresh object at `from`, with the game clock at 10 s.
  ProbeStrip& startAt(eng::Vec3 from, float width = 2.0f) {
    auto& o = run.world().create("Probe");
    o.setPosition(from);
    auto& s = o.add<ProbeStrip>();
    s.widthStart = s.widthEnd = width;
    run.world().clock.time = 10.0;
    s.beginStrip(3);
    return s;
  }
  static void moveTo(ProbeStrip& s, eng::Vec3 p) { s.object().setPosition(p); }
  static void expectInvariants(const ProbeStrip& s) {
    EXPECT_EQ(s.left().size(), s.right().size());
    EXPECT_EQ(s.centerPositions.size(), s.left().size() + 1);
  }

  TrailRun run;
};

TEST_F(Strip, AStartedStripHoldsOnlyItsStartPoint) {
  auto& s = startAt({1, 2, 0});
  EXPECT_EQ(s.centerPositions, (std::deque<eng::Vec3>{{1, 2, 0}}));
  EXPECT_TRUE(s.left().empty());
  expectInvariants(s);
  auto* trail = s.trailObject();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->name, "Trail");
  EXPECT_EQ(trail->parent(), nullptr);
  EXPECT_EQ(trail->position(), (eng::Vec3{0, 0, 0}));
  s.SetMesh();  // nothing to build yet
  EXPECT_TRUE(s.stripMesh()->vertices().empty());
}

TEST_F(Strip, APairNeedsThePointStrictlyFartherThanTheMinimumAndComesOnePerStep) {
  struct Case {
    eng::Vec3 to;
    size_t pairs;
  };
  const Case cases[] = {
      {{1, 2, 0}, 0},        // not moved
      {{1.5f, 2, 0}, 0},     // exactly vertexDistanceMin to the right
      {{1, 1.5f, 0}, 0},     // exactly vertexDistanceMin below
      {{1.5001f, 2, 0}, 1},  // just farther
      {{41, 2, 0}, 1},       // far: still one pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << c.to.x << ", " << c.to.y << ")");
    auto& s = startAt({1, 2, 0});
    s.vertexDistanceMin = 0.5f;
    moveTo(s, c.to);
    EXPECT_EQ(s.TryAddVertices(), c.pairs == 1);
    EXPECT_FALSE(s.TryAddVertices()) << "a second try on the same spot";
    EXPECT_EQ(s.left().size(), c.pairs);
    expectInvariants(s);
    const eng::Vec3 front = c.pairs ? c.to : eng::Vec3{1, 2, 0};
    EXPECT_EQ(s.centerPositions.front(), front);
    EXPECT_EQ(s.centerPositions.back(), (eng::Vec3{1, 2, 0}));
  }
}

TEST_F(Strip, ThePairStandsAcrossTheDirectionOfTravelRightOnTheRightHandSide) {
  struct Case {
    eng::Vec3 to;
    float width;
    eng::Vec3 left, right;
  };
  const Case cases[] = {
      {{0, 1, 0}, 2, {-1, 1, 0}, {1, 1, 0}},           // up
      {{0, -1, 0}, 2, {1, -1, 0}, {-1, -1, 0}},        // down
      {{2, 0, 0}, 1, {2, 0.5f, 0}, {2, -0.5f, 0}},     // right
      {{-3, 0, 0}, 1, {-3, -0.5f, 0}, {-3, 0.5f, 0}},  // left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << c.to.x << ", " << c.to.y << ")");
    auto& s = startAt({0, 0, 0}, c.width);
    moveTo(s, c.to);
    ASSERT_TRUE(s.TryAddVertices());
    const auto& l = s.left().front();
    const auto& r = s.right().front();
    EXPECT_NEAR(eng::distance(l.Position(), c.left), 0, 1e-6f);
    EXPECT_NEAR(eng::distance(r.Position(), c.right), 0, 1e-6f);
    for (const auto* v : {&l, &r}) {
      EXPECT_EQ(v->centerPosition, c.to);
      EXPECT_NEAR(v->derivedDirection.magnitude(), 1, 1e-6f);
      EXPECT_EQ(v->creationTime, 10.0);
    }
  }
}

TEST_F(Strip, TheMeshJoinsNeighbouringPairsAndMapsAgeAcrossTheSpan) {
  auto& s = startAt({0, 0, 0});
  auto& mesh = *s.stripMesh();
  // One pair every quarter second, one unit further up each time.
  for (int k = 1; k <= 4; ++k) {
    run.world().clock.time = 10.0 + 0.25 * (k - 1);
    moveTo(s, {0, static_cast<float>(k), 0});
    s.growStep();
    SCOPED_TRACE(testing::Message() << k << " pairs");
    EXPECT_EQ(mesh.vertices().size(), 2u * k);
    EXPECT_EQ(mesh.uvs().size(), 2u * k);
    EXPECT_EQ(mesh.triangles().size(), 6u * (k - 1));
  }
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 7, 4, 7, 6}));
  size_t k = 0;
  for (auto l = s.left().begin(), r = s.right().begin(); l != s.left().end(); ++l, ++r, ++k) {
    EXPECT_EQ(mesh.vertices()[2 * k], l->Position()) << "pair " << k;
    EXPECT_EQ(mesh.vertices()[2 * k + 1], r->Position()) << "pair " << k;
  }
  // Built in the frame of the newest pair: u runs from 0 there to 1 at the oldest end.
  const float justBuilt[] = {0, 1.0f / 3, 2.0f / 3, 1};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(mesh.uvs()[2 * i].x, justBuilt[i], 1e-6f) << "pair " << i;
    EXPECT_EQ(mesh.uvs()[2 * i + 1].x, mesh.uvs()[2 * i].x);
    EXPECT_EQ(mesh.uvs()[2 * i].y, 0);
    EXPECT_EQ(mesh.uvs()[2 * i + 1].y, 1);
  }
  // Rebuilt 0.75 s later: u = age / span, from 1 to 2.
  run.world().clock.time = 11.5;
  s.SetMesh();
  const float later[] = {1, 4.0f / 3, 5.0f / 3, 2};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(mesh.uvs()[2 * i].x, later[i], 1e-6f) << "pair " << i;
}

TEST_F(Strip, ASinglePairMakesTwoVerticesAndNoTriangles) {
  auto& s = startAt({0, 0, 0});
  moveTo(s, {0, 1, 0});
  s.growStep();
  const auto& mesh = *s.stripMesh();
  EXPECT_EQ(mesh.vertices().size(), 2u);
  EXPECT_TRUE(mesh.triangles().empty());
  ASSERT_EQ(mesh.uvs().size(), 2u);
  EXPECT_TRUE(std::isfinite(mesh.uvs()[0].x));
  EXPECT_EQ(mesh.uvs()[0].y, 0);
  EXPECT_EQ(mesh.uvs()[1].y, 1);
}

// A pair made 3 wide, then the widths set to 2 → 1 between 0.5 s and 1.0 s of age:
// a pair the rule leaves alone keeps its 1.5 half-width, one it adjusts shows the line.
TEST_F(Strip, PairsKeepTheirWidthUpToChangeTimeThenFollowOneLineWithoutLimit) {
  struct Case {
    double age;
    float halfWidth;  // the left vertex's offset to the left of the centre
  };
  const Case cases[] = {
      {0.25, 1.5f},  {0.5, 1.5f},  // up to and at changeTime: untouched
      {0.75, 0.75f}, {1.0, 0.5f},  // widthEnd at lifeTime
      {1.5, 0.0f},                 // past lifeTime: on through zero...
      {2.0, -0.5f},                // ...and across
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age);
    auto& s = startAt({0, 0, 0}, 3.0f);
    moveTo(s, {0, 1, 0});
    ASSERT_TRUE(s.TryAddVertices());
    s.widthStart = 2;
    s.widthEnd = 1;
    s.changeTime = 0.5f;
    s.lifeTime = 1.0f;
    run.world().clock.time = 10.0 + c.age;
    s.SetVertexWidths();
    EXPECT_NEAR(s.left().front().Position().x, -c.halfWidth, 1e-6f);
    EXPECT_NEAR(s.right().front().Position().x, c.halfWidth, 1e-6f);
    EXPECT_FLOAT_EQ(s.left().front().Position().y, 1);
  }
}

// The grow step leaves widths alone when start and end widths are equal; the
// second case's times would make the width rule divide by zero if it ran.
TEST_F(Strip, EqualStartAndEndWidthsAreNeverAdjusted) {
  struct Case {
    float widthStart, widthEnd, changeTime, lifeTime;
    float oldPairHalfWidth;  // of the first pair, 1 s old when the second is added
  };
  const Case cases[] = {
      {2, 1, 0.5f, 1.0f, 0.5f},  // different widths: adjusted by age
      {2, 2, 0.5f, 0.5f, 1.0f},  // equal widths: left as made
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "widths " << c.widthStart << " to " << c.widthEnd);
    auto& s = startAt({0, 0, 0});
    s.widthStart = c.widthStart;
    s.widthEnd = c.widthEnd;
    s.changeTime = c.changeTime;
    s.lifeTime = c.lifeTime;
    moveTo(s, {0, 1, 0});
    s.growStep();
    run.world().clock.time = 11.0;
    moveTo(s, {0, 2, 0});
    s.growStep();
    ASSERT_EQ(s.left().size(), 2u);
    const auto& old = s.left().back();
    EXPECT_NEAR(old.Position().x, -c.oldPairHalfWidth, 1e-6f);
    EXPECT_NEAR(s.left().front().Position().x, -1, 1e-6f) << "a new pair is made at widthStart";
    for (const auto& v : s.stripMesh()->vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
}

}  // namespace
}  // namespace trail_test
