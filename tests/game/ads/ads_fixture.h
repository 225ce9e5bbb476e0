#pragma once
// The real endless scene, booted headless, with its ad manager talking to a
// FakeAdsSdk instead of the local network.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/platform/ads/ads_sdk.h"
#include "game/ads/ads_manager.h"
#include "game/endless/ui_manager.h"
#include "support/fake_ads_sdk.h"
#include "support/harness.h"

namespace test {

class AdsFixture : public testing::Test {
 protected:
  void SetUp() override { boot(); }
  void TearDown() override {
    harness_.reset();
    eng::ads::AdsSdk::install(nullptr);
  }

  // Boots scene 0 with the fake SDK in place before the ad manager is created.
  void boot() {
    harness_ = std::make_unique<Harness>();
    auto fake = std::make_unique<FakeAdsSdk>();
    sdk = fake.get();
    eng::ads::AdsSdk::install(std::move(fake));
    // The manager built at boot took the local network: rebuild the scene around a fresh one.
    if (auto* m = game::AdsManager::inst.get()) world().destroy(&m->object());
    world().loadSceneNow(0);
    ASSERT_NE(manager(), nullptr);
    ASSERT_EQ(sdk->interstitials.size(), 1u);
  }

  Harness& h() { return *harness_; }
  eng::World& world() { return harness_->world(); }
  game::AdsManager* manager() { return game::AdsManager::inst.get(); }
  game::UIManager* ui() { return game::UIManager::inst.get(); }
  FakeInterstitial& interstitial() { return sdk->interstitial(); }
  FakeVideo& video() { return *sdk->video; }
  float volume() { return world().system<eng::AudioSystem>().listenerVolume(); }

  // Hands an event to the SDK's queue, as the SDK's own thread would; it runs next frame.
  void post(std::function<void()> fn) { sdk->events().post(std::move(fn)); }
  void postAndRun(std::function<void()> fn) {
    post(std::move(fn));
    world().frame(eng::World::kHeadlessStep);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world().frame(eng::World::kHeadlessStep);
  }
  // Runs frames until the game clock has reached t.
  void runUntil(double t) {
    while (world().clock.time < t - 1e-9) world().frame(eng::World::kHeadlessStep);
  }

  FakeAdsSdk* sdk = nullptr;

 private:
  std::unique_ptr<Harness> harness_;
};

}  // namespace test
