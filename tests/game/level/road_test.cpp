// How the level's road is laid: one segment per "Enter" contact up to the plan,
// then the finish with its fillers once; at most three tracked pieces; coins on
// the first half of a segment's points; and every template, mirrored or not,
// joining the next piece without a gap.
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "game/core/tags.h"
#include "game/level/road_joint_handler.h"
#include "support/level_scene.h"

namespace {

using eng::Vec3;

// Level 1 plans four segments and the first is laid when the scene starts, so the count begins at
// 2 and three contacts complete the plan.
TEST(LevelRoad, EachEnterLaysOneSegmentThenTheFinishOnce) {
  test::LevelScene level(1);
  auto& lm = level.lm();
  ASSERT_EQ(lm.myLength, 4);
  // A reference that turns false once its object is destroyed. The starting platform is the front
  // of the tracked list: platform plus two segments make three pieces, and the third segment
  // pushes it out.
  eng::Ref<eng::GameObject> platform = lm.instiatedRoads.front();
  ASSERT_TRUE(platform);
  for (int laid = 2; laid <= 4; ++laid) {
    level.touchAtCar(game::tags::Enter);
    level.step();
    EXPECT_EQ(lm.spawnCount, laid);
    EXPECT_LE(lm.instiatedRoads.size(), 3u);
    if (laid == 2) {
      EXPECT_TRUE(platform) << "still there with two segments";
    }
    if (laid == 3) {
      EXPECT_FALSE(platform) << "gone with the third";
    }
  }
  // The contact that lays the last planned segment does not bring the finish; that takes one more
  // contact, made below.
  EXPECT_TRUE(level.tagged(game::tags::LevelComplete).empty());
  const size_t before = level.roadPieces().size();
  level.touchAtCar(game::tags::Enter);
  level.step();
  EXPECT_TRUE(lm.levelCompleteDetact);
  EXPECT_EQ(level.tagged(game::tags::LevelComplete).size(), 1u);
  EXPECT_EQ(level.roadPieces().size(), before + 5) << "filler, finish, three fillers";
  EXPECT_EQ(lm.instiatedRoads.size(), 3u) << "fillers and the finish are not tracked";
  for (int more = 0; more < 3; ++more) {
    level.touchAtCar(game::tags::Enter);
    level.step();
  }
  EXPECT_EQ(level.roadPieces().size(), before + 5) << "later contacts lay nothing";
  EXPECT_EQ(level.tagged(game::tags::LevelComplete).size(), 1u);
}

// The piece each new segment is laid on follows the chain; fillers and the finish
// attach after the last planned segment.
TEST(LevelRoad, SegmentsChainExitToEntry) {
  test::LevelScene level(1);
  auto& lm = level.lm();
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* previous = lm.currentRoad.get();
    ASSERT_NE(previous, nullptr);
    // The exit position is copied before the contact, because the contact makes another piece the
    // current road.
    Vec3 exit = previous->child(1)->position();
    level.touchAtCar(game::tags::Enter);
    level.step();
    eng::GameObject* laid = lm.currentRoad.get();
    ASSERT_NE(laid, previous);
    // Entry 0 of the plan is the segment already on the road, so contact i lays entry i + 1. Three
    // rounds reach entry 3, the last of the four.
    EXPECT_EQ(laid->name, "Road" + std::to_string(lm.randomBlockIndex[static_cast<size_t>(i + 1)]));
    EXPECT_LT(eng::distance(laid->position(), exit), 1e-4f) << "laid after " << previous->name;
  }
}

// A stand-in segment whose child 0 holds n coin points.
eng::GameObject& segmentWithPoints(eng::World& w, int n) {
  // Builds the same child order that the real segments have: coin points as child 0, exit joint as
  // child 1. The handler is added last, when both children exist for it to find.
  return *w.build([n](eng::World& world) {
    auto& root = world.create("TestSegment");
    auto& points = world.create("CoinPoints", &root);
    for (int i = 0; i < n; ++i) world.create("Point", &points).setLocalPosition({0, float(i), 0});
    world.create("ExitJoint", &root).setLocalPosition({0, float(n), 0});
    root.add<game::RoadJointHandler>();
    return &root;
  });
}

struct CoinCase {
  int points;
  int most;   // at most this many coins: half of the points, less the empty one
  int least;  // the draws nearly always fill every other point of the first half
};
// For 10 points the candidates are 1 to 5, and one stays empty, which leaves 4. For 17 they are 1
// to 8, which leaves 7. For 3 there is only point 1, which leaves none. Both limits are equal in
// each row, so the test asks for an exact count.
const CoinCase kCoinCases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},  {3, 0, 0},
                               {4, 1, 1}, {5, 1, 1}, {10, 4, 4}, {17, 7, 7}};

