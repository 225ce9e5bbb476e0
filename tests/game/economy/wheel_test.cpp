// The daily wheel from the home screen: every stop pays the coins its sector
// shows, the wheel turns clockwise and rests on a stop after four seconds, the
// prize is counted up one coin a frame, and closing the panel in each state
// pays and stores what a player would expect.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/date.h"
#include "engine/platform/settings.h"
#include "engine/ui/rect_transform.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/core/owed_coins.h"
#include "game/economy/fortune_wheel_manager.h"
#include "support/ui_scene.h"

namespace economy_test {
namespace {

constexpr char kToday[] = "14/03/2026";

class Wheel : public testing::Test {
 protected:
  ui_test::UiScene s{[] {
    ui_test::UiScene::Config c;
    c.today = kToday;
    return c;
  }()};

  game::FortuneWheelManager& open() {
    EXPECT_TRUE(s.h.tap("dailySpinBtn"));
    s.step();
    auto* panel = s.ui().dailySpinPanel.get();
    auto* wheel = panel ? panel->get<game::FortuneWheelManager>() : nullptr;
    if (!wheel) throw std::runtime_error("no wheel panel");
    return *wheel;
  }
  // Presses spin and makes the wheel stop at angle a (30 .. 360) instead of where the draw sent it.
  game::FortuneWheelManager& spinTo(float a) {
    auto& wheel = open();
    EXPECT_TRUE(s.h.tap("TurnButton1"));
    EXPECT_TRUE(wheel._isStarted);
    wheel._finalAngle = -(a + wheel.extraTurns);
    return wheel;
  }
  bool panelOpen() { return s.ui().dailySpinPanel.get() != nullptr; }
  float wheelAngle(game::FortuneWheelManager& wheel) { return wheel.Circle->localEulerAngles().z; }
  float counterScale() { return s.ui().homeCoinObj->localScale().x; }
  bool dateStored() { return eng::Settings::get().hasKey(game::keys::OpenDate); }

