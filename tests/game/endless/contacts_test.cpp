// What the car's contacts do: a border point, a stone or a road block crashes
// it, with the game-over panel 0.6 s later; a coin is counted once and flies to
// the counter, fading, until it disappears 0.5 s after the touch.
#include <gtest/gtest.h>

#include "endless_run.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/global.h"
#include "game/run/coin_handler.h"

namespace endless_test {
namespace {

TEST(CarContacts, BorderStoneAndRoadBlockCrashTheCarAndTheGameOverPanelFollowsAfter0_6s) {
  struct Case {
    const char* templatePath;
    const char* tag;
  };
  const Case cases[] = {{"Prefab/BorderPoint", "Border"},  {"Prefab/Stone", "Stone"},
                        {"Prefab/StoneL", "Stone"},        {"Prefab/StoneR", "Stone"},
                        {"Prefab/RoadBlock1", "Platform"}, {"Prefab/RoadBlock2", "Platform"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templatePath);
    // Each row needs its own run, because the crash ends the one it happens in.
    EndlessRun run;
    run.start();
    // With the chain stopped, no obstacle placed by the game can hit the car before the one under
    // test.
    run.stopObstacleChain();
    run.stepFor(0.3);
    auto* obstacle = run.spawnAtCar(c.templatePath);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->tag, c.tag);
    auto& car = run.car();
    auto& ui = run.ui();
    run.step();

    // Read after the step that made the contact, so the 0.6 s is counted from the crash frame
    // itself.
    const double crashedAt = run.world().clock.time;
    const eng::Vec3 where = car.object().position();
    EXPECT_TRUE(car.isGameOver);
    EXPECT_TRUE(ui.isPause);
    auto* blast = car.carBlastPartical.get();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->position(), where);
    EXPECT_FALSE(car.vibrateAnim.get()->getBool("CarVibration"));
    EXPECT_FALSE(ui.pauseBtnImg.get()->object().activeSelf());
    // The indices start at 1: child 0 is left out of the check. The continue after a crash shows
    // these same four again.
    for (size_t i : {1, 2, 3, 4}) EXPECT_FALSE(car.object().child(i)->activeSelf()) << "child " << i;
    EXPECT_EQ(run.world().tweens.running(), 0u);

    // The car stays where it crashed; the panels change 0.6 s after the contact, not before.
    while (run.world().clock.time - crashedAt < 0.6 - 1e-6) {
      // Checked before each step, so every frame short of 0.6 s is covered. The small tolerance in
      // the loop's condition keeps rounding in the summed clock from adding a frame beyond the 36
      // that make 0.6 s.
      EXPECT_FALSE(game::isShown(ui.gameOverPanel)) << run.world().clock.time - crashedAt;
      EXPECT_TRUE(game::isShown(ui.endlessGamePanel));
      run.step();
    }
    EXPECT_NEAR(run.world().clock.time - crashedAt, 0.6, 1e-6);
    EXPECT_TRUE(game::isShown(ui.gameOverPanel));
    EXPECT_FALSE(game::isShown(ui.endlessGamePanel));
    EXPECT_EQ(car.object().position(), where);
  }
}

TEST(CarContacts, ObjectsWithOtherTagsDoNotCrashTheCar) {
  EndlessRun run;
  run.start();
  run.stopObstacleChain();
  run.stepFor(0.3);
  // The lower-case "stone" differs from the crashing tag "Stone" only in case, so the match has to
  // be exact. No step runs between the three, so all of them lie on the car together.
  for (const char* tag : {"Untagged", "Enter", "stone"}) {
    auto& thing = run.world().create(tag);
    thing.tag = tag;
    thing.setPosition(run.car().object().position());
    thing.add<eng::BoxCollider>(eng::Vec2{1, 1});
  }
  run.step(3);
  EXPECT_FALSE(run.car().isGameOver);
  EXPECT_FALSE(run.ui().isPause);
  EXPECT_EQ(run.car().carBlastPartical.get(), nullptr);
}

TEST(CoinPickup, OneCoinIsCountedAndTheCoinFliesFadesAndGoesAfterHalfASecond) {
  EndlessRun run;
  run.start();
  run.stopObstacleChain();
  run.stepFor(0.3);
  const int before = game::Global::coin();
  auto* coinObject = run.spawnAtCar("Prefab/Coin");
  ASSERT_NE(coinObject, nullptr);
  // Tells when the coin is destroyed; the raw pointers to it and its components may be used only
  // while this holds.
  eng::Ref<eng::GameObject> coin(coinObject);
  auto* handler = coinObject->get<game::CoinHandler>();
  auto* sprite = coinObject->get<eng::SpriteRenderer>();
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(sprite, nullptr);
  run.step();

  const double touchedAt = run.world().clock.time;
  EXPECT_EQ(game::Global::coin(), before + 1);
  EXPECT_TRUE(handler->coinMoving);
  EXPECT_FALSE(run.car().isGameOver);

  // Alpha after each fade, with the time of the fade after the touch.
  struct Fade {
    double at;
    float alpha;
  };
  // After the first row each fade takes off 0.14, and they come 0.08 s apart from 0.20 s on. A
  // further one would fall at 0.52 s, after the coin has gone, so 0.44 is the lowest alpha seen.
  const Fade fades[] = {{0.0, 1.0f}, {0.20, 0.86f}, {0.28, 0.72f}, {0.36, 0.58f}, {0.44, 0.44f}};
  auto* target = run.ui().coinTarget.get();
  // Measured in the touch frame, so the very next frame must already bring the coin closer.
  float lastDistance = eng::distance(coinObject->position(), target->position());
  for (;;) {
    run.step();
    const double t = run.world().clock.time - touchedAt;
    // Leaves before the checks below, because in this frame the coin is expected to be gone and
    // its sprite can no longer be read.
    if (t >= 0.5 - 1e-6) break;
    ASSERT_TRUE(coin) << "gone early, " << t << " s after the touch";
    // The last row whose time has come wins, so the rows must stay in rising order: at 0.25 s the
    // rows for 0.0 and 0.20 both match and 0.86 is kept.
    float expected = 0;
    for (const auto& f : fades)
      if (t >= f.at - 1e-6) expected = f.alpha;
    EXPECT_NEAR(sprite->color.a, expected, 1e-5) << t << " s after the touch";
    const float distance = eng::distance(coinObject->position(), target->position());
    EXPECT_LT(distance, lastDistance) << "the coin flies to the counter";
    lastDistance = distance;
  }
  EXPECT_FALSE(coin) << "destroyed 0.5 s after the touch";
  EXPECT_EQ(game::Global::coin(), before + 1) << "counted once however long it overlapped";
}

}  // namespace
}  // namespace endless_test
