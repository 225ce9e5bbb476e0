// The level car: its turn rate under touch and arrow keys, its crash, the finish
// glide, the road-end piece behind an exit detector, and its dressing.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/core/keys.h"
#include "game/core/tags.h"
#include "support/level_scene.h"

namespace {

using test::LevelScene;

// The rate grows by a fixed 3.6 a frame, so 270 above the starting 80 takes about 75 frames. Float
// rounding may decide whether the frame that lands on 350 counts as past it, which is why the end
// value is checked as a range, above 350 and at most 353.6, and not as one number.
TEST(LevelCarTurn, ATouchStartsAt80AndGrowsUntilPast350AndEachPressResets) {
  LevelScene level(1);
  level.start();
  level.carIgnoresContacts();
  auto& car = level.car();
  auto& input = level.world().input;
  const float perFrame = 180 * 0.02f;
  input.pointerDown({600, 900});
  level.step();
  // The press itself sets the rate back to 80 after the growth of its frame.
  EXPECT_FLOAT_EQ(car.turnSpeed, 80);
  float last = car.turnSpeed;
  int frames = 0;
  // The cap of 200 frames, well above the 75 or so needed, ends the loop if the rate stops growing
  // early; the check for more than 350 after it then fails instead of the test hanging.
  while (car.turnSpeed <= 350 && frames < 200) {
    level.step();
    EXPECT_NEAR(car.turnSpeed - last, perFrame, 1e-3f);
    last = car.turnSpeed;
    ++frames;
  }
  EXPECT_GT(car.turnSpeed, 350);
  EXPECT_LE(car.turnSpeed, 350 + perFrame);
  level.step(30);
  EXPECT_FLOAT_EQ(car.turnSpeed, last) << "stops growing once past 350";
  input.pointerUp({600, 900});
  level.step();
  EXPECT_FLOAT_EQ(car.turnSpeed, 80);
  input.pointerDown({100, 900});  // the other side: the switch also starts at 80
  level.step();
  EXPECT_FLOAT_EQ(car.turnSpeed, 80);
  // Ten frames after the press frame give 80 + 10 * 3.6 = 116, so growth starts over from 80 and
  // does not resume from the rate of the earlier touch.
  level.step(10);
  EXPECT_NEAR(car.turnSpeed, 80 + 10 * perFrame, 1e-3f);
}

TEST(LevelCarTurn, AnArrowKeyRateGrowsWithoutLimitAndResetsOnRelease) {
  LevelScene level(1);
  level.start();
  level.carIgnoresContacts();
  auto& car = level.car();
  auto& input = level.world().input;
  input.keyDown(eng::Key::Left);
  level.step(180);
  // 180 frames of 3.6 add 648 to the starting 80, so 728 is expected, far past the 350 at which a
  // touch stops growing. Unlike a touch, the first frame with the key down already counts as
  // growth. The tolerance leaves room for the rounding of 180 float additions.
  EXPECT_NEAR(car.turnSpeed, 80 + 180 * 180 * 0.02f, 0.05f);
  input.keyUp(eng::Key::Left);
  level.step();
  EXPECT_FLOAT_EQ(car.turnSpeed, 80);
}

struct SideCase {
  const char* name;
  int screenWidth;
  float x;
  float sign;  // +1 counter-clockwise
};
// In the last case 721 / 2 is 360 in integer arithmetic, so the touch lies exactly on the half and
// must turn the car clockwise. The endless car differs: in steering_test.cpp the same touch does
// not turn it at all.
const SideCase kSides[] = {
    {"RightHalf", 720, 600, -1}, {"LeftHalf", 720, 100, 1}, {"ExactlyHalfIsRight", 721, 360, -1}};
class LevelCarSide : public testing::TestWithParam<SideCase> {};

TEST_P(LevelCarSide, TurnsTowardTheHeldHalf) {
  const SideCase c = GetParam();
  LevelScene level(1);
  level.world().input.screenWidth = c.screenWidth;
  level.start();
  level.carIgnoresContacts();
  level.world().input.pointerDown({c.x, 900});
  level.step(20);
  float z = level.car().object().eulerAngles().z;
  // Folds the angle into -180 to 180 so that its sign gives the direction: a clockwise turn of 10
  // degrees reads as 350, becomes -10, and times the sign -1 gives 10, which passes. This holds as
  // long as the car has turned by less than half a circle.
  float signedZ = z > 180 ? z - 360 : z;
  EXPECT_GT(signedZ * c.sign, 5);
}
INSTANTIATE_TEST_SUITE_P(Cases, LevelCarSide, testing::ValuesIn(kSides),
                         [](const testing::TestParamInfo<SideCase>& i) { return std::string(i.param.name); });

TEST(LevelCar, ACrashLosesTheCarriedScoreAndShowsTheGameOverPanel) {
  LevelScene level(3, 250);
  level.start();
  level.stepFor(1.5);
  auto& lm = level.lm();
  // Read before the crash frame, so the equality at the end also requires that the crash frame
  // itself adds no point.
  int score = lm.score;
  EXPECT_GT(score, 250);
  level.touchAtCar(game::tags::Stone);
  level.step();
  EXPECT_TRUE(level.car().isGameOver);
  EXPECT_TRUE(lm.isPause);
  EXPECT_EQ(LevelScene::stored(game::keys::PreviousScore, -1), 0);
  EXPECT_NE(level.world().find("CarBlast"), nullptr) << "an explosion where it crashed";
  // The two waits bracket the delay: the panel must still be hidden 0.55 s after the crash frame
  // and be up by 0.65 s.
  level.stepFor(0.55);
  EXPECT_FALSE(lm.lGameOverScreen.get()->activeInHierarchy()) << "the panel waits 0.6 s";
  level.stepFor(0.1);
  EXPECT_TRUE(lm.lGameOverScreen.get()->activeInHierarchy());
  EXPECT_TRUE(lm.lgoMainObj.get()->activeInHierarchy());
  EXPECT_FALSE(lm.lMainGameScreen.get()->activeInHierarchy());
  EXPECT_FALSE(lm.levelCompleteScreen.get()->activeInHierarchy());
  EXPECT_EQ(lm.score, score) << "the score stops with the crash";
  EXPECT_EQ(LevelScene::stored(game::keys::CurrentLevel), 3) << "the same level next time";
}

TEST(LevelCar, CrossingTheFinishStoresTheNextLevelAndTheScoreOfThatMoment) {
  LevelScene level(4, 40);
  level.start();
  level.stepFor(2);
  auto& lm = level.lm();
  auto& car = level.car();
  // The tilt gives the straightening something to do, and it tells the glide's direction apart
  // from the car's heading: 4 units along a heading of 20 degrees would shift x by about 1.4,
  // while the check below allows 0.001.
  car.object().setLocalEulerAngles({0, 0, 20});  // turned a little as it crosses
  level.touchAtCar(game::tags::LevelComplete);
  const int before = lm.score;
  const eng::Vec3 crossedAt = car.object().position();
  level.step();
  EXPECT_TRUE(car.isLevelComplete);
  EXPECT_EQ(LevelScene::stored(game::keys::CurrentLevel), 5);
  const int atCrossing = LevelScene::stored(game::keys::PreviousScore);
  EXPECT_GE(atCrossing, before) << "the contact comes before this frame's score tick, if any";
  EXPECT_LE(atCrossing, before + 1);
  EXPECT_EQ(lm.progressSlider.get()->value(), lm.progressSlider.get()->maxValue()) << "the bar is full";
  // The panel names the level just finished, although the stored level has already moved on to 5.
  EXPECT_EQ(lm.lThisLevelCompleteText.get()->text, "4");
  EXPECT_FALSE(car.object().get<eng::BoxCollider>()->enabled()) << "no contact is handled any more";
  level.stepFor(0.85);
  EXPECT_TRUE(lm.levelCompleteScreen.get()->activeInHierarchy());
  EXPECT_FALSE(lm.lGameOverScreen.get()->activeInHierarchy());
  EXPECT_FALSE(car.isGameOver);
  // Together with the 0.85 s above this makes 1.85 s, just past the moment the run is marked as
  // over. The score read next is therefore final, and the 2.5 s wait further down must not change
  // it.
  level.stepFor(1.0);
  EXPECT_TRUE(car.isGameOver) << "1.8 s after the finish";
  const int later = lm.score;
  EXPECT_GE(later, atCrossing + 15) << "the score ticked on meanwhile";
  EXPECT_EQ(LevelScene::stored(game::keys::PreviousScore), atCrossing) << "the stored score is the crossing's";
  level.stepFor(2.5);
  EXPECT_EQ(lm.score, later);
  EXPECT_NEAR(car.object().position().y - crossedAt.y, 4, 0.05f) << "glides 4 units on";
  EXPECT_NEAR(car.object().position().x, crossedAt.x, 1e-3f);
  float z = car.object().eulerAngles().z;
  // An angle a hair below upright reads as nearly 360, so the distance to the nearer of 0 and 360
  // is compared: 359.95 gives 0.05.
  EXPECT_NEAR(std::min(z, 360 - z), 0, 0.1f) << "upright again, as the finish is";
}

// A finish laid turned: the car straightens up to its heading about the view axis.
TEST(LevelCar, TheFinishTurnFollowsARotatedFinish) {
  LevelScene level(1);
  level.start();
  level.stepFor(1);
  auto& line = level.touchAtCar(game::tags::LevelComplete);
  // The finish is turned before the next step handles the contact, so the car already meets it at
  // 30 degrees.
  line.setLocalEulerAngles({0, 0, 30});
  level.stepFor(1.5);
  EXPECT_NEAR(level.car().object().eulerAngles().z, 30, 0.1f);
}

TEST(LevelCar, ACoinCountsAtOnceAndFliesToTheCounter) {
  LevelScene level(1);
  level.start();
  level.carIgnoresContacts(false);
  int coins = LevelScene::stored(game::keys::Coin);
  auto& coin = *level.world().instantiate("Prefab/Coin");
  coin.setPosition(level.car().object().position());
  level.step();
  // Two counts move together: the stored total, which may start above zero and is therefore
  // compared with its earlier value, and the level's own count, which goes from 0 to 1. The text
  // shows the stored total.
  EXPECT_EQ(LevelScene::stored(game::keys::Coin), coins + 1);
  EXPECT_EQ(level.lm().collectedCoin, 1);
  EXPECT_EQ(level.lm().lCoinText.get()->text, std::to_string(coins + 1));
}

// The road-end piece grows 0.28 s after the car crosses an exit detector, to full
// size in 1 s more, unless the attempt ended in between.
TEST(LevelRoadEnd, GrowsAMomentAfterTheCarCrossesUnlessItCrashed) {
  for (bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "crashed" : "driving");
    LevelScene level(1);
    level.start();
    auto& car = level.car();
    auto& detector = *level.world().instantiate("Level/Prefab/ExitDetact");
    detector.setPosition(car.object().position() + eng::Vec3{0, 0.3f, 0});
    level.step();
    if (crash) {
      level.stepFor(0.1);
      // The crash falls inside the 0.28 s wait, after the detector was crossed, so it has to
      // cancel a piece that is already due.
      level.touchAtCar(game::tags::Stone);
    }
    level.stepFor(0.2);
    EXPECT_EQ(detector.findChild("RoadEnd"), nullptr) << "not before 0.28 s";
    level.stepFor(0.1);
    auto* end = detector.findChild("RoadEnd");
    if (crash) {
      EXPECT_EQ(end, nullptr);
      continue;
    }
    ASSERT_NE(end, nullptr);
    EXPECT_LT(end->localScale().x, 1);
    // By now about 1.3 s have passed since the crossing, just over the 0.28 s wait plus 1 s of
    // growth.
    level.stepFor(1.0);
    EXPECT_NEAR(end->localScale().x, 1, 1e-3f);
    EXPECT_NEAR(end->localScale().y, 1, 1e-3f);
  }
}

