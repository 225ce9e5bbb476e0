#pragma once
// The ad manager's object in the endless scene (a root object, kept across
// scene loads by the manager itself).
#include "engine/core/engine.h"

namespace content {

// Whether the ad manager serves the ad network's test units. The desktop build
// talks to the local network, whose units are its test ones; a build against our
// production units sets this false and stores the identifiers in the settings
// keys of game/ads/ad_unit_keys.h.
inline constexpr bool kAdsUseTestUnits = true;

// The production identifiers are settings (game/ads/ad_unit_keys.h), never
// literals here; in test mode the manager serves the network's test units.
eng::GameObject& buildAdsManager(eng::World& w, bool useTestUnits = kAdsUseTestUnits);

}  // namespace content
