#pragma once
// Where the production ad identifiers live: settings-store text keys, read when
// the endless scene is built and put on the ad manager. Empty by default: a
// build run against our production units stores them here (and clears the ad
// manager's test mode in content/ads_content.cpp).
namespace game::keys {

inline constexpr char AdsAndroidAppID[] = "AdsAndroidAppID";
inline constexpr char AdsAndroidBannerID[] = "AdsAndroidBannerID";
inline constexpr char AdsAndroidRewardVideoID[] = "AdsAndroidRewardVideoID";
inline constexpr char AdsAndroidIntertitialID[] = "AdsAndroidIntertitialID";

}  // namespace game::keys
