// How the car turns: a held touch on the right half of the screen turns it
// clockwise, on the left half counter-clockwise, by turnSpeed degrees per second
// of frame time; the arrow keys do the same and add up with the touch. A touch
// on the integer half of the screen width does not turn, and a touch that began
// on a control belongs to the UI and does not steer.
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/ui_access.h"
#include "endless_run.h"

namespace endless_test {
namespace {

// Signed angle in degrees from heading a to heading b, counter-clockwise positive.
float turnedDegrees(eng::Vec3 a, eng::Vec3 b) {
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180.0f / 3.14159265f;
}

struct SteerCase {
  const char* name;
  int screenWidth;
  std::optional<float> touchX;  // held pointer, in window pixels, away from any control
  bool leftKey, rightKey;
  float expectedDegrees;  // after one second with turnSpeed 90
};

const SteerCase kSteerCases[] = {
    {"RightHalfTurnsClockwise", 720, 600.0f, false, false, -90},
    {"LeftHalfTurnsCounterClockwise", 720, 100.0f, false, false, 90},
    {"LeftArrowTurnsCounterClockwise", 720, std::nullopt, true, false, 90},
    {"RightArrowTurnsClockwise", 720, std::nullopt, false, true, -90},
    {"RightHalfAndLeftArrowCancel", 720, 600.0f, true, false, 0},
    {"BothArrowsCancel", 720, std::nullopt, true, true, 0},
    // 721 / 2 is 360 in integer arithmetic: 360 is on the half, 360.5 already right of it.
    {"TouchOnTheIntegerHalfDoesNotTurn", 721, 360.0f, false, false, 0},
    {"TouchJustRightOfTheIntegerHalfTurns", 721, 360.5f, false, false, -90},
};

class Steering : public testing::TestWithParam<SteerCase> {};

TEST_P(Steering, TurnsByTurnSpeedPerSecondOfFrameTime) {
  const SteerCase& c = GetParam();
  EndlessRun run;
  run.world().input.screenWidth = c.screenWidth;
  run.start();
  run.carIgnoresContacts();
  run.stopObstacleChain();
  auto& car = run.car();
  car.turnSpeed = 90;
  auto& input = run.world().input;
  if (c.touchX) {
    const eng::Vec2 at{*c.touchX, 900};
    ASSERT_FALSE(app::ui::onControl(run.world(), at)) << "the touch must be free of controls";
    input.pointerDown(at);
  }
  if (c.leftKey) input.keyDown(eng::Key::Left);
  if (c.rightKey) input.keyDown(eng::Key::Right);
  const eng::Vec3 before = car.object().up();
  run.step(60);  // one second of frame time
  EXPECT_NEAR(turnedDegrees(before, car.object().up()), c.expectedDegrees, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Steering, testing::ValuesIn(kSteerCases),
                         [](const testing::TestParamInfo<SteerCase>& i) { return std::string(i.param.name); });

TEST(Steering, ATouchHeldByAControlDoesNotSteerWhileTheArrowKeysStillDo) {
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  run.stopObstacleChain();
  auto& car = run.car();
  car.turnSpeed = 90;
  // The pause button sits on the right half: were the touch steering, it would
  // cancel the left arrow's turn.
  auto at = app::ui::controlCentre(run.world(), "pauseBtnImg");
  ASSERT_TRUE(at);
  ASSERT_GT(at->x, run.world().input.screenWidth / 2);
  auto& input = run.world().input;
  input.pointerDown(*at);
  input.keyDown(eng::Key::Left);
  const eng::Vec3 before = car.object().up();
  run.step(60);
  EXPECT_NEAR(turnedDegrees(before, car.object().up()), 90, 0.05f);
  EXPECT_FALSE(run.ui().isPause) << "the button fires only on release";
}

}  // namespace
}  // namespace endless_test
