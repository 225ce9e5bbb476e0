#include "game/ui/splash_screen_manager.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "game/ads/ads_manager.h"
#include "game/ui/home_screen_hooks.h"

namespace game {

void SplashScreenManager::onEnable() {
  invoke("LoadInterstitial", 1, [this] { LoadInterstitial(); });
  invokeRepeating("FadeOut", 6, 0.05, [this] { FadeOut(); });
  invoke("LoadNextscene", 7, [this] { LoadNextscene(); });
  if (const auto& check = HomeScreenHooks::get().checkDailySpin) check();
}

void SplashScreenManager::onUpdate() {
  // A fixed amount per frame, whatever the frame's duration.
  if (auto* car = carImg.get()) car->rotateZ(kCarSpin * static_cast<float>(eng::Clock::kFixedStep));
}

void SplashScreenManager::onDisable() {
  // This is the only banner request, so it must not go with the panel: the call
  // is kept by the ad manager, which outlives the scene, so leaving for a new run,
  // the home screen or the level mode within those 10 s still brings the banner.
  if (auto* ads = AdsManager::inst.get()) ads->invoke("LoadBanner", 10, [ads] { ads->LoadBannerView(); });
}

void SplashScreenManager::LoadInterstitial() {
  if (auto* ads = AdsManager::inst.get()) ads->loadInterstitial();
}

void SplashScreenManager::FadeOut() {
  temp -= kFadeStep;
  // Below 0 the panel is simply fully transparent.
  if (auto* group = object().get<eng::ui::CanvasGroup>()) group->alpha = std::clamp(temp, 0.0f, 1.0f);
}

void SplashScreenManager::LoadNextscene() { object().setActive(false); }

void SplashScreenManager::LoadBanner() {
  if (auto* ads = AdsManager::inst.get()) ads->LoadBannerView();
}

}  // namespace game
