#include "game/economy/fortune_wheel_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/settings.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/core/owed_coins.h"
#include "game/core/saturating.h"
#include "game/endless/ui_manager.h"

namespace game {

namespace {
constexpr double kCoinStep = 0.001;  // seconds of game time: in practice one coin per frame
constexpr float kPulseScale = 1.4f;  // the home coin counter while coins come in

void setScale(const eng::Ref<eng::GameObject>& o, float s) {
  if (auto* p = o.get()) p->setLocalScale(s);
}
}  // namespace

void FortuneWheelManager::TurnWheel() {
  _currentLerpRotationTime = 0;
  for (int i = 0; i < kStops; ++i) _sectorsAngles[size_t(i)] = 30.0f * float(i + 1);
  float a = _sectorsAngles[size_t(eng::Random::engine().range(0, kStops))];
  _isStarted = true;
  _finalAngle = -(a + extraTurns);  // clockwise: a negative turn about z
}

void FortuneWheelManager::onUpdate() {
  if (!_isStarted) return;
  setShown(TurnButton1, false);
  setShown(TurnButton2, false);
  setShown(backButton, false);
  // Eased over game time; the frame time step moves it.
  _currentLerpRotationTime += static_cast<float>(world().clock.deltaTime);
  if (_currentLerpRotationTime > spinSeconds) {
    _isStarted = false;
    _currentLerpRotationTime = spinSeconds;
    _startAngle = std::fmod(_finalAngle, 360.0f);  // -330 .. 0: also picks the prize
    GiveAwardByAngle();
  }
  float u = _currentLerpRotationTime / spinSeconds;
  float e = std::clamp(u * u * u * (u * (6 * u - 15) + 10), 0.0f, 1.0f);  // quintic smoother-step
  float z = _startAngle + (_finalAngle - _startAngle) * e;
  if (auto* wheel = Circle.get()) wheel->setLocalEulerAngles({0, 0, z});
}

int FortuneWheelManager::prizeFor(int k) const {
  for (const auto& p : prizes)
    if (p.k == k) return p.coins;
  return defaultPrize;
}

void FortuneWheelManager::GiveAwardByAngle() { RewardCoins(prizeFor(static_cast<int>(_startAngle))); }

void FortuneWheelManager::RewardCoins(int awardCoins) {
  // The day's spin used and its coins granted in one step; the count-up below
  // moves the coins into the balance, and a quit during it loses none of them.
  const int target = saturatingAdd(Global::coin(), awardCoins);
  eng::Settings::get().together([&] {
    eng::Settings::get().setString(keys::OpenDate, eng::date::today());
    OwedCoins::grant(target - Global::coin());
  });
  auto* ui = UIManager::inst.get();
  if (ui) ui->CheckDailySpin();
  startRoutine(CoinUpdater(target));
  if (ui && ui->highScorePartical) world().instantiate(ui->highScorePartical);
}

eng::Routine FortuneWheelManager::CoinUpdater(int value) {
  auto* ui = UIManager::inst.get();
  eng::Ref<eng::GameObject> counter = ui ? ui->homeCoinObj : eng::Ref<eng::GameObject>();
  int count = Global::coin();
  uncounted_ = value - count;
  while (count < value) {
    setScale(counter, kPulseScale);
    ++count;
    OwedCoins::countOne();  // stored at once: closing the panel keeps what has been counted
    --uncounted_;
    co_await eng::wait(kCoinStep);
  }
  setScale(counter, 1);
  setShown(backButton, true);
}

void FortuneWheelManager::CloseDailySpin() {
  // Closing gives up the rest of the prize; only a quit or a kill keeps it for the next launch.
  if (uncounted_ > 0) OwedCoins::grant(-uncounted_);
  uncounted_ = 0;
  auto* ui = UIManager::inst.get();
  if (!ui) {
    world().destroy(&object());
    return;
  }
  if (auto* panel = ui->dailySpinPanel.get()) world().destroy(panel);
  setShown(ui->goMainObj, true);
  setShown(ui->noClickPanel, false);
  // A count-up cut short would leave the coin counter at its pulse size.
  setScale(ui->homeCoinObj, 1);
}

}  // namespace game
