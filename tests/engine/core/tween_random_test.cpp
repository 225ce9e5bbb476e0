// Tweens, engine random and dates.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"

using namespace eng;

namespace {

TEST(Tweens, RotateEasesOutAndKeepsOnePerKind) {
  World world;
  auto& o = world.create("leader");
  world.tweens.rotate(o, {0, 0, 40}, 12);
  world.frame(1.0);  // one second of a twelve-second turn
  float expected = 40 * Tweens::easeOutExpo(1.0f / 12);
  EXPECT_NEAR(o.eulerAngles().z, expected, 0.01);
  // Started again, the tween would ease from the current angle with its full twelve seconds ahead;
  // continuing, it stands at 2/12 of the first run.
  world.tweens.rotate(o, {0, 0, 40}, 12);  // identical request: the running tween continues
  world.frame(1.0);
  EXPECT_NEAR(o.eulerAngles().z, 40 * Tweens::easeOutExpo(2.0f / 12), 0.01);
  // 320 is the same heading as -40, so the short way is down through zero, and the angle still
  // reads back as 320.
  world.tweens.rotate(o, {0, 0, 320}, 12);  // a new heading replaces it, the short way round
  EXPECT_EQ(world.tweens.running(), 1u);
  world.frame(12.0);
  EXPECT_NEAR(o.eulerAngles().z, 320, 0.01);
  EXPECT_EQ(world.tweens.running(), 0u);
}

TEST(Tweens, StopAllLeavesObjectsWhereTheyStand) {
  World world;
  auto& o = world.create("o");
  world.tweens.move(o, {10, 0, 0}, 1);
  world.tweens.scale(o, {2, 2, 2}, 1);
  world.frame(0.25);
  Vec3 at = o.position();
  world.tweens.stopAll();
  world.frame(1.0);
  EXPECT_EQ(o.position(), at);
  // Shows the move had begun; without this, an object that never moved would pass the check above.
  EXPECT_GT(at.x, 0);
}

TEST(Tweens, FreezeAtTimeScaleZero) {
  World world;
  auto& o = world.create("o");
  world.tweens.move(o, {10, 0, 0}, 1);
  world.clock.timeScale = 0;
  world.frame(0.5);
  EXPECT_EQ(o.position().x, 0);
}

TEST(RandomTest, RangeIsMinInclusiveMaxExclusive) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // 2000 draws from three values leave practically no chance of missing one, so this also shows
  // that both 1 and 3 can be drawn.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  // An empty range gives its lower bound.
  EXPECT_EQ(r.range(5, 5), 5);
}

TEST(RandomTest, SameSeedRepeatsAndClockSeededFollowsTheRunSeed) {
  Random a(7), b(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
  Random::setRunSeed(1234);
  int first = Random::fromClock().range(0, 1 << 30);
  Random::setRunSeed(1234);
  int second = Random::fromClock().range(0, 1 << 30);
  // The run seed is set for the whole process, not for one generator, so it is cleared before
  // other tests run.
  Random::setRunSeed(std::nullopt);
  EXPECT_EQ(first, second);
}

TEST(Dates, TodayFormatAndOverride) {
  std::string real = date::today();
  EXPECT_TRUE(date::isValid(real)) << real;
  EXPECT_TRUE(date::setTodayOverride("05/01/2027"));
  EXPECT_EQ(date::today(), "05/01/2027");
  EXPECT_FALSE(date::setTodayOverride("2027-01-05"));
  // A rejected date leaves the override already in force.
  EXPECT_EQ(date::today(), "05/01/2027");
  EXPECT_TRUE(date::setTodayOverride(std::nullopt));
  EXPECT_EQ(date::today(), real);
}

TEST(MathTest, ColorsMatchWithinThreshold) {
  Color a{0.2f, 0.4f, 0.6f, 1};
  EXPECT_TRUE(colorsMatch(a, {0.2f, 0.4f, 0.600001f, 1}));
  EXPECT_FALSE(colorsMatch(a, {0.2f, 0.4f, 0.61f, 1}));
  // A fade by a fixed fraction stalls a little short of its target in float arithmetic.
  Color c{0, 0, 0, 1};
  // Each step keeps 98% of the gap, and 0.98 to the power 2000 is about 3e-18, so what remains is
  // float rounding, which the threshold has to cover.
  for (int i = 0; i < 2000; ++i) c = lerp(c, a, 0.02f);
  EXPECT_TRUE(colorsMatch(c, a));
}

}  // namespace
