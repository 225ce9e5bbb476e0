/*
 * Moves and turns the endless car, and takes it through a crash and a continue. Two flags gate it,
 * isGameOver here and isPause in UIManager: while either is set, onUpdate does nothing. Hitting
 * something that crashes the car sets both, and the game-over panel follows after a delay.
 * Continue puts the car back on the road with the flags untouched; the end of its countdown clears
 * them and restarts the obstacle rows. The road and the ad manager reach the car through callbacks
 * that onCreate registers.
 */
#include "game/endless/player_manager.h"

#include "game/endless/countdown.h"

#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/ads/ad_targets.h"
#include "game/ads/ads.h"
#include "game/core/cars.h"
#include "game/core/tags.h"
#include "game/endless/game_manager.h"
#include "game/endless/ui_manager.h"
#include "game/run/car_contacts.h"
#include "game/run/halted.h"
#include "game/trail/road_lead.h"
#include "game/trail/trail_renderer_with_2d_collider.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace game {

eng::Ref<PlayerManager> PlayerManager::inst;

void PlayerManager::onCreate() {
  inst = eng::Ref<PlayerManager>(this);
  AdTargets::get().continueRun = [self = inst] {
    if (auto* car = self.get()) car->Continue();
  };
  // The road runs ahead of the newest car.
  auto& lead = RoadLead::get();
  lead.car = [self = inst]() -> std::optional<RoadCar> {
    if (auto* car = self.get()) return RoadCar{car->object().position(), car->speed};
    return std::nullopt;
  };
  lead.halted = runHalted;
}

bool runHalted() { return halted(PlayerManager::inst.get(), UIManager::inst.get()); }

void PlayerManager::onStart() {
  // The car stands still until StartGamePlay clears this; StartGame alone does not.
  isGameOver = true;
  vibrateAnim = eng::Ref<eng::Animator>(object().get<eng::Animator>());
}

void PlayerManager::onEnable() { dress(); }

void PlayerManager::dress() {
  // carTrailColor holds one gradient per car on offer.
  int n = selectedCar(static_cast<int>(carTrailColor.size()));
  dressCar(object(), n, carTrailColor);
  if (auto* ui = UIManager::inst.get())
    if (auto* img = ui->homePlayerImage.get()) img->sprite = eng::Resources::get().sprite(carThumbnailPath(n));
}

void PlayerManager::onUpdate() {
  auto* ui = UIManager::inst.get();
  if (isGameOver || (ui && ui->isPause)) return;
  auto& w = world();
  object().translateLocal({0, speed * static_cast<float>(eng::Clock::kFixedStep), 0});
  const auto& in = w.input;
  // Degrees for this frame: a turnSpeed of 180 and a frame of 0.02 s give 3.6. Pointer and keys
  // each add their own turn, so Left and Right held together cancel out.
  float turn = turnSpeed * static_cast<float>(w.clock.deltaTime);
  auto& events = w.system<eng::ui::EventSystem>();
  events.focus().steering();  // the arrows are the car's now
  // While a UI element is selected the held pointer belongs to it, so pressing a button does not
  // steer the car.
  if (in.pointerHeld && !events.selected()) {
    // Integer half: on a screen 1081 wide it is 540, and a pointer at exactly 540 turns neither
    // way.
    int half = in.screenWidth / 2;
    if (in.pointer.x > static_cast<float>(half)) object().rotateZ(-turn);
    if (in.pointer.x < static_cast<float>(half)) object().rotateZ(turn);
  }
  if (in.held(eng::Key::Left)) object().rotateZ(turn);
  if (in.held(eng::Key::Right)) object().rotateZ(-turn);
}

void PlayerManager::onTrigger(eng::Collider& other) {
  const std::string& tag = other.object().tag;
  if (crashesTheCar(tag)) crash();
  if (tag == tags::Coin) pickUpCoin(other.object());
}