class CoinPlacement : public testing::TestWithParam<CoinCase> {};

TEST_P(CoinPlacement, OnPointsOneToHalfWithOneLeftEmpty) {
  const CoinCase c = GetParam();
  test::LevelScene level(1);
  std::vector<std::string> logged;
  // Collects only lines logged as errors, the level on which the placed indices are expected. The
  // sink refers to the local list and so has to be taken out before that list ends.
  eng::log::setSink([&](eng::log::Level l, const std::string& line) {
    if (l == eng::log::Level::Error) logged.push_back(line);
  });
  for (int seed = 0; seed < 6; ++seed) {
    // Fixed seeds make the draws repeat from run to run, which the exact coin counts depend on.
    eng::Random::engine().seed(static_cast<uint64_t>(seed));
    auto& seg = segmentWithPoints(level.world(), c.points);
    auto* joint = seg.get<game::RoadJointHandler>();
    ASSERT_EQ(static_cast<int>(joint->points.size()), c.points);
    logged.clear();
    level.lm().GenerateCoin(*joint);
    std::set<std::string> withCoin;
    int coins = 0;
    for (int i = 0; i < c.points; ++i) {
      // A coin is a child of the point it lies on, so the child count tells an empty point (0)
      // from a taken one (1) and would show two coins stacked on one point.
      size_t here = joint->points[static_cast<size_t>(i)].get()->childCount();
      if (here == 0) continue;
      EXPECT_EQ(here, 1u);
      EXPECT_GE(i, 1) << "never on point 0";
      EXPECT_LE(i, c.points / 2) << "never on the second half";
      withCoin.insert(std::to_string(i));
      ++coins;
    }
    EXPECT_LE(coins, c.most);
    EXPECT_GE(coins, c.least);
    EXPECT_EQ(std::set<std::string>(logged.begin(), logged.end()), withCoin) << "each placed index is logged";
    // Comparing sets hides repeats, so the number of lines is compared as well: an index logged
    // twice would pass the check above and fail here.
    EXPECT_EQ(logged.size(), withCoin.size());
    level.world().destroy(&seg);
  }
  eng::log::setSink({});
}

INSTANTIATE_TEST_SUITE_P(Points, CoinPlacement, testing::ValuesIn(kCoinCases),
                         [](const testing::TestParamInfo<CoinCase>& i) { return std::to_string(i.param.points); });

TEST(LevelRoad, AboutHalfTheSegmentsComeOutMirrored) {
  test::LevelScene level(1);
  int mirrored = 0, total = 0;
  for (int i = 0; i < 200; ++i) {
    auto* seg = level.world().instantiate(game::LevelMnager::roadPath(1 + i % 21));
    mirrored += seg->localScale().x < 0;
    EXPECT_EQ(std::fabs(seg->localScale().x), 1);
    ++total;
    level.world().destroy(seg);
  }
  // Of 200 pieces between 71 and 129 may be mirrored. The expected 100 has a standard deviation of
  // about 7, so a fair draw falls outside only at more than four deviations.
  EXPECT_GT(mirrored, total * 35 / 100);
  EXPECT_LT(mirrored, total * 65 / 100);
}

// The drawn road of a piece: the middle of each row of the asphalt mesh, in world space.
struct DrawnRoad {
  std::vector<Vec3> centre;
  std::vector<float> width;
  float length = 0;
};
// Measures the piece from its mesh, so the result is what the player sees and not what the joints
// claim. If there is no asphalt it returns an empty result, which the join test stops on when it
// asks for three rows.
DrawnRoad drawnRoad(eng::GameObject& piece) {
  DrawnRoad out;
  auto* asphalt = piece.findDescendant("Asphalt");
  EXPECT_NE(asphalt, nullptr);
  if (!asphalt) return out;
  const auto& v = asphalt->get<eng::MeshFilter>()->mesh->vertices();
  // Vertices come in pairs, one for each edge of the road, so 6 vertices give 3 centres and 3
  // widths, and a length summed over 2 gaps. They are taken through the transform first, so
  // mirroring is included.
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    Vec3 a = asphalt->transformPoint(v[i]), b = asphalt->transformPoint(v[i + 1]);
    out.centre.push_back((a + b) * 0.5f);
    out.width.push_back(eng::distance(a, b));
    if (out.centre.size() > 1) out.length += eng::distance(out.centre.back(), out.centre[out.centre.size() - 2]);
  }
  return out;
}
// Zero is straight up the screen and positive values lean left: a step of (-1, 1) gives atan2(1,
// 1), which is 45 degrees.
float headingDegrees(Vec3 from, Vec3 to) {
  Vec3 d = to - from;
  return std::atan2(-d.x, d.y) * 180.0f / 3.14159265f;
}

