#include "game/ads/ads.h"

#include "engine/core/engine.h"
#include "engine/platform/settings.h"
#include "game/core/keys.h"
#include "game/core/purposes.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"

namespace game::ads {

// No ad network is wired in yet: every interstitial purpose changes the screen at
// once, as it does when no ad is loaded, and no rewarded video is ever ready.
bool ShowInterstitial(const std::string& purpose) {
  auto* w = eng::World::current();
  if (!w) return false;
  if (w->activeSceneIndex() == 0) {
    if (purpose == purposes::Splash)
      if (auto* ui = UIManager::inst.get()) setShown(ui->splashScreen, false);
    if (purpose == purposes::Retry) {
      w->loadScene(0);
      eng::Settings::get().setInt(keys::Retry, 1);
    }
  }
  return false;
}

bool showRewardVideo(const std::string& purpose) {
  // The continue is still reachable without a video, so a crashed run can be tested end to end.
  auto* w = eng::World::current();
  if (w && w->activeSceneIndex() == 0 && purpose == purposes::ForContinue)
    if (auto* car = PlayerManager::inst.get()) car->Continue();
  return false;
}

bool loadRewardVideo() { return false; }

void ShowBanner() {}  // no banner without an ad network

}  // namespace game::ads
