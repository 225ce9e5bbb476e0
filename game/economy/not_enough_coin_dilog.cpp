#include "game/economy/not_enough_coin_dilog.h"

#include "engine/ui/selectable.h"
#include "game/ads/ads_manager.h"
#include "game/core/purposes.h"

namespace game {

namespace {
eng::ui::Button* watchVideoButton(eng::GameObject& dialog) {
  auto* panel = dialog.child(0);
  auto* watch = panel ? panel->child(3) : nullptr;
  return watch ? watch->get<eng::ui::Button>() : nullptr;
}
}  // namespace

void NotEnoughCoinDilog::onEnable() {
  auto* ads = AdsManager::inst.get();
  if (!ads) return;
  // Decided now, for as long as the dialog stays open: a video that loads meanwhile does not unlock it.
  if (auto* watch = watchVideoButton(object())) watch->interactable = ads->loadRewardVideo();
}

void NotEnoughCoinDilog::CloseDialog() { world().destroy(&object()); }

void NotEnoughCoinDilog::WatchVideoAd() {
  auto* ads = AdsManager::inst.get();
  if (!ads) return;
  ads->showRewardVideo(purposes::ForCoin);
  invoke("CloseDialog", closeAfterWatch, [this] { CloseDialog(); });
}

}  // namespace game
