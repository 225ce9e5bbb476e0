#pragma once
// The ads SDK layer: the operations the game's ad manager uses, whatever network
// serves them. A banner, interstitials, and the one shared rewarded-video
// instance. Networks report their events from threads of their own; every
// event reaches its handlers on the main thread, in arrival order, at the start
// of a frame (AdsEventPump hands them over).
#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/main_thread_queue.h"

namespace eng::ads {

// A plain request: no targeting options.
struct AdRequest {};

enum class AdSize { Banner };      // the standard banner, 320 x 50
enum class AdPosition { Bottom };  // the bottom edge of the screen

// What a rewarded video pays, as the network reports it.
struct Reward {
  std::string type;
  double amount = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  // Requests a banner; once loaded it is shown at once unless hidden.
  virtual void loadAd(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Takes it off the screen for good; later calls do nothing.
  virtual void destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual bool isLoaded() const = 0;
  virtual void loadAd(const AdRequest& request) = 0;
  // Shows a loaded interstitial full screen; does nothing when none is loaded.
  virtual void show() = 0;
  virtual void destroy() = 0;

  AdEvent<> onAdLoaded;
  AdEvent<const std::string&> onAdFailedToLoad;  // why, for the log
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;
};

class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual bool isLoaded() const = 0;
  virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
  // Plays a loaded video full screen; does nothing when none is loaded.
  virtual void show() = 0;

  AdEvent<> onAdLoaded;
  AdEvent<const std::string&> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdStarted;
  AdEvent<const Reward&> onAdRewarded;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  virtual void initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  // The single shared instance; the same object on every call.
  virtual std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() = 0;

  // Step 1 of a frame, main thread: hands the events that arrived to their
  // handlers. A network with work of its own to settle first overrides it.
  virtual void dispatchEvents() { events_.drain(); }
  // The back key was pressed (frame step 2, after the events). While one of this
  // network's full-screen ads is on the screen the key is the ad's, as it is on
  // a phone: it acts as the ad's close control (a rewarded video closed before
  // its reward pays nothing) and the answer is true, so the game never sees the
  // press. False when no such ad is up: the key is the game's.
  virtual bool takeBackKey() { return false; }
  // Where callbacks wait for the main thread; post from any thread.
  MainThreadQueue& events() { return events_; }

  // The SDK the game uses: a network that never fills until the app installs one.
  static AdsSdk& get();
  // Replaces it (null: back to the default). Objects made by the old one stay valid.
  static AdsSdk& install(std::unique_ptr<AdsSdk> sdk);

 private:
  MainThreadQueue events_;
};

}  // namespace eng::ads
