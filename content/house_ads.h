#pragma once
// What the desktop's local ad network shows: house ads of our own network,
// Tevra Games, for Skivo itself. Full-screen interstitials and rewarded videos
// on an overlay canvas above everything (close control `adCloseBtn`), and a
// bottom banner strip. Both are kept across scene loads, as an SDK's views are.
#include <memory>

#include "engine/platform/ads/ad_presenter.h"

namespace content {

inline constexpr int kAdOverlayOrder = 1000;  // above every game canvas
inline constexpr int kAdBannerOrder = 900;    // above the game, under a full-screen ad

std::shared_ptr<eng::ads::AdPresenter> makeHouseAdPresenter();

}  // namespace content
