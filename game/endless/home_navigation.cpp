// The menu half of UIManager: what the endless scene does when it opens, the
// home screen's labels and daily-spin button, the screens opened from it, the
// back key's priority order, the exit dialog, the rate link and the switches.
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "game/ads/ad_targets.h"
#include "game/ads/ads.h"
#include "game/core/cars.h"
#include "game/core/coin_labels.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/core/scenes.h"
#include "game/endless/endless_result.h"
#include "game/endless/ui_manager.h"
#include "game/run/coin_handler.h"
#include "game/run/enable_game_over.h"
#include "game/ui/audio_and_vibrate_manager.h"
#include "game/ui/closable_screen.h"
#include "game/ui/home_screen_hooks.h"
#include "game/ui/store_link.h"

namespace game {

namespace {
void hideIfShown(const eng::Ref<eng::GameObject>& o) {
  if (isShown(o)) setShown(o, false);
}
}  // namespace

void UIManager::onCreate() {
  EnableGameOver::setFill(scenes::kEndless, fillEndlessResult);
  if (!inst) {
    inst = eng::Ref<UIManager>(this);
    // The ad manager lives on from the first scene 0; its purposes reach this one here.
    auto& targets = AdTargets::get();
    eng::Ref<UIManager> self(this);
    targets.showSplash = [self](bool on) {
      if (auto* ui = self.get()) setShown(ui->splashScreen, on);
    };
    targets.splashShown = [self] {
      auto* ui = self.get();
      return ui && isShown(ui->splashScreen);
    };
    targets.hideContinueOffer = [self] {
      if (auto* ui = self.get()) setShown(ui->gameOverContinue, false);
    };
    // The sound component and the splash outlive this screen; they reach it here.
    auto& hooks = HomeScreenHooks::get();
    hooks.showMusic = [self](const eng::SpriteRef& sprite) {
      if (auto* ui = self.get())
        if (auto* img = ui->musicBtnImg.get()) img->sprite = sprite;
    };
    hooks.showVibrate = [self](const eng::SpriteRef& sprite) {
      if (auto* ui = self.get())
        if (auto* img = ui->vibrateBtnImg.get()) img->sprite = sprite;
    };
    hooks.checkDailySpin = [self] {
      if (auto* ui = self.get()) ui->CheckDailySpin();
    };
    // The run's shared parts find this scene's counter and continue flag here.
    CoinHandler::counters()[scenes::kEndless] = [self]() -> eng::GameObject* {
      auto* ui = self.get();
      return ui ? ui->coinTarget.get() : nullptr;
    };
    EnableGameOver::liveOneTimeContinue = [self]() -> std::optional<bool> {
      if (auto* ui = self.get()) return ui->oneTimeContinue;
      return std::nullopt;
    };
  }
  if (auto* img = homePlayerImage.get())
    img->sprite = eng::Resources::get().sprite(carThumbnailPath(selectedCar(carCount)));
  CoinLabels::add(scenes::kEndless, goCoinText);
  CoinLabels::add(scenes::kEndless, coinText);
  CoinLabels::add(scenes::kEndless, homeCoinText);
}

void UIManager::onDestroy() {
  EnableGameOver::rememberOneTimeContinue(oneTimeContinue);
  if (inst.get() == this) {
    inst.reset();
    auto& targets = AdTargets::get();
    targets.showSplash = nullptr;
    targets.splashShown = nullptr;
    targets.hideContinueOffer = nullptr;
    HomeScreenHooks::get() = {};
    CoinHandler::counters().erase(scenes::kEndless);
    EnableGameOver::liveOneTimeContinue = nullptr;
  }
}

void UIManager::onEnable() {
  world().clock.timeScale = 1;
  if (auto* t = homeHighscoreText.get()) t->text = std::to_string(Global::highScore());
  if (auto* audio = AudioAndVibrateManager::inst.get()) audio->CheckAudioAndVibrateStatus();
  hideIfShown(noClickPanel);
}

void UIManager::onStart() {
  for (auto* label : {&goCoinText, &coinText, &homeCoinText})
    if (auto* t = label->get()) t->text = std::to_string(Global::coin());
  CheckDailySpin();
  if (auto* s = scoreText.get()) s->object().setActive(false);
  auto& store = eng::Settings::get();
  if (store.getInt(keys::Retry, defaults::Retry) == 1) {
    StartGame();
    store.setInt(keys::Retry, 0);
  }
  hideIfShown(noClickPanel);
}

void UIManager::CheckDailySpin() {
  std::string opened = eng::Settings::get().getString(keys::OpenDate, defaults::OpenDate);
  setShown(dailySpinBtn, eng::date::today() != opened);
}

// The instance is named after the field that keeps it, so taps and probes find it by that name.
eng::GameObject* UIManager::openScreen(const std::string& path, const char* field) {
  auto t = eng::Resources::get().templ(path);  // a screen not built yet opens nothing (and logs)
  auto* screen = t ? world().instantiate(t, &object()) : nullptr;
  if (screen) screen->name = field;
  return screen;
}

void UIManager::StoreActive() {
  storeScreen = eng::Ref<eng::GameObject>(openScreen("Prefab/Screen/StoreScreen", "storeScreen"));
  hideIfShown(noClickPanel);
}

void UIManager::DailySpinActive() {
  dailySpinPanel = eng::Ref<eng::GameObject>(openScreen("Prefab/Screen/DailySpin", "dailySpinPanel"));
  // Without a wheel to show, hiding the home screen would leave the player on an empty view.
  if (!dailySpinPanel) return;
  setShown(goMainObj, false);
  setShown(noClickPanel, true);
}

void UIManager::MoreGameScreenOn() {
  moreGameScreen = eng::Ref<eng::GameObject>(openScreen("Prefab/Screen/MoreGamePanel", "moreGameScreen"));
}

void UIManager::EarnEasyCoins() {
  notEnoughCoinScreen = eng::Ref<eng::GameObject>(openScreen("Prefab/Screen/NotEnoughCoin", "notEnoughCoinScreen"));
}

void UIManager::onUpdate() {
  pauseInBackground();
  if (world().input.pressed(eng::Key::Back)) backKey();
  if (world().input.pressed(eng::Key::Pause)) pauseKey();
}

void UIManager::backKey() {
  auto& w = world();
  if (auto* s = storeScreen.get()) {
    w.destroy(s);
  } else if (auto* spin = dailySpinPanel.get()) {
    if (auto* wheel = spin->getInChildren<ClosableScreen>())
      wheel->CloseDailySpin();
    else
      w.destroy(spin);
  } else if (isShown(moreGameScreen)) {
    ads::ShowBanner();
    w.destroy(moreGameScreen.get());
  } else if (isShown(gameOverPanel)) {
    w.loadScene(scenes::kEndless);
  } else if (isShown(notEnoughCoinScreen)) {
    w.destroy(notEnoughCoinScreen.get());
  } else if (isShown(settingScreen)) {
    setShown(settingScreen, false);
  } else if (isShown(HomeScreen) && isShown(splashScreen)) {
    // the splash covers the home screen: nothing to close
  } else {
    setShown(exitScreen, true);
    w.clock.timeScale = 0;
    isPause = true;
  }
  playMusic(false);  // every press of the back key switches the music off
}

void UIManager::ExitYes() {
  if (isShown(HomeScreen))
    eng::Device::get().quit();  // the platform ends the app after this frame
  else
    world().loadScene(scenes::kEndless);
  hideIfShown(noClickPanel);
}

void UIManager::ExitNo() {
  setShown(exitScreen, false);
  world().clock.timeScale = 1;
  isPause = false;
  if (!isShown(HomeScreen) && isPlaying) playMusic(true);
  hideIfShown(noClickPanel);
}

void UIManager::RateUs() { eng::Device::get().openUrl(storeDetailsUrl(appId)); }

void UIManager::VibrateHandle() {
  if (auto* audio = AudioAndVibrateManager::inst.get()) audio->VibrateOnOff();
}

void UIManager::MusicHandle() {
  if (auto* audio = AudioAndVibrateManager::inst.get()) audio->MusicOnOff();
}

void UIManager::StartLevel() { world().loadScene("Level"); }

}  // namespace game