TEST(LevelRoadEnd, OnlyThePlayerTouchesIt) {
  LevelScene level(1);
  auto& detector = *level.world().instantiate("Level/Prefab/ExitDetact");
  auto& stone = level.world().create("Stone");
  stone.tag = game::tags::Stone;
  stone.add<eng::CircleCollider>(0.5f);
  // Both objects sit far from the car, so the stone is the one thing that could set off the
  // detector. Waiting 0.5 s outlasts the 0.28 s delay, so a piece wrongly started would have
  // appeared.
  detector.setPosition({50, 50, 0});
  stone.setPosition({50, 50, 0});
  level.stepFor(0.5);
  EXPECT_EQ(detector.findChild("RoadEnd"), nullptr);
}

struct DressCase {
  int stored;
  int shown;
};
class LevelCarDress : public testing::TestWithParam<DressCase> {};

// A stored car number outside the car table reads as car 0 instead of indexing past it.
TEST_P(LevelCarDress, WearsTheSelectedCarOrCarZero) {
  const DressCase c = GetParam();
  LevelScene level(1);
  LevelScene::store(game::keys::MasterSelectItem, c.stored);
  // The scene was built before the number was stored, so it is loaded again for the car to dress
  // by it. The car is fetched after the reload for the same reason.
  level.reload();
  auto& car = level.car();
  auto* sr = car.object().get<eng::SpriteRenderer>();
  ASSERT_NE(sr->sprite, nullptr);
  EXPECT_EQ(sr->sprite->path, "Sprite/Car/" + std::to_string(c.shown));
  auto* trail = car.object().child(1)->get<eng::TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  const auto& want = car.carTrailColor.at(static_cast<size_t>(c.shown)).keys;
  // The sizes must match before the first colours are compared; a mismatch ends the test here.
  ASSERT_EQ(trail->colorGradient.keys.size(), want.size());
  EXPECT_EQ(trail->colorGradient.keys.front().color, want.front().color);
}
// 5 and 6 sit on either side of the table's end: 5 is still worn as stored, 6 falls back to car 0.
INSTANTIATE_TEST_SUITE_P(Cars, LevelCarDress,
                         testing::Values(DressCase{3, 3}, DressCase{5, 5}, DressCase{6, 0}, DressCase{-1, 0},
                                         DressCase{1000, 0}),
                         [](const testing::TestParamInfo<DressCase>& i) {
                           // GoogleTest allows no minus sign in a test name, so -1 becomes
                           // "StoredMinus1".
                           return "Stored" + std::string(i.param.stored < 0 ? "Minus" : "") +
                                  std::to_string(std::abs(i.param.stored));
                         });

}  // namespace
