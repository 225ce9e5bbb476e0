#include "game/economy/fortune_wheel_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/date.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "game/core/coin_labels.h"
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
  if (_isStarted || claimed_) return;  // one panel gives one spin
  for (int i = 0; i < kStops; ++i) _sectorsAngles[size_t(i)] = 30.0f * float(i + 1);
  const float a = _sectorsAngles[size_t(eng::Random::engine().range(0, kStops))];
  const float finalAngle = -(a + extraTurns);  // clockwise: a negative turn about z
  const int prize = prizeFor(static_cast<int>(std::fmod(finalAngle, 360.0f)));
  const std::string today = eng::date::today();
  int granted = 0;
  std::optional<std::string> before;
  // The day and its prize in one step: a second copy cannot spin the same day,
  // and a kill during the spin leaves the prize owed to the next launch.
  const auto outcome = eng::Settings::get().transact([&](eng::SettingsTransaction& tx) {
    if (tx.hasKey(keys::OpenDate)) before = tx.getString(keys::OpenDate);
    if (before == today) return false;
    tx.setString(keys::OpenDate, today);
    const int coins = tx.getInt(keys::Coin, keys::defaults::Coin);
    granted = saturatingAdd(coins, prize) - coins;  // a balance near its most fills up to it
    OwedCoins::grantIn(tx, granted);
    return true;
  });
  if (outcome == eng::StepOutcome::Declined) return showUsed();
  if (outcome == eng::StepOutcome::NotDone) {
    eng::log::info("daily spin: the settings cannot be written now; the wheel did not turn");
    return;
  }
  claimed_ = true;
  claimedDate_ = today;
  dateBefore_ = before;
  granted_ = granted;
  _currentLerpRotationTime = 0;
  _isStarted = true;
  _finalAngle = finalAngle;
}

void FortuneWheelManager::onStart() {
  setShown(comeBackNote, false);
  setShown(spinningNote, false);
  setShown(prizeBadge, false);
  if (eng::Settings::get().getString(keys::OpenDate, keys::defaults::OpenDate) == eng::date::today()) showUsed();
}

void FortuneWheelManager::showUsed() {
  setShown(TurnButton1, false);
  setShown(TurnButton2, false);
  setShown(backButton, true);
  setShown(comeBackNote, true);
  if (auto* ui = UIManager::inst.get()) ui->CheckDailySpin();
  CoinLabels::refresh();  // the balance with the prize the other copy won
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
  setShown(spinningNote, _isStarted);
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
  // The day was claimed and a prize granted as the spin began; the stop decides.
  const int coins = Global::coin();
  const int prize = saturatingAdd(coins, awardCoins) - coins;
  if (prize > granted_) OwedCoins::grant(prize - granted_);
  if (prize < granted_) OwedCoins::forfeit(granted_ - prize);
  granted_ = prize;
  paid_ = true;
  // Only now is the day used: closing during the spin gives it back.
  setShown(comeBackNote, true);
  if (auto* text = prizeText.get()) (text->text = '+') += std::to_string(prize);
  if (auto* badge = prizeBadge.get()) {
    badge->setActive(true);
    badge->setLocalScale(prizePopScale);
    world().tweens.scale(*badge, {1, 1, 1}, prizePopSeconds);
  }
  auto* ui = UIManager::inst.get();
  if (ui) ui->CheckDailySpin();
  startRoutine(CoinUpdater(prize));
  if (ui && ui->highScorePartical) world().instantiate(ui->highScorePartical);
}

eng::Routine FortuneWheelManager::CoinUpdater(int coins) {
  auto* ui = UIManager::inst.get();
  eng::Ref<eng::GameObject> counter = ui ? ui->homeCoinObj : eng::Ref<eng::GameObject>();
  uncounted_ = coins;
  while (uncounted_ > 0) {
    setScale(counter, kPulseScale);
    // Stored at once: closing the panel keeps what has been counted.
    const OwedCoins::Step step = OwedCoins::countOne();
    if (step == OwedCoins::Step::NoneOwed) break;  // another copy paid them at its launch
    if (step == OwedCoins::Step::Moved) --uncounted_;
    co_await eng::wait(kCoinStep);
  }
  uncounted_ = 0;
  setScale(counter, 1);
  setShown(backButton, true);
}

void FortuneWheelManager::giveBackTheDay() {
  eng::Settings::get().transact([&](eng::SettingsTransaction& tx) {
    if (tx.getString(keys::OpenDate) != claimedDate_) return false;  // someone else's since
    // A prize another copy already paid at its launch keeps the day used.
    if (!OwedCoins::takeBackIn(tx, granted_)) return false;
    if (dateBefore_)
      tx.setString(keys::OpenDate, *dateBefore_);
    else
      tx.deleteKey(keys::OpenDate);
    return true;
  });
  claimed_ = false;
}

void FortuneWheelManager::CloseDailySpin() {
  // Closing during the spin pays nothing and keeps the day's spin; during the
  // count-up it gives up the rest of the prize. Only a quit or a kill keeps
  // what is owed for the next launch.
  if (claimed_ && !paid_) giveBackTheDay();
  if (uncounted_ > 0) OwedCoins::forfeit(uncounted_);
  uncounted_ = 0;
  _isStarted = false;
  auto* ui = UIManager::inst.get();
  if (!ui) {
    world().destroy(&object());
    return;
  }
  if (auto* panel = ui->dailySpinPanel.get()) world().destroy(panel);
  setShown(ui->goMainObj, true);
  setShown(ui->noClickPanel, false);
  ui->CheckDailySpin();
  // A count-up cut short would leave the coin counter at its pulse size.
  setScale(ui->homeCoinObj, 1);
}

}  // namespace game
