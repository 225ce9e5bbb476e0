#pragma once
// The desktop's ad network: our own house ads, served locally. A request fills
// after `latency` seconds with probability `fill` (a seeded draw, so runs
// repeat); a rewarded video pays once it has played `reward` seconds and pays
// nothing when closed earlier, and then closes by itself; while a full-screen ad
// is up, the back key is its close control. Like a real SDK it
// decides and reports everything from a thread of its own: the main thread's
// calls become commands for that thread, its answers wait in the SDK's event
// queue. Time is the real time the game has run (frames, not the wall clock,
// and not scaled: ads go on while the game is paused), so headless runs repeat
// exactly. Each frame's dispatchEvents() first lets the network's thread catch
// up to the frame's time, then hands what it reported to the handlers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/ads/ad_presenter.h"
#include "engine/platform/ads/ads_sdk.h"

namespace eng::ads {

struct LocalAdConfig {
  bool enabled = true;  // false: no ad network at all; every request fails
  double fill = 1;      // 0..1, the chance that a request fills
  double latency = 1;   // seconds from a request to its answer
  double reward = 5;    // seconds a rewarded video plays before it pays
  uint64_t seed = 1;    // of the fill draws
  // The network's clock in seconds; by default the current World's unscaled time.
  std::function<double()> clock;
};

class LocalAdNetwork : public AdsSdk {
 public:
  explicit LocalAdNetwork(LocalAdConfig config = {}, std::shared_ptr<AdPresenter> presenter = nullptr);
  ~LocalAdNetwork() override;

  void initialize(const std::string& appId) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() override;
  void dispatchEvents() override;
  bool takeBackKey() override;

  const LocalAdConfig& config() const;
  const std::string& appId() const;
  // The thread the network reports from.
  std::thread::id reportingThread() const;
  // The full-screen ad on the screen now, if any (what the presenter was given).
  std::optional<FullScreenAd> fullScreenAd() const;
  bool bannerShown() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
  std::shared_ptr<RewardBasedVideoAd> video_;
};

}  // namespace eng::ads
