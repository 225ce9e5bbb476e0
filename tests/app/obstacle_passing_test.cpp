// The built-in players' way past a stone, frame by frame on a straight road:
// the side chosen for a stone holds until the stone is passed, however the
// car's offset flickers about the stone's line, and the next stone gets a
// choice of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "app/obstacle_passing.h"
#include "case_names.h"
#include "engine/core/world.h"

namespace {

using app::ObstaclePassing;
using app::Sighting;

constexpr app::Passing kPassing{-0.8f, 5.5f, 0.3f, 0.2f};  // as the level player heeds stones
constexpr float kStoneHalf = 0.38f;
constexpr float kRoom = 1.045f;  // free road either side of the middle, less the car
constexpr float kStep = 0.06f;   // how far up the road the car goes in a frame
// How far off a stone's line the car's middle is when it passes clear of it.
constexpr float kClear = kStoneHalf + kPassing.carHalfWidth + 0.05f;

// A road straight up the screen with its middle at x = 0; the car is at height
// y, carSide off the middle.
class PassingAStone : public testing::Test {
 protected:
  // The line the player wants this frame.
  float frame(float carSide, float y, const std::vector<Sighting>& inSight, float leftRoom = kRoom,
              float rightRoom = kRoom) {
    return passing.lineAround(inSight, {{carSide, y, 0}, {0, 1, 0}, {1, 0, 0}, carSide, leftRoom, rightRoom});
  }
  static Sighting seen(eng::GameObject& stone) { return {&stone, stone.position(), kStoneHalf}; }
  eng::GameObject& stoneAt(float x, float y) {
    auto& stone = world.create("stone");
    stone.setPosition({x, y, 0});
    return stone;
  }

