#include "game/ads/ads.h"

#include "engine/core/engine.h"
#include "game/ads/ads_manager.h"

namespace game::ads {

// Everything goes through the ad manager. Without one (a scene started on its
// own, in a test) no ad is ever loaded, so what follows is what the manager does
// then: an interstitial's screen change happens at once, and no video is ready.

bool ShowInterstitial(const std::string& purpose) {
  if (auto* m = AdsManager::inst.get()) return m->ShowInterstitial(purpose);
  if (auto* w = eng::World::current()) AdsManager::performScreenChange(*w, purpose);
  return false;
}

bool showRewardVideo(const std::string& purpose) {
  if (auto* m = AdsManager::inst.get()) return m->showRewardVideo(purpose);
  return false;
}

bool loadRewardVideo() {
  if (auto* m = AdsManager::inst.get()) return m->loadRewardVideo();
  return false;
}

void ShowBanner() {
  if (auto* m = AdsManager::inst.get()) m->ShowBanner();
}

void HideBanner() {
  if (auto* m = AdsManager::inst.get()) m->HideBanner();
}

}  // namespace game::ads
