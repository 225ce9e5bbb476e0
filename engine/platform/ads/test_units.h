#pragma once
// The local ad network's published test identifiers: apps in test mode use
// these instead of their own units, and get test ads that never count.
namespace eng::ads::test_units {

inline constexpr char kAndroidApp[] = "tevra-test-app~android";
inline constexpr char kAndroidBanner[] = "tevra-test/android/banner";
inline constexpr char kAndroidRewardedVideo[] = "tevra-test/android/rewarded-video";
inline constexpr char kAndroidInterstitial[] = "tevra-test/android/interstitial";

inline constexpr char kIosApp[] = "tevra-test-app~ios";
inline constexpr char kIosBanner[] = "tevra-test/ios/banner";
inline constexpr char kIosRewardedVideo[] = "tevra-test/ios/rewarded-video";
inline constexpr char kIosInterstitial[] = "tevra-test/ios/interstitial";

}  // namespace eng::ads::test_units
