#pragma once
// How screens ask for ads: by purpose. Whatever happens with the ad itself, the
// screen change or reward that belongs to the purpose follows.
#include <string>

namespace game::ads {

// An interstitial for "Splash", "Retry", "LevelRetry" or "NextLevel".
bool ShowInterstitial(const std::string& purpose);
// A rewarded video for "ForCoin", "ForContinue" or "GetDoubleReward".
bool showRewardVideo(const std::string& purpose);
// Starts loading a rewarded video when none is loaded; true when one is ready now.
bool loadRewardVideo();
// Shows the bottom banner once one has loaded.
void ShowBanner();
// Takes the banner off the screen until ShowBanner; nothing when there is no banner.
void HideBanner();

}  // namespace game::ads
