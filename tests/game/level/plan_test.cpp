// A level's plan: its length from its number, the template numbers it draws,
// and the progress bar's maximum, read from the real level scene.
#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "support/level_scene.h"

namespace {

struct PlanCase {
  int level;
  int segments;
  int highestTemplate;  // templates drawn lie in 1 .. this
};

// Up to level 15 three segments more than the number, then two, one, none, one fewer,
// and from 51 on exactly the number; the templates grow with the length up to 21.
const PlanCase kPlans[] = {{1, 4, 3},    {15, 18, 17}, {16, 18, 17}, {30, 31, 21},
                           {40, 40, 21}, {41, 40, 21}, {50, 49, 21}, {51, 51, 21}};

class LevelPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(LevelPlan, LengthTemplatesAndProgressMaximum) {
  const PlanCase c = GetParam();
  test::LevelScene level(c.level);
  std::set<int> drawn;
  for (int attempt = 0; attempt < 12; ++attempt) {
    auto& lm = level.lm();
    EXPECT_EQ(lm.currentLevel, c.level);
    EXPECT_EQ(lm.myLength, c.segments);
    ASSERT_EQ(static_cast<int>(lm.randomBlockIndex.size()), c.segments);
    int sum = 0;
    for (int t : lm.randomBlockIndex) {
      EXPECT_GE(t, 1) << "template 0 is never drawn";
      EXPECT_LE(t, c.highestTemplate);
      sum += lm.roadClerScore.at(static_cast<size_t>(t));
      drawn.insert(t);
    }
    EXPECT_EQ(lm.sliderMaxValue, sum);
    EXPECT_EQ(lm.progressSlider.get()->maxValue(), static_cast<float>(sum)) << "fillers and the finish add nothing";
    EXPECT_EQ(lm.progressSlider.get()->minValue(), 0);
    level.reload();
  }
  EXPECT_EQ(*drawn.rbegin(), c.highestTemplate) << "the whole range is drawn from";
  EXPECT_EQ(*drawn.begin(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlan, testing::ValuesIn(kPlans), [](const testing::TestParamInfo<PlanCase>& i) {
  return "Level" + std::to_string(i.param.level);
});

// Damaged data: a negative level used to go straight to the finish, a huge one planned
// billions of segments and overflowed when the next level was stored.
TEST(LevelStart, AStoredLevelOutOfRangePlaysAsTheNearestRealOne) {
  const struct {
    int stored, plays;
  } cases[] = {{0, 1},
               {-5, 1},
               {std::numeric_limits<int>::min(), 1},
               {std::numeric_limits<int>::max(), game::LevelMnager::kHighestLevel}};
  for (const auto& c : cases) {
    test::LevelScene level(c.stored);
    auto& lm = level.lm();
    EXPECT_EQ(lm.currentLevel, c.plays) << "stored " << c.stored;
    EXPECT_EQ(static_cast<int>(lm.randomBlockIndex.size()), lm.myLength) << "stored " << c.stored;
    EXPECT_GE(lm.myLength, c.plays) << "stored " << c.stored;
    EXPECT_EQ(lm.currentLevelText.get()->text, std::to_string(c.plays));
  }
}

TEST(LevelStart, ShowsTheStoredLevelAndCarriedScoreAndWaitsForPlay) {
  test::LevelScene level(7, 123);
  auto& lm = level.lm();
  EXPECT_EQ(lm.currentLevelText.get()->text, "7");
  EXPECT_EQ(lm.nextLevelText.get()->text, "8");
  EXPECT_EQ(lm.score, 123);
  EXPECT_EQ(lm.lScoreText.get()->text, "123");
  EXPECT_FALSE(lm.lScoreText.get()->object().activeSelf()) << "the score shows once play starts";
  EXPECT_EQ(lm.spawnCount, 1) << "the first segment is laid";
  EXPECT_TRUE(level.car().isGameOver);
  auto& bar = lm.progressSlider.get()->object();
  EXPECT_FALSE(bar.activeInHierarchy()) << "the progress bar comes up with play";
  const eng::Vec3 before = level.car().object().position();
  level.world().input.pointerDown({600, 900});
  level.stepFor(1);
  EXPECT_EQ(level.car().object().position(), before) << "the car waits, held screen or not";
  EXPECT_EQ(lm.score, 123);
  level.world().input.pointerUp({600, 900});
  level.step();
  level.start();
  EXPECT_TRUE(bar.activeInHierarchy());
  EXPECT_TRUE(lm.lScoreText.get()->object().activeInHierarchy());
  EXPECT_FALSE(lm.lPlayBtn.get()->activeInHierarchy());
  EXPECT_FALSE(lm.lHomeBtn.get()->activeInHierarchy());
}

}  // namespace