  // The coins written on the sector that sits under the pointer now.
  std::string sectorUnderThePointer(game::FortuneWheelManager& wheel) {
    eng::Vec2 tip = eng::ui::layoutOf(*s.h.world().find("Pointer")).canvasCenter();
    std::string best;
    float bestDistance = 1e9f;
    for (auto* label : wheel.Circle->children()) {
      eng::Vec2 c = eng::ui::layoutOf(*label).canvasCenter();
      float d = std::hypot(c.x - tip.x, c.y - tip.y);
      if (d < bestDistance) bestDistance = d, best = s.h.probe(label->name)["text"];
    }
    return best;
  }
};

// The prize of each stop, and the wheel's rest angle k it comes from.
struct StopCase {
  int stop;  // degrees, 30 .. 360
  int k;
  int coins;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << "stop " << c.stop; }

class EveryStop : public Wheel, public testing::WithParamInterface<StopCase> {};

TEST_P(EveryStop, PaysTheCoinsItsSectorShowsAtThePointer) {
  const StopCase& c = GetParam();
  auto& wheel = spinTo(float(c.stop));
  s.stepFor(4.1 + 250.0 / 60);  // the spin, and a count-up of up to 200 coins one a frame
  EXPECT_FALSE(wheel._isStarted);
  EXPECT_EQ(static_cast<int>(wheel._startAngle), c.k);
  EXPECT_EQ(game::Global::coin(), c.coins);
  EXPECT_EQ(sectorUnderThePointer(wheel), std::to_string(c.coins)) << "the art and the table disagree";
  EXPECT_EQ(eng::Settings::get().getString(game::keys::OpenDate), kToday);
  EXPECT_FALSE(game::isShown(s.ui().dailySpinBtn)) << "no second spin today";
}
INSTANTIATE_TEST_SUITE_P(Table, EveryStop,
                         testing::Values(StopCase{30, -30, 20}, StopCase{60, -60, 60}, StopCase{90, -90, 140},
                                         StopCase{120, -120, 20}, StopCase{150, -150, 40}, StopCase{180, -180, 180},
                                         StopCase{210, -210, 20}, StopCase{240, -240, 60}, StopCase{270, -270, 100},
                                         StopCase{300, -300, 20}, StopCase{330, -330, 40}, StopCase{360, 0, 200}),
                         [](const testing::TestParamInfo<StopCase>& c) {
                           return "Stop" + std::to_string(c.param.stop);
                         });

TEST_F(Wheel, StopsSixtyAndTwoFortyAndAnyOtherAngleFallToTheDefaultRow) {
  auto& wheel = open();
  EXPECT_EQ(wheel.defaultPrize, 60);
  for (int k : {-60, -240, -45, 90, 360, INT_MIN}) EXPECT_EQ(wheel.prizeFor(k), wheel.defaultPrize) << k;
}

TEST_F(Wheel, TurnsClockwiseFiveTurnsPlusTheStopAndRestsOnAStopAfterFourSeconds) {
  for (float stop : {30.0f, 180.0f, 360.0f}) {
    SCOPED_TRACE(stop);
    s.reloadHome();
    eng::Settings::get().deleteKey(game::keys::OpenDate);
    s.ui().CheckDailySpin();
    auto& wheel = spinTo(stop);
    double started = s.world().clock.time - eng::World::kHeadlessStep;  // the press's frame turned it first
    float turned = 0, last = 0;                                         // the first frame starts from a wheel at 0
    while (wheel._isStarted) {
      float now = wheelAngle(wheel);
      float step = std::remainder(now - last, 360.0f);
      EXPECT_LE(step, 1e-3f) << "turned anticlockwise at " << s.world().clock.time - started << " s";
      turned += step;
      last = now;
      s.step();
      ASSERT_LT(s.world().clock.time - started, 4.1) << "still turning";
    }
    turned += std::remainder(wheelAngle(wheel) - last, 360.0f);
    EXPECT_NEAR(turned, -(1800 + stop), 0.5f);
    EXPECT_NEAR(std::remainder(wheelAngle(wheel), 30.0f), 0, 1e-3f) << "rests on a stop";
    EXPECT_GE(s.world().clock.time - started, 4.0 - 1e-6);
    s.stepFor(4);
    EXPECT_NEAR(std::remainder(wheelAngle(wheel) + stop, 360.0f), 0, 1e-3f) << "and stays there";
  }
}

TEST_F(Wheel, TheCountUpAddsOneCoinAFrameWithTheCounterPulsingThenShowsBack) {
  auto& wheel = spinTo(360);
  EXPECT_FALSE(game::isShown(wheel.comeBackNote)) << "the day is not used while the wheel can still be left";
  EXPECT_FALSE(game::isShown(wheel.prizeBadge));
  while (wheel._isStarted) {
    s.step();
    if (wheel._isStarted) {
      ASSERT_FALSE(game::isShown(wheel.comeBackNote));
      ASSERT_TRUE(game::isShown(wheel.spinningNote)) << "the spin button's place is not left empty";
    }
  }
  EXPECT_FALSE(game::isShown(wheel.spinningNote)) << "the come-back note takes its place";
  // The prize's own moment: what was won, over the wheel, while it counts up.
  EXPECT_TRUE(game::isShown(wheel.comeBackNote));
  EXPECT_TRUE(game::isShown(wheel.prizeBadge));
  EXPECT_EQ(s.h.probe("prizeBadge/Won")["text"], "+200");
  EXPECT_EQ(game::Global::coin(), 1) << "the first coin comes in the frame the wheel stops";
  for (int coins = 2; coins <= 200; ++coins) {
    EXPECT_FLOAT_EQ(counterScale(), 1.4f);
    EXPECT_FALSE(game::isShown(wheel.backButton));
    s.step();
    ASSERT_EQ(game::Global::coin(), coins);
    EXPECT_EQ(s.ui().homeCoinText->text, std::to_string(coins));
  }
  s.step();
  EXPECT_EQ(game::Global::coin(), 200);
  EXPECT_FLOAT_EQ(counterScale(), 1.0f);
  EXPECT_TRUE(game::isShown(wheel.backButton));
  EXPECT_TRUE(game::isShown(wheel.prizeBadge)) << "the prize stays in view once counted";
  EXPECT_FLOAT_EQ(wheel.prizeBadge->localScale().x, 1);
  EXPECT_FALSE(game::isShown(wheel.TurnButton1)) << "one panel gives one spin";
  EXPECT_FALSE(game::isShown(wheel.TurnButton2));

  ASSERT_TRUE(s.h.tap("backButton"));
  EXPECT_FALSE(panelOpen());
  EXPECT_TRUE(game::isShown(s.ui().goMainObj));
  EXPECT_FALSE(game::isShown(s.ui().noClickPanel));
}

TEST_F(Wheel, TheBackKeyDuringTheSpinPaysNothingAndStoresNoDate) {
  spinTo(360);
  EXPECT_FALSE(game::isShown(s.ui().goMainObj));
  EXPECT_TRUE(game::isShown(s.ui().noClickPanel));
  s.stepFor(2);
  s.pressBack();
  EXPECT_FALSE(panelOpen());
  s.stepFor(6);
  EXPECT_EQ(game::Global::coin(), 0);
  EXPECT_FALSE(dateStored());
  EXPECT_TRUE(game::isShown(s.ui().dailySpinBtn)) << "the day's spin is still there";
  EXPECT_TRUE(game::isShown(s.ui().goMainObj));
  EXPECT_FALSE(game::isShown(s.ui().noClickPanel));
}

TEST_F(Wheel, TheBackKeyDuringTheCountUpKeepsTheDateAndWhatWasCounted) {
  auto& wheel = spinTo(360);
  while (wheel._isStarted) s.step();
  s.step(40);
  s.pressBack();
  int counted = game::Global::coin();
  EXPECT_GT(counted, 0);
  EXPECT_LT(counted, 200);
  EXPECT_FALSE(panelOpen());
  s.stepFor(5);
  EXPECT_EQ(game::Global::coin(), counted) << "the rest of the prize is not paid";
  EXPECT_EQ(eng::Settings::get().getString(game::keys::OpenDate), kToday);
  EXPECT_FALSE(game::isShown(s.ui().dailySpinBtn));
  EXPECT_FLOAT_EQ(counterScale(), 1.0f) << "the counter does not stay at its pulse size";
  // Nor later: what the player closed the panel on is not kept to be paid at the next launch.
  EXPECT_EQ(game::OwedCoins::owed(), 0);
  game::OwedCoins::payAll();
  EXPECT_EQ(game::Global::coin(), counted) << "the next launch pays nothing more";
}

TEST_F(Wheel, AQuitDuringTheCountUpPaysTheRestAtTheNextLaunch) {
  auto& wheel = spinTo(180);
  while (wheel._isStarted) s.step();
  s.step(40);
  int counted = game::Global::coin();
  ASSERT_LT(counted, 180);
  // The game ends with the panel open: every object goes, the wheel's close is never called.
  s.world().destroy(s.ui().dailySpinPanel.get());
  s.step();
  EXPECT_EQ(game::Global::coin(), counted);
  game::OwedCoins::payAll();  // the next launch
  EXPECT_EQ(game::Global::coin(), 180);
  EXPECT_EQ(game::OwedCoins::owed(), 0);
}

TEST_F(Wheel, AQuitDuringTheSpinPaysThePrizeAtTheNextLaunch) {
  auto& wheel = open();
  ASSERT_TRUE(s.h.tap("TurnButton1"));
  const int prize = wheel.prizeFor(static_cast<int>(std::fmod(wheel._finalAngle, 360.0f)));
  s.stepFor(2);
  s.world().destroy(s.ui().dailySpinPanel.get());  // the game ends mid-spin
  s.step();
  EXPECT_EQ(game::Global::coin(), 0);
  EXPECT_EQ(eng::Settings::get().getString(game::keys::OpenDate), kToday) << "the day's spin was taken";
  game::OwedCoins::payAll();  // the next launch
  EXPECT_EQ(game::Global::coin(), prize);
  EXPECT_GT(prize, 0);
}

// Another copy of the game spun (or fetched its list) after this home screen
// offered the wheel: the wheel opens, or turns to, used.
TEST_F(Wheel, ADayTakenMeanwhileShowsTheWheelUsedAndPaysNothing) {
  for (bool beforeOpening : {true, false}) {
    SCOPED_TRACE(beforeOpening ? "taken before the panel opened" : "taken before the spin");
    eng::Settings::get().deleteKey(game::keys::OpenDate);
    s.ui().CheckDailySpin();
    ASSERT_TRUE(game::isShown(s.ui().dailySpinBtn));
    if (beforeOpening) eng::Settings::get().setString(game::keys::OpenDate, kToday);
    auto& wheel = open();
    s.step();
    if (!beforeOpening) {
      eng::Settings::get().setString(game::keys::OpenDate, kToday);
      wheel.TurnWheel();
    }
    s.stepFor(5);
    EXPECT_FALSE(wheel._isStarted);
    EXPECT_FALSE(game::isShown(wheel.TurnButton1));
    EXPECT_FALSE(game::isShown(wheel.TurnButton2));
    EXPECT_TRUE(game::isShown(wheel.backButton));
    EXPECT_TRUE(game::isShown(wheel.comeBackNote)) << "the day is used";
    EXPECT_FALSE(game::isShown(wheel.prizeBadge)) << "this panel won nothing";
    EXPECT_EQ(game::Global::coin(), 0);
    EXPECT_EQ(game::OwedCoins::owed(), 0);
    ASSERT_TRUE(s.h.tap("backButton"));
    s.step();
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(game::isShown(s.ui().dailySpinBtn));
  }
}

TEST_F(Wheel, APrizeOnABalanceNearTheTopFillsItUpToItsMost) {
  game::Global::setCoin(INT_MAX - 5);
  auto& wheel = spinTo(30);
  s.stepFor(4.1 + 0.5);
  EXPECT_EQ(game::Global::coin(), INT_MAX);
  EXPECT_TRUE(game::isShown(wheel.backButton)) << "the count-up ended";
}

TEST_F(Wheel, TheDateItStoresIsTheOneTheMoreGamesFetchReads) {
  // One key serves both: the fetch's date hides the wheel for the day, and the wheel's date is today's text.
  eng::Settings::get().setString(game::keys::OpenDate, kToday);
  s.ui().CheckDailySpin();
  EXPECT_FALSE(game::isShown(s.ui().dailySpinBtn));
  eng::Settings::get().setString(game::keys::OpenDate, "13/03/2026");
  s.ui().CheckDailySpin();
  ASSERT_TRUE(game::isShown(s.ui().dailySpinBtn));
  spinTo(90);
  s.stepFor(4.1);
  EXPECT_EQ(eng::Settings::get().getString(game::keys::OpenDate), eng::date::today());
  EXPECT_EQ(eng::date::today(), kToday);
}

}  // namespace
}  // namespace economy_test
