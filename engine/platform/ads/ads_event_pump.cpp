#include "engine/platform/ads/ads_event_pump.h"

#include "engine/platform/ads/ads_sdk.h"

namespace eng::ads {

void AdsEventPump::platformEvents() {
  AdsSdk::get().dispatchEvents();
}

}  // namespace eng::ads
