// The run half of UIManager: preparing and starting a run, the score clock and
// speed-up, obstacle pacing, pause with a 3-2-1 resume, and the game-over buttons.
#include "game/endless/ui_manager.h"

#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/ads/ads.h"
#include "game/core/purposes.h"
#include "game/core/scenes.h"
#include "game/endless/countdown.h"
#include "game/endless/game_manager.h"
#include "game/endless/player_manager.h"
#include "game/run/halted.h"
#include "game/trail/trail_renderer_with_2d_collider.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace game {

eng::Ref<UIManager> UIManager::inst;

namespace {
void setCarVibration(bool on) {
  if (auto* car = PlayerManager::inst.get()) car->setVibration(on);
}
}  // namespace

// Sets the run up without starting it: the car's isGameOver stays as it was until StartGamePlay.
// After a retry onStart calls this itself, which skips the home screen.
void UIManager::StartGame() {
  auto& w = world();
  w.clock.timeScale = 1;
  // The spawn points hang under this road head, so it has to exist before the first row is placed.
  if (auto* gm = GameManager::inst.get())
    gm->tunel = eng::Ref<eng::GameObject>(w.instantiate(eng::Resources::get().templ("Prefab/Tunel")));
  if (auto* cam = w.system<eng::RenderSystem>().mainCamera()) w.instantiate(bgPartical, &cam->object());
  setShown(endlessGamePanel, true);
  setShown(HomeScreen, false);
  if (auto* car = PlayerManager::inst.get()) car->showChildren(1, 4, true);
}

void UIManager::StartGamePlay() {
  auto* car = PlayerManager::inst.get();
  if (car) car->isGameOver = false;
  isPlaying = true;
  isPause = false;
  setCarVibration(true);
  if (auto* s = scoreText.get()) s->object().setActive(true);
  setShown(playBtn, false);
  setShown(homeBtn, false);
  auto* road = TrailRendererWith2DCollider::inst.get();
  if (road) road->StartTrail();
  scoreClock_.start();
  // First tick after 0.9 s, then ten a second. A pause or crash does not cancel the timer;
  // UpdateScore skips those ticks, so the score later goes on from where it stood.
  invokeRepeating("UpdateScore", 0.9, 0.1, [this] { UpdateScore(); });
  invoke("RandomInvoke", firstObstacleDelay, [this] { RandomInvoke(); });
  playMusic(true);
  if (road) road->ErasePath();
  if (auto* p = pauseBtnImg.get()) p->object().setActive(true);
}

void UIManager::UpdateScore() {
  if (halted(PlayerManager::inst.get(), this)) return;
  scoreClock_.tick(score, {scoreText.get(), goScoreText.get(), goHighScoreText.get()});
  SpeedIncrease();
}

void UIManager::SpeedIncrease() {
  // Strictly past: with a speedUpScore of 300, a score of 301 is the first to change the speed.
  // Each later tick sets it again, so another value written to car->speed would not last.
  if (score > speedUpScore)
    if (auto* car = PlayerManager::inst.get()) car->speed = speedUpSpeed;
}

void UIManager::RandomInvoke() {
  auto* car = PlayerManager::inst.get();
  // Each call schedules the next, so returning here breaks the chain. PlayGame's resume step and
  // PlayerManager::RegenerteBlock start it again.
  if ((car && car->isGameOver) || isPause) return;
  if (!obstacleDelays.empty()) {
    // Three delays give an index of 0, 1 or 2. With no delays listed, a call places its row and
    // schedules nothing.
    const int r = eng::Random::engine().range(0, static_cast<int>(obstacleDelays.size()));
    invoke("RandomInvoke", obstacleDelays[static_cast<size_t>(r)], [this] { RandomInvoke(); });
  }
  if (auto* gm = GameManager::inst.get()) gm->GenerateDeficulty();
}

