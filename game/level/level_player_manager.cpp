/*
 * Drives and steers the car once per frame and turns a trigger contact, by its tag, into a crash,
 * a coin, a new road segment or the finish. isGameOver, isLevelComplete and the level's isPause
 * each stop the driving. A crash or a finish sets its flag during the contact itself, while a
 * routine waits before it shows the result panel.
 */
#include "game/level/level_player_manager.h"

#include "engine/physics/collider.h"
#include "engine/platform/settings.h"
#include "engine/ui/event_system.h"
#include "game/core/cars.h"
#include "game/core/keys.h"
#include "game/core/shown.h"
#include "game/core/tags.h"
#include "game/level/level_mnager.h"
#include "game/run/car_contacts.h"
#include "game/run/halted.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace game {

eng::Ref<LevelPlayerManager> LevelPlayerManager::inst;

namespace {
constexpr char kDriving[] = "CarVibrateStart";
}  // namespace

bool levelHalted() { return halted(LevelPlayerManager::inst.get(), LevelMnager::inst.get()); }

void LevelPlayerManager::onCreate() { inst = eng::Ref<LevelPlayerManager>(this); }

void LevelPlayerManager::onDestroy() {
  // Another car may have taken inst by now, so only the one still registered clears it.
  if (inst.get() == this) inst.reset();
}

void LevelPlayerManager::onEnable() { dress(); }

void LevelPlayerManager::dress() {
  // carTrailColor holds one gradient per car on offer.
  dressCar(object(), selectedCar(static_cast<int>(carTrailColor.size())), carTrailColor);
}

void LevelPlayerManager::onStart() {
  carVibrateAnim = eng::Ref<eng::Animator>(object().get<eng::Animator>());
  isGameOver = true;
  if (auto* anchor = object().child(0); anchor && bgPartical) world().instantiate(bgPartical, anchor);
}

void LevelPlayerManager::onUpdate() {
  auto* level = LevelMnager::inst.get();
  if (isGameOver || (level && level->isPause) || isLevelComplete) return;
  // Forward by speed x the fixed step once per rendered frame.
  object().translateLocal({0, speed * static_cast<float>(eng::Clock::kFixedStep), 0});
  steer();
}

void LevelPlayerManager::steer() {
  auto& w = world();
  const auto& in = w.input;
  const float growth = turnGrowth * static_cast<float>(eng::Clock::kFixedStep);  // per frame
  const float dt = static_cast<float>(w.clock.deltaTime);
  auto& events = w.system<eng::ui::EventSystem>();
  events.focus().steering();  // the arrows are the car's now
  if (in.pointerHeld && !events.selected()) {
    // The limit is tested before the growth is added, so the rate may pass it by up to one step:
    // with a limit of 200 and a growth of 3, 199 becomes 202 and then stays.
    if (turnSpeed <= touchTurnLimit) turnSpeed += growth;
    const int half = in.screenWidth / 2;
    if (in.pointer.x >= static_cast<float>(half)) {
      // A finger that slides across the middle without lifting starts over from pressTurnSpeed, so
      // the rate built up for one side is not carried to the other.
      if (!isRotateRight) {
        turnSpeed = pressTurnSpeed;
        isRotateRight = true;
        isRotateLeft = false;
      }
      object().rotateZ(-turnSpeed * dt);
    } else {
      if (!isRotateLeft) {
        turnSpeed = pressTurnSpeed;
        isRotateLeft = true;
        isRotateRight = false;
      }
      object().rotateZ(turnSpeed * dt);
    }
  }
  if (in.pointerPressed || in.pointerReleased) turnSpeed = pressTurnSpeed;
  const eng::Vec3 viewAxis{0, 0, 1};
  // The keys ignore touchTurnLimit and go back to pressTurnSpeed on release. With both held the
  // growth is added twice: from 100 with a growth of 2, left turns at 102 and right at 104, which
  // leaves a slow turn to the right.
  if (in.held(eng::Key::Left)) {
    turnSpeed += growth;
    object().rotateAround(object().position(), viewAxis, turnSpeed * dt);
  }
  if (in.held(eng::Key::Right)) {
    turnSpeed += growth;
    object().rotateAround(object().position(), viewAxis, -turnSpeed * dt);
  }
  if (in.released(eng::Key::Left) || in.released(eng::Key::Right)) turnSpeed = pressTurnSpeed;
}