  eng::World world;
  ObstaclePassing passing{kPassing};
};

// The car's offset, frame after frame, about a stone a hair from the middle.
struct Flicker {
  const char* name;
  std::vector<float> carSides;    // repeated in turn, one a frame
  std::vector<float> stoneSides;  // where the stone is read, in turn
  float room;                     // free road either side
};

const std::vector<Flicker> kFlickers = {
    {"car at plus and minus zero", {+0.0f, -0.0f}, {0.0f}, kRoom},
    {"car at minus and plus zero", {-0.0f, +0.0f}, {0.0f}, kRoom},
    {"stone at minus zero", {+0.0f, -0.0f}, {-0.0f}, kRoom},
    {"car a hair either side", {+1e-4f, -1e-4f}, {0.0f}, kRoom},
    {"car 0.0004 right then 0.0002 left", {+4e-4f, -2e-4f}, {0.0f}, kRoom},
    {"stone read a hair either side", {0.0f}, {+1e-5f, -1e-5f}, kRoom},
    {"no room either side and the stone a hair either side", {0.0f}, {+1e-5f, -1e-5f}, 0.3f},
};

void PrintTo(const Flicker& f, std::ostream* os) { *os << f.name; }

class OnAStonesLine : public PassingAStone, public testing::WithParamInterface<Flicker> {};

TEST_P(OnAStonesLine, TheSideChosenHoldsUntilTheStoneIsPassed) {
  const Flicker& f = GetParam();
  auto& stone = stoneAt(0, kPassing.ahead - 0.1f);
  float firstSide = 0;
  int frames = 0;
  for (float y = 0; stone.position().y - y >= kPassing.behind; y += kStep, ++frames) {
    float carSide = f.carSides[frames % f.carSides.size()];
    stone.setPosition({f.stoneSides[frames % f.stoneSides.size()], stone.position().y, 0});
    float want = frame(carSide, y, {seen(stone)}, f.room, f.room);
    float side = want < stone.position().x ? -1.0f : 1.0f;
    if (frames == 0) firstSide = side;
    ASSERT_EQ(side, firstSide) << "the side swapped at frame " << frames << ", the stone " << stone.position().y - y
                               << " ahead and the car " << carSide << " off the middle";
    if (f.room == kRoom)
      EXPECT_GE(std::abs(want - stone.position().x), kClear) << "frame " << frames;
    else
      EXPECT_EQ(std::abs(want), f.room) << "with no room to pass, as far to one side as the road goes";
  }
  EXPECT_GT(frames, 80) << "the stone was heeded from first sight until it was behind";
}

INSTANTIATE_TEST_SUITE_P(Table, OnAStonesLine, testing::ValuesIn(kFlickers),
                         test::caseNames(kFlickers, [](const Flicker& f) { return f.name; }));

TEST_F(PassingAStone, TheNextStoneOnTheSameLineGetsAChoiceOfItsOwn) {
  auto& first = stoneAt(0, 5);
  // Seen first from a hair right of its line, it is passed on the right...
  EXPECT_GE(frame(+1e-4f, 0, {seen(first)}), kClear);
  float y = kStep;
  for (; first.position().y - y >= kPassing.behind; y += kStep)
    ASSERT_GE(frame(-1e-4f, y, {seen(first)}), kClear)
        << "a hair left of its line, " << first.position().y - y << " before it";
  // ...and the next, seen from a hair left of its line once the first is behind, on the left.
  auto& next = stoneAt(0, y + 4);
  EXPECT_LE(frame(-1e-4f, y, {seen(first), seen(next)}), -kClear);
  EXPECT_LE(frame(+1e-4f, y + kStep, {seen(first), seen(next)}), -kClear) << "and kept";
}

TEST_F(PassingAStone, AStoneThatLeavesSightBeforeItIsPassedKeepsItsSide) {
  auto& stone = stoneAt(0, 4);
  EXPECT_GE(frame(+1e-4f, 0, {seen(stone)}), kClear);
  EXPECT_EQ(frame(-1e-4f, kStep, {}), 0) << "nothing in sight: the middle";
  EXPECT_GE(frame(-1e-4f, 2 * kStep, {seen(stone)}), kClear) << "back in sight, on the side it had";
}

TEST_F(PassingAStone, TheKeptSideGivesWayOnlyWhereItHasNoRoom) {
  auto& stone = stoneAt(0, 4);
  ASSERT_GE(frame(+0.1f, 0, {seen(stone)}), kClear);
  // The road narrows on the right: only a tight pass there, then none at all.
  EXPECT_GT(frame(+0.1f, kStep, {seen(stone)}, kRoom, kClear + 0.01f), 0) << "a tight pass on the kept side";
  EXPECT_LE(frame(+0.1f, 2 * kStep, {seen(stone)}, kRoom, 0.5f), -kClear) << "no room right: the left";
  EXPECT_LE(frame(+0.1f, 3 * kStep, {seen(stone)}), -kClear) << "the right has room again, the left is kept";
}

// A stone first seen: the car takes the side it is on where that side has room.
struct FirstSight {
  const char* name;
  float carSide, stoneSide;
  bool left;  // passed on its left
};

const std::vector<FirstSight> kFirstSights = {
    {"car left of the stone", -0.2f, 0.0f, true},
    {"car right of the stone", 0.2f, 0.0f, false},
    {"car on its very line", 0.0f, 0.0f, true},
    {"car right of it, the right too narrow for full clearance", 0.4f, 0.3f, true},
    {"car left of it, the left too narrow for full clearance", -0.4f, -0.3f, false},
};

void PrintTo(const FirstSight& c, std::ostream* os) { *os << c.name; }

class FirstSightOfAStone : public PassingAStone, public testing::WithParamInterface<FirstSight> {};

TEST_P(FirstSightOfAStone, TakesTheSideTheCarIsOnUnlessItLacksFullClearance) {
  const FirstSight& c = GetParam();
  auto& stone = stoneAt(c.stoneSide, 3);
  float want = frame(c.carSide, 0, {seen(stone)});
  if (c.left)
    EXPECT_LE(want, c.stoneSide - kClear);
  else
    EXPECT_GE(want, c.stoneSide + kClear);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstSightOfAStone, testing::ValuesIn(kFirstSights),
                         test::caseNames(kFirstSights, [](const FirstSight& c) { return c.name; }));

}  // namespace