void PlayerManager::setVibration(bool on) {
  if (auto* a = vibrateAnim.get()) a->setBool("CarVibration", on);
}

void PlayerManager::crash() {
  // Kept so that UIManager::BtnWithCallBack can remove the blast before the continue video.
  carBlastPartical = eng::Ref<eng::GameObject>(crashEffects(object(), playerExplosion));
  setVibration(false);
  startRoutine(GameOver());
  auto* ui = UIManager::inst.get();
  if (ui)
    if (auto* pause = ui->pauseBtnImg.get()) pause->object().setActive(false);
  isGameOver = true;
  // Either flag makes RandomInvoke return without scheduling another row, so the rows stay stopped
  // until the countdown's end restarts them.
  if (ui) ui->isPause = true;
  showChildren(1, 4, false);
  playMusic(false);
  world().tweens.stopAll();
}

eng::Routine PlayerManager::GameOver() {
  co_await eng::wait(gameOverPanelDelay);
  if (auto* ui = UIManager::inst.get()) {
    if (auto* p = ui->endlessGamePanel.get()) p->setActive(false);
    if (auto* p = ui->gameOverPanel.get()) p->setActive(true);
  }
}

// Both ends are included: 1, 4 touches four children and leaves child 0 alone. A null child is
// skipped.
void PlayerManager::showChildren(size_t first, size_t last, bool shown) {
  for (size_t i = first; i <= last; ++i)
    if (auto* c = object().child(i)) c->setActive(shown);
}

void PlayerManager::Continue() {
  auto& w = world();
  w.clock.timeScale = 1;
  auto* ui = UIManager::inst.get();
  if (ui) {
    if (auto* p = ui->gameOverPanel.get()) p->setActive(false);
    ui->oneTimeContinue = true;
  }
  // Back on the road 20 recorded points behind the middle of the history; with a
  // shorter history, on its oldest point.
  if (auto* road = TrailRendererWith2DCollider::inst.get()) {
    // With 100 points this picks 50 - 20 = 30. With 39, half is 19 and the test gives 0, because
    // the unsigned subtraction would wrap round.
    auto pick = [](size_t n) { return n / 2 >= 20 ? n / 2 - 20 : 0; };
    // pick gives 0 for an empty history too, hence the test before indexing. Positions and
    // rotations are each picked by their own list's size.
    if (!road->newCP.empty()) object().setPosition(road->newCP[pick(road->newCP.size())]);
    if (!road->newCR.empty()) object().setRotation(road->newCR[pick(road->newCR.size())]);
  }
  showChildren(1, 4, true);
  setVibration(true);
  if (ui)
    if (auto* p = ui->endlessGamePanel.get()) p->setActive(true);
  startRoutine(ContinueCountdown());
  if (auto* gm = GameManager::inst.get())
    if (auto* obstacles = gm->Obstacles.get()) {
      // A list of its own, so destroying the obstacles does not disturb the loop over them.
      auto placed = obstacles->children();
      for (auto* o : placed) w.destroy(o);
    }
}

eng::Routine PlayerManager::ContinueCountdown() {
  auto start = [this]() -> eng::GameObject* {
    auto* ui = UIManager::inst.get();
    return ui ? ui->addCountdownCounter(countDownText) : nullptr;
  };
  auto driveOn = [this] {
    auto* ui = UIManager::inst.get();
    if (ui)
      if (auto* pause = ui->pauseBtnImg.get()) pause->object().setActive(true);
    isGameOver = false;
    if (ui) {
      ui->isPause = false;
      // The next row comes as long after this countdown as after a pause's.
      invoke("RegenerteBlock", ui->obstacleDelayAfterPause, [this] { RegenerteBlock(); });
    }
    playMusic(true);
  };
  return countDown(world(), start, driveOn);
}

void PlayerManager::RegenerteBlock() {
  if (auto* ui = UIManager::inst.get()) ui->RandomInvoke();
}

}  // namespace game
