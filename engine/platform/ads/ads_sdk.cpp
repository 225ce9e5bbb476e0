#include "engine/platform/ads/ads_sdk.h"

#include "engine/platform/ads/local_ad_network.h"

namespace eng::ads {

namespace {
std::unique_ptr<AdsSdk>& current() {
  static std::unique_ptr<AdsSdk> sdk;
  return sdk;
}
// Until the app installs a network: no ad network at all, so every request fails.
std::unique_ptr<AdsSdk> makeDefault() {
  LocalAdConfig none;
  none.enabled = false;
  return std::make_unique<LocalAdNetwork>(none);
}
}  // namespace

AdsSdk& AdsSdk::get() {
  auto& sdk = current();
  if (!sdk) sdk = makeDefault();
  return *sdk;
}

AdsSdk& AdsSdk::install(std::unique_ptr<AdsSdk> sdk) {
  current() = sdk ? std::move(sdk) : makeDefault();
  return *current();
}

}  // namespace eng::ads