struct JoinCase {
  int number;
  bool mirrored;
};
class TemplateJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(TemplateJoin, TheNextPieceStartsWhereThisOneEndsHeadingTheSameWay) {
  const JoinCase c = GetParam();
  test::LevelScene level(1);
  auto& lm = level.lm();
  auto& w = level.world();
  auto* seg = w.instantiate(game::LevelMnager::roadPath(c.number));
  ASSERT_NE(seg, nullptr);
  // Creating a segment mirrors it at random, so the scale is set to the wanted side here. This has
  // to come before the next piece is created, because that piece is placed on this one's exit
  // joint, which moves with the scale.
  seg->setLocalScale({c.mirrored ? -1.0f : 1.0f, 1, 1});
  auto* next = w.instantiate(game::LevelMnager::roadPath(1));
  // Creating a piece is enough to attach it and make it the current road; no contact is needed.
  ASSERT_EQ(lm.currentRoad.get(), next);
  DrawnRoad a = drawnRoad(*seg), b = drawnRoad(*next);
  ASSERT_GE(a.centre.size(), 3u);
  ASSERT_GE(b.centre.size(), 3u);
  EXPECT_NEAR(headingDegrees(a.centre[0], a.centre[1]), 0, 0.5f) << "enters heading up the screen";
  EXPECT_NEAR(headingDegrees(a.centre[a.centre.size() - 2], a.centre.back()), 0, 0.5f) << "leaves heading the same";
  EXPECT_LT(eng::distance(a.centre.back(), b.centre.front()), 1e-3f) << "no gap to the next piece";
  EXPECT_NEAR(a.width.back(), b.width.front(), 1e-3f) << "the same width where they meet";
  // Both ends are compared with the entry of template 1, so all the templates share one width at
  // their joints and can follow each other in any drawn order.
  EXPECT_NEAR(a.width.front(), b.width.front(), 1e-3f);
  // The exit detector sits on the joint.
  auto* detector = seg->child(1)->findChild("ExitDetact");
  ASSERT_NE(detector, nullptr);
  EXPECT_EQ(detector->tag, game::tags::Enter);
  EXPECT_LT(eng::distance(detector->position(), a.centre.back()), 1e-3f);
}

// 21 templates, plain and mirrored, give 42 cases.
std::vector<JoinCase> allJoins() {
  std::vector<JoinCase> out;
  for (int t = 1; t <= 21; ++t)
    for (bool m : {false, true}) out.push_back({t, m});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Templates, TemplateJoin, testing::ValuesIn(allJoins()),
                         [](const testing::TestParamInfo<JoinCase>& i) {
                           // GoogleTest needs a distinct name for each case, made of letters,
                           // digits and underscores, such as Road7 and Road7_Mirrored.
                           return "Road" + std::to_string(i.param.number) + (i.param.mirrored ? "_Mirrored" : "");
                         });

// A segment's clear score is the ticks (ten a second) a car at the level's speed
// needs for its drawn length; the early templates are wide open road.
TEST(LevelRoad, ClearScoresMatchTheDrivenLengthAndEarlyPiecesAreGentle) {
  test::LevelScene level(1);
  auto& lm = level.lm();
  auto& car = level.car();
  const float unitsPerSecond = car.speed * static_cast<float>(eng::Clock::kFixedStep) * 60;
  // The table is indexed by template number, so it has 22 entries for 21 templates, and entry 0
  // counts nothing.
  ASSERT_EQ(lm.roadClerScore.size(), 22u);
  EXPECT_EQ(lm.roadClerScore[0], 0);
  for (int t = 1; t <= 21; ++t) {
    auto* seg = level.world().instantiate(game::LevelMnager::roadPath(t));
    DrawnRoad road = drawnRoad(*seg);
    // Length over speed gives seconds, and ten ticks a second give the score: 12 units at 6 units
    // a second would be 20 ticks. Stored scores are whole numbers, hence the tolerance of one
    // tick.
    float ticks = road.length / unitsPerSecond * 10;
    EXPECT_NEAR(static_cast<float>(lm.roadClerScore[static_cast<size_t>(t)]), ticks, 1.0f) << "Road" << t;
    EXPECT_GT(road.length, 12.0f) << "long enough that the next one is laid out of sight";
    // Templates 1 to 3 are the ones level 1 draws from, so a new player meets neither narrowing
    // road nor obstacles there.
    if (t <= 3) {
      for (float wdt : road.width) EXPECT_NEAR(wdt, road.width.front(), 1e-3f) << "Road" << t << " keeps its width";
      EXPECT_EQ(seg->findDescendant("Stone"), nullptr) << "Road" << t;
      EXPECT_EQ(seg->findDescendant("RoadBlock"), nullptr) << "Road" << t;
    }
    level.world().destroy(seg);
  }
}

}  // namespace