void LevelPlayerManager::onTrigger(eng::Collider& other) {
  const std::string& tag = other.object().tag;
  if (crashesTheCar(tag)) {
    crash();
  } else if (tag == tags::Coin) {
    collect(other.object());
  } else if (tag == tags::Enter) {
    if (auto* level = LevelMnager::inst.get()) level->GenerateRoad();
  } else if (tag == tags::LevelComplete) {
    finish(other.object());
  }
}

void LevelPlayerManager::setVibration(bool on) {
  if (auto* a = carVibrateAnim.get()) a->setBool(kDriving, on);
}

void LevelPlayerManager::showTrails(bool shown) {
  for (size_t i : {1u, 2u})
    if (auto* c = object().child(i)) c->setActive(shown);
}

void LevelPlayerManager::crash() {
  crashEffects(object(), playerExplosion);
  startRoutine(GameOver());
  isGameOver = true;
  if (auto* level = LevelMnager::inst.get()) level->isPause = true;
  showTrails(false);
  playMusic(false);
}

void LevelPlayerManager::collect(eng::GameObject& coin) {
  pickUpCoin(coin);
  if (auto* level = LevelMnager::inst.get()) level->collectedCoin += 1;
}

void LevelPlayerManager::finish(eng::GameObject& line) {
  // Stops onUpdate, which would otherwise keep moving and turning the car against the two tweens
  // below.
  isLevelComplete = true;
  auto& w = world();
  const eng::Vec3 at = object().position();
  // The glide follows world y whatever the car's heading: from (3, 100) with a finishGlide of 5 it
  // ends at (3, 105).
  w.tweens.move(object(), {at.x, at.y + finishGlide, 0}, finishGlideTime);
  // Straighten up to the finish's own heading about the view axis.
  w.tweens.rotate(object(), {0, 0, line.eulerAngles().z}, finishTurnTime);
  auto* level = LevelMnager::inst.get();
  if (level) w.instantiate(level->levelCompletePartical, line.position(), eng::Quat::identity(), nullptr);
  startRoutine(LevelCompleteRoutine());
  if (level) level->LevelCompleted();
  // Without its box the gliding car makes no further contacts through it, so a border past the
  // line cannot crash a finished run.
  if (auto* box = object().get<eng::BoxCollider>()) box->setEnabled(false);
  playMusic(false);
}

eng::Routine LevelPlayerManager::GameOver() {
  setVibration(false);
  // The carried score is dropped before the wait, so it does not depend on the panel ever being
  // shown.
  if (auto* level = LevelMnager::inst.get()) level->progress.crashed(level->currentLevel);
  co_await eng::wait(gameOverPanelDelay);
  if (auto* level = LevelMnager::inst.get()) {
    setShown(level->lMainGameScreen, false);
    // The panel's own block first: the result panel fills itself in as it is shown.
    setShown(level->lgoMainObj, true);
    setShown(level->lGameOverScreen, true);
    setShown(level->lGameOverAndLevelComplteScreen, true);
  }
}

eng::Routine LevelPlayerManager::LevelCompleteRoutine() {
  setVibration(false);
  co_await eng::wait(completePanelDelay);
  if (auto* level = LevelMnager::inst.get()) {
    setShown(level->lMainGameScreen, false);
    setShown(level->levelCompleteScreen, true);
    setShown(level->lGameOverAndLevelComplteScreen, true);
  }
  // isLevelComplete has held the car since the finish; isGameOver follows only after both waits,
  // so delays of 1 and 2 seconds set it 3 seconds after the finish.
  co_await eng::wait(completeSettleDelay);
  isGameOver = true;
}

}  // namespace game
