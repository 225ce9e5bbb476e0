// Animator flags running and resetting procedural clips.
#include "tests/engine/render/recording_backend.h"

namespace rendertest {
namespace {

using eng::Vec3;

// Drives an animator whose clip is a plain function of a target, its rest pose and the elapsed
// time. The fixture hangs a body under a car, binds a shaking clip to that body and counts the
// calls, so tests can tell from runs, lastTime and the body's pose whether the clip ran, held or
// reset. Frames advance by a fixed step, which the expected times take as 1/60 s.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    car = &world.create("Car");
    body = &world.create("Body", car);
    body->setLocalPosition({0, 0.2f, 0});
    animator = &car->add<eng::Animator>();
    animator->addClip(
        "CarVibration",
        [this](eng::GameObject& target, const eng::Pose& rest, float t) {
          ++runs;
          lastTime = t;
          // Offsets start from the rest pose, not the current one, so they do not pile up from
          // frame to frame. The constant 0.01 in x keeps the body off its rest position even when
          // the sine is zero.
          target.setLocalPosition(rest.position + Vec3{0.01f, 0.03f * std::sin(t * 50), 0});
          target.setLocalRotation(eng::Quat::aboutZ(2 * std::sin(t * 30)));
        },
        body);
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(eng::World::kHeadlessStep);
  }
  eng::World world;
  eng::GameObject *car, *body;
  eng::Animator* animator;
  int runs = 0;
  float lastTime = 0;
};

TEST_F(AnimatorTest, ClipRunsWhileTheFlagIsOnAndResetsWhenItTurnsOff) {
  frame(5);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(animator->getBool("CarVibration"));

  animator->setBool("CarVibration", true);
  frame(10);
  EXPECT_EQ(runs, 10);
  EXPECT_NEAR(lastTime, 10.0f / 60, 1e-4f);
  EXPECT_NE(body->localPosition(), (Vec3{0, 0.2f, 0}));

  animator->setBool("CarVibration", false);
  EXPECT_EQ(body->localPosition(), (Vec3{0, 0.2f, 0})) << "back to its pose at once";
  EXPECT_EQ(body->localRotation(), eng::Quat::identity());
  frame(5);
  EXPECT_EQ(runs, 10);

  // Turned on again, the clip starts over.
  animator->setBool("CarVibration", true);
  frame();
  // The first run already sees one full step, not time zero.
  EXPECT_NEAR(lastTime, 1.0f / 60, 1e-4f);
}

TEST_F(AnimatorTest, SettingTheSameValueAgainChangesNothing) {
  animator->setBool("CarVibration", true);
  frame(5);
  animator->setBool("CarVibration", true);
  frame();
  // A restart on the second call would leave 1/60 here instead of 6/60.
  EXPECT_NEAR(lastTime, 6.0f / 60, 1e-4f);
}

TEST_F(AnimatorTest, PausedGameHoldsTheClip) {
  animator->setBool("CarVibration", true);
  frame(3);
  world.clock.timeScale = 0;
  frame(30);
  EXPECT_NEAR(animator->clipTime("CarVibration"), 3.0f / 60, 1e-4f);
}

TEST_F(AnimatorTest, HidingOrDisablingResetsAndShowingResumes) {
  animator->setBool("CarVibration", true);
  frame(4);
  car->setActive(false);
  EXPECT_EQ(body->localPosition(), (Vec3{0, 0.2f, 0}));
  const int before = runs;
  frame(3);
  EXPECT_EQ(runs, before);
  car->setActive(true);
  frame();
  EXPECT_EQ(runs, before + 1);
  EXPECT_TRUE(animator->getBool("CarVibration")) << "the flag itself is kept";

  animator->setEnabled(false);
  EXPECT_EQ(body->localPosition(), (Vec3{0, 0.2f, 0}));
}

TEST_F(AnimatorTest, FlagsWithoutClipsAndClipsBoundLate) {
  EXPECT_FALSE(animator->getBool("Unknown"));
  animator->setBool("CarVibrateStart", true);
  EXPECT_TRUE(animator->getBool("CarVibrateStart"));
  int lateRuns = 0;
  // The counter is a local captured by reference while the animator outlives this test body, so no
  // frame may run after it ends.
  animator->addClip("CarVibrateStart", [&](eng::GameObject&, const eng::Pose&, float) { ++lateRuns; });
  frame(2);
  EXPECT_EQ(lateRuns, 2) << "bound while its flag is on: runs at once";
}

TEST_F(AnimatorTest, AGoneTargetStopsTheClipQuietly) {
  animator->setBool("CarVibration", true);
  frame();
  world.destroy(body);
  frame(3);
  EXPECT_EQ(runs, 1);
  // Turning the flag off normally restores the target's pose, so this call must cope with a body
  // that no longer exists.
  animator->setBool("CarVibration", false);
}

}  // namespace
}  // namespace rendertest
