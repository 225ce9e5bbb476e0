#pragma once
// A test double of the ads SDK: it records what the ad manager asks of it and
// never answers by itself. Tests decide every fill and event: they raise events
// through the SDK's queue (from any thread), and the next frame hands them over.
#include <string>
#include <vector>

#include "engine/platform/ads/ads_sdk.h"

namespace test {

class FakeBanner : public eng::ads::BannerView {
 public:
  std::string unitId;
  eng::ads::AdSize size{};
  eng::ads::AdPosition position{};
  int loads = 0, shows = 0, hides = 0, destroys = 0;
  void loadAd(const eng::ads::AdRequest&) override { ++loads; }
  void show() override { ++shows; }
  void hide() override { ++hides; }
  void destroy() override { ++destroys; }
};

class FakeInterstitial : public eng::ads::InterstitialAd {
 public:
  std::string unitId;
  bool loaded = false;
  int loads = 0, shows = 0, destroys = 0;
  bool isLoaded() const override { return loaded; }
  void loadAd(const eng::ads::AdRequest&) override { ++loads; }
  void show() override {
    ++shows;
    loaded = false;
  }
  void destroy() override { ++destroys; }
};

class FakeVideo : public eng::ads::RewardBasedVideoAd {
 public:
  bool loaded = false;
  int loads = 0, shows = 0;
  std::string lastUnit;
  bool isLoaded() const override { return loaded; }
  void loadAd(const eng::ads::AdRequest&, const std::string& unit) override {
    ++loads;
    lastUnit = unit;
  }
  void show() override {
    ++shows;
    loaded = false;
  }
};

class FakeAdsSdk : public eng::ads::AdsSdk {
 public:
  std::vector<std::string> initialized;
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
  std::shared_ptr<FakeVideo> video = std::make_shared<FakeVideo>();
  bool fullScreenUp = false;  // a test's stand-in for an ad on the screen
  int backKeysTaken = 0;

  bool takeBackKey() override {
    if (!fullScreenUp) return false;
    ++backKeysTaken;
    return true;
  }

  void initialize(const std::string& appId) override { initialized.push_back(appId); }
  std::shared_ptr<eng::ads::BannerView> createBanner(const std::string& unit, eng::ads::AdSize size,
                                                     eng::ads::AdPosition position) override {
    auto b = std::make_shared<FakeBanner>();
    b->unitId = unit;
    b->size = size;
    b->position = position;
    banners.push_back(b);
    return b;
  }
  std::shared_ptr<eng::ads::InterstitialAd> createInterstitial(const std::string& unit) override {
    auto i = std::make_shared<FakeInterstitial>();
    i->unitId = unit;
    interstitials.push_back(i);
    return i;
  }
  std::shared_ptr<eng::ads::RewardBasedVideoAd> rewardBasedVideo() override { return video; }

  FakeInterstitial& interstitial() { return *interstitials.back(); }
  FakeBanner& banner() { return *banners.back(); }
};

}  // namespace test