void UIManager::PauseGame() {
  auto& w = world();
  // The same button pauses and resumes: a clock that is not at 1 means the run is already paused,
  // so this press starts the countdown.
  if (w.clock.timeScale != 1) {
    resuming_ = true;
    // The id is kept so that pauseInBackground can stop the countdown halfway.
    resumeCountdown_ = startRoutine(PlayGame());
    return;
  }
  setCarVibration(false);
  auto* car = PlayerManager::inst.get();
  if (car) car->showChildren(1, 3, false);
  playMusic(false);
  if (car) car->isGameOver = true;
  isPause = true;
  if (auto* road = TrailRendererWith2DCollider::inst.get()) road->pausing = true;
  if (auto* p = pauseBtnImg.get()) p->sprite = eng::Resources::get().sprite("Sprite/Slicing/play");
  setShown(pausedOverlay, true);
  w.clock.timeScale = 0;
  w.tweens.stopAll();
}

void UIManager::pauseKey() {
  auto* button = pauseBtnImg.get();
  if (!button || !button->object().activeInHierarchy() || isShown(exitScreen)) return;
  PauseGame();
}

void UIManager::pauseInBackground() {
  const auto& in = world().input;
  if (in.windowFocused && !in.windowMinimised) return;
  // Tested first, because during the countdown isPause and isGameOver are still set and the check
  // further down would return.
  if (resuming_) {
    // Back to the pause the countdown started from: the run stopped, the play glyph up.
    stopRoutine(resumeCountdown_);
    resuming_ = false;
    if (auto* c = resumeCounter_.get()) world().destroy(c);
    if (auto* p = pauseBtnImg.get()) {
      p->sprite = eng::Resources::get().sprite("Sprite/Slicing/play");
      p->object().setActive(true);
    }
    setShown(pausedOverlay, true);
    // A stopped clock sends the player's next press into PauseGame's resume branch again.
    world().clock.timeScale = 0;
    return;
  }
  auto* car = PlayerManager::inst.get();
  // An already paused run must stop here: PauseGame would take the call as a press to resume.
  if (!car || car->isGameOver || isPause || world().clock.timeScale != 1) return;  // no run going
  PauseGame();
}

eng::GameObject* UIManager::addCountdownCounter(const eng::Template& counter) {
  eng::GameObject* made = world().instantiate(counter, &object());
  // Taking the dialog's index puts the counter before it: with the dialog at 5, the counter gets 5
  // and the dialog moves to 6. The index means this only among children of one parent.
  if (auto* exit = exitScreen.get(); made && exit && exit->parent() == made->parent())
    made->setSiblingIndex(exit->siblingIndex());
  return made;
}

eng::Routine UIManager::PlayGame() {
  auto start = [this]() -> eng::GameObject* {
    auto& w = world();
    if (auto* p = pauseBtnImg.get()) p->object().setActive(false);
    setShown(pausedOverlay, false);
    // The clock runs again for the count, while isPause and isGameOver still hold the car, the
    // score and the rows until the resume step.
    w.clock.timeScale = 1;
    eng::GameObject* counter = addCountdownCounter(eng::Resources::get().templ("Prefab/CountDownText"));
    if (auto* p = pauseBtnImg.get()) p->sprite = eng::Resources::get().sprite("Sprite/Slicing/pause");
    resumeCounter_ = eng::Ref<eng::GameObject>(counter);
    return counter;
  };
  auto resume = [this] {
    resuming_ = false;
    setCarVibration(true);
    auto* car = PlayerManager::inst.get();
    if (car) car->isGameOver = false;
    isPause = false;
    if (auto* road = TrailRendererWith2DCollider::inst.get()) road->pausing = false;
    if (auto* p = pauseBtnImg.get()) p->object().setActive(true);
    playMusic(true);
    if (car) car->showChildren(1, 3, true);
    invoke("RandomInvoke", obstacleDelayAfterPause, [this] { RandomInvoke(); });
  };
  return countDown(world(), start, resume);
}

void UIManager::BtnWithCallBack(const std::string& str) {
  if (str == purposes::Retry) ads::ShowInterstitial(purposes::Retry);
  if (str == purposes::ForCoin) ads::showRewardVideo(purposes::ForCoin);
  if (str == purposes::ForContinue) {
    if (auto* car = PlayerManager::inst.get())
      if (auto* blast = car->carBlastPartical.get()) world().destroy(blast);
    ads::showRewardVideo(purposes::ForContinue);
  }
  // The home screen is part of the endless scene, so going home is a reload of it.
  if (str == "GoToHome") world().loadScene(scenes::kEndless);
}

}  // namespace game
