#pragma once
// The one place the game talks to the ads SDK. Screens ask it for an
// interstitial or a rewarded video by purpose (game/core/purposes.h); whether
// or not an ad is shown, it performs the screen change or pays the reward that
// belongs to the purpose. It lives on an object of scene 0, created at launch
// and kept across scene loads; a copy made by reloading scene 0 removes itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/ads/test_units.h"

namespace game {

class AdsManager : public eng::Component {
 public:
  static eng::Ref<AdsManager> inst;

  bool useTestID = false;  // serve the network's test units instead of ours
  // Both set by content/ads_content.cpp.
  int coinsForVideo = 0;     // what a watched coin video pays
  double coinCountStep = 0;  // seconds between the coins counted up after it
  std::string AndroidAppID, AndroidBannerID, AndroidRewardVideoID, AndroidIntertitialID;
  // For an iOS build; nothing reads them.
  std::string IOSAppID = eng::ads::test_units::kIosApp;
  std::string IOSBannerID = eng::ads::test_units::kIosBanner;
  std::string IOSRewardVideoID = eng::ads::test_units::kIosRewardedVideo;
  std::string IOSIntertitialID = eng::ads::test_units::kIosInterstitial;
  // The identifiers in use, chosen at creation.
  std::string appID, BannerID, RewardVideoID, IntertitialID;

  std::shared_ptr<eng::ads::BannerView> bannerView;
  std::shared_ptr<eng::ads::InterstitialAd> interstitial;
  std::shared_ptr<eng::ads::RewardBasedVideoAd> rewardBasedVideo;  // the SDK's shared instance

  std::string rewardType;       // purpose of the last rewarded video asked for
  std::string interstitalType;  // purpose of the last interstitial asked for

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  void LoadBannerView();
  void ShowBanner();
  void HideBanner();
  void loadInterstitial();
  // Shows an interstitial for the purpose, or performs its screen change at
  // once. False when none was loaded.
  bool ShowInterstitial(const std::string& interstitialType);
  void NextScreen();
  // Starts a load when no video is loaded; true when one is loaded now.
  bool loadRewardVideo();
  // Plays the video for the purpose; false (and a load) when none is loaded.
  bool showRewardVideo(const std::string& RewardType);
  // Counts granted coins into the balance, one per step.
  eng::Routine CoinUpdater(int coins);
  // Pays what an earlier run left owed, once the store takes it.
  eng::Routine PayOwedCoins();

  // SDK events.
  void Interstitial_OnAdLoaded();
  void Interstitial_OnAdFailedToLoad(const std::string& message);
  void Interstitial_OnAdOpening();
  void Interstitial_OnAdClosed();
  void Interstitial_OnAdLeavingApplication();
  void RewardVideo_OnAdLoaded();
  void RewardVideo_OnAdFailedToLoad(const std::string& message);
  void RewardVideo_OnAdOpening();
  void RewardVideo_OnAdStarted();
  void RewardVideo_OnAdRewarded(const eng::ads::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void RewardVideo_OnAdLeavingApplication();
  void RewardCallback();

  // The screen change of an interstitial purpose in the active scene; what
  // NextScreen does, and what happens when there is no ad manager at all.
  static void performScreenChange(eng::World& world, const std::string& purpose);

 private:
  void setListenerVolume(float volume);
  void hideVideoOffer();
  void subscribe();

  bool primary_ = false;  // this is inst (a second copy removes itself)
  // Continues the run a "ForContinue" video was shown for: a reward that comes once
  // that run is gone (its scene was left) continues nothing.
  std::function<void()> runToContinue_;
  // The shared video outlives this manager: its subscriptions are undone on destroy.
  std::vector<std::function<void()>> unsubscribeVideo_;
};

}  // namespace game
