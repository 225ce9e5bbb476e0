#include "engine/platform/ads/ads_event_pump.h"

#include "engine/platform/ads/ads_sdk.h"

namespace eng::ads {

void AdsEventPump::platformEvents() {
  auto& sdk = AdsSdk::get();
  sdk.dispatchEvents();
  // After the events: an ad that closed itself this frame leaves the key to the game.
  if (world_.input.pressed(Key::Back) && sdk.takeBackKey()) world_.input.takePress(Key::Back);
}

}  // namespace eng::ads
