/*
 * Sets up the watch button each time the dialog is enabled, then lets a press start the coin video
 * and schedule the dialog's own removal; with no ad manager neither step does anything.
 */
#include "game/economy/not_enough_coin_dilog.h"

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/core/purposes.h"

namespace game {

namespace {
// Null when the panel, its child 3 or the Button on it is absent; onEnable then leaves the dialog
// as it is.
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
  auto* watch = watchVideoButton(object());
  if (!watch) return;
  watch->interactable = ads->loadRewardVideo();
  auto* captionObject = watch->object().child(0);
  if (auto* caption = captionObject ? captionObject->get<eng::ui::Text>() : nullptr)
    caption->text = watch->interactable ? watchCaption : loadingCaption;
}

void NotEnoughCoinDilog::CloseDialog() { world().destroy(&object()); }

void NotEnoughCoinDilog::WatchVideoAd() {
  auto* ads = AdsManager::inst.get();
  if (!ads) return;
  ads->showRewardVideo(purposes::ForCoin);
  // Scheduled without looking at how showRewardVideo went, so the dialog closes either way.
  invoke("CloseDialog", closeAfterWatch, [this] { CloseDialog(); });
}

}  // namespace game
