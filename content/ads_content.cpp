/*
 * Creates the object that carries the ad manager and fills in its test switch, its coin values and
 * four unit identifiers, which come from the settings with an empty string as the fallback for a
 * key that has no value.
 */
#include "content/ads_content.h"

#include "content/values.h"
#include "engine/platform/settings.h"
#include "game/ads/ad_unit_keys.h"
#include "game/ads/ads_manager.h"

namespace content {

eng::GameObject& buildAdsManager(eng::World& w, bool useTestUnits) {
  auto& o = w.create("AdsManager");
  auto& ads = o.add<game::AdsManager>();
  ads.useTestID = useTestUnits;
  ads.coinsForVideo = values::kCoinsForVideo;
  ads.coinCountStep = values::kCoinCountStep;
  auto& store = eng::Settings::get();
  ads.AndroidAppID = store.getString(game::keys::AdsAndroidAppID, "");
  ads.AndroidBannerID = store.getString(game::keys::AdsAndroidBannerID, "");
  ads.AndroidRewardVideoID = store.getString(game::keys::AdsAndroidRewardVideoID, "");
  ads.AndroidIntertitialID = store.getString(game::keys::AdsAndroidIntertitialID, "");
  return o;
}

}  // namespace content
