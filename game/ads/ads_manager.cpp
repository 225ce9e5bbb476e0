#include "game/ads/ads_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/platform/ads/ads_event_pump.h"
#include "engine/platform/settings.h"
#include "game/ads/ad_targets.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/core/owed_coins.h"
#include "game/core/purposes.h"
#include "game/core/saturating.h"
#include "game/core/scenes.h"

namespace game {

eng::Ref<AdsManager> AdsManager::inst;

namespace {

// Subscribes a handler that runs only while the manager lives; returns its undo.
template <class... A, class F>
std::function<void()> subscribeWhileAlive(eng::ads::AdEvent<A...>& event, const eng::Ref<AdsManager>& self, F member) {
  auto token = event.subscribe([self, member](A... args) {
    if (auto* m = self.get()) (m->*member)(args...);
  });
  return [&event, token] { event.unsubscribe(token); };
}
// How often coins owed from an earlier run are offered again to a store that was busy at launch.
constexpr double kPayRetrySeconds = 0.25;

}  // namespace

void AdsManager::onCreate() {
  if (inst) {
    // Scene 0 was loaded again: the first manager goes on serving.
    world().destroy(&object());
    return;
  }
  inst = eng::Ref<AdsManager>(this);
  primary_ = true;
  world().keepAcrossLoads(&object());
  if (!OwedCoins::payAll()) startRoutine(PayOwedCoins());  // a count-up the last run did not finish
  world().system<eng::ads::AdsEventPump>();

  if (useTestID) {
    AndroidAppID = eng::ads::test_units::kAndroidApp;
    AndroidBannerID = eng::ads::test_units::kAndroidBanner;
    AndroidRewardVideoID = eng::ads::test_units::kAndroidRewardedVideo;
    AndroidIntertitialID = eng::ads::test_units::kAndroidInterstitial;
  }
  appID = AndroidAppID;
  BannerID = AndroidBannerID;
  RewardVideoID = AndroidRewardVideoID;
  IntertitialID = AndroidIntertitialID;

  auto& sdk = eng::ads::AdsSdk::get();
  sdk.initialize(appID);
  bannerView = sdk.createBanner(BannerID, eng::ads::AdSize::Banner, eng::ads::AdPosition::Bottom);
  interstitial = sdk.createInterstitial(IntertitialID);
  rewardBasedVideo = sdk.rewardBasedVideo();
  subscribe();
}

void AdsManager::subscribe() {
  eng::Ref<AdsManager> self(this);
  if (auto* i = interstitial.get()) {
    subscribeWhileAlive(i->onAdLoaded, self, &AdsManager::Interstitial_OnAdLoaded);
    subscribeWhileAlive(i->onAdClosed, self, &AdsManager::Interstitial_OnAdClosed);
    subscribeWhileAlive(i->onAdOpening, self, &AdsManager::Interstitial_OnAdOpening);
    subscribeWhileAlive(i->onAdFailedToLoad, self, &AdsManager::Interstitial_OnAdFailedToLoad);
    subscribeWhileAlive(i->onAdLeavingApplication, self, &AdsManager::Interstitial_OnAdLeavingApplication);
  }
  if (auto* v = rewardBasedVideo.get()) {
    unsubscribeVideo_ = {
        subscribeWhileAlive(v->onAdLoaded, self, &AdsManager::RewardVideo_OnAdLoaded),
        subscribeWhileAlive(v->onAdStarted, self, &AdsManager::RewardVideo_OnAdStarted),
        subscribeWhileAlive(v->onAdRewarded, self, &AdsManager::RewardVideo_OnAdRewarded),
        subscribeWhileAlive(v->onAdOpening, self, &AdsManager::RewardVideo_OnAdOpening),
        subscribeWhileAlive(v->onAdFailedToLoad, self, &AdsManager::RewardVideo_OnAdFailedToLoad),
        subscribeWhileAlive(v->onAdClosed, self, &AdsManager::HandleRewardBasedVideoClosed),
        subscribeWhileAlive(v->onAdLeavingApplication, self, &AdsManager::RewardVideo_OnAdLeavingApplication),
    };
  }
}

void AdsManager::onStart() {
  // Once per launch: this instance lives on, and later copies never start.
  AdTargets::call(AdTargets::get().showSplash, true);
}

void AdsManager::onDestroy() {
  if (!primary_) return;
  // The app is quitting.
  if (bannerView) bannerView->destroy();
  if (interstitial) interstitial->destroy();
  for (auto& undo : unsubscribeVideo_) undo();
  unsubscribeVideo_.clear();
  if (inst.get() == this || !inst) inst.reset();
}

// ---- banner ----

void AdsManager::LoadBannerView() {
  if (bannerView) bannerView->loadAd(eng::ads::AdRequest{});
}

void AdsManager::ShowBanner() {
  if (bannerView) bannerView->show();
}

void AdsManager::HideBanner() {
  if (bannerView) bannerView->hide();
}

// ---- interstitial ----

void AdsManager::loadInterstitial() {
  if (interstitial && interstitial->isLoaded()) return;
  if (interstitial) interstitial->loadAd(eng::ads::AdRequest{});
}

bool AdsManager::ShowInterstitial(const std::string& interstitialType) {
  interstitalType = interstitialType;
  if (!interstitial || !interstitial->isLoaded()) {
    NextScreen();
    loadInterstitial();
    return false;
  }
  if (interstitalType == purposes::Splash || eng::Random::engine().range(0, 2) == 1) {
    // The screen change follows when the ad opens.
    interstitial->show();
    setListenerVolume(0);
  } else {
    NextScreen();  // this time without an ad; the loaded one waits for the next request
  }
  return true;
}

void AdsManager::NextScreen() { performScreenChange(world(), interstitalType); }

void AdsManager::performScreenChange(eng::World& w, const std::string& purpose) {
  if (w.activeSceneIndex() == scenes::kEndless) {
    if (purpose == purposes::Splash) AdTargets::call(AdTargets::get().showSplash, false);
    if (purpose == purposes::Retry) {
      // The load happens after this frame, so the reloaded home screen reads the key.
      w.loadScene(scenes::kEndless);
      eng::Settings::get().setInt(keys::Retry, 1);
    }
  }
  if (w.activeSceneIndex() == scenes::kLevel) {
    if (purpose == purposes::LevelRetry) AdTargets::call(AdTargets::get().levelRestart);
    if (purpose == purposes::NextLevel) AdTargets::call(AdTargets::get().levelNext);
  }
}

void AdsManager::Interstitial_OnAdLoaded() {
  // The launch ad comes up over the splash; later loads wait for a request.
  if (world().activeSceneIndex() != scenes::kEndless) return;
  const auto& splashShown = AdTargets::get().splashShown;
  if (splashShown && splashShown()) ShowInterstitial(purposes::Splash);
}

void AdsManager::Interstitial_OnAdFailedToLoad(const std::string&) {}

void AdsManager::Interstitial_OnAdOpening() { NextScreen(); }

void AdsManager::Interstitial_OnAdClosed() {
  if (Global::musicOn()) setListenerVolume(1);
  loadInterstitial();
}

void AdsManager::Interstitial_OnAdLeavingApplication() {}

// ---- rewarded video ----

bool AdsManager::loadRewardVideo() {
  if (rewardBasedVideo && !rewardBasedVideo->isLoaded()) rewardBasedVideo->loadAd(eng::ads::AdRequest{}, RewardVideoID);
  return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

bool AdsManager::showRewardVideo(const std::string& RewardType) {
  rewardType = RewardType;
  if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) {
    loadRewardVideo();
    return false;
  }
  runToContinue_ = RewardType == purposes::ForContinue ? AdTargets::get().continueRun : nullptr;
  setListenerVolume(0);
  rewardBasedVideo->show();
  return true;
}

void AdsManager::RewardVideo_OnAdLoaded() {}

void AdsManager::RewardVideo_OnAdFailedToLoad(const std::string&) { hideVideoOffer(); }

void AdsManager::RewardVideo_OnAdOpening() { hideVideoOffer(); }

void AdsManager::hideVideoOffer() {
  // An offer goes as soon as its video opens (it cannot be taken twice), and
  // when no video could be had.
  int scene = world().activeSceneIndex();
  if (scene == scenes::kEndless) AdTargets::call(AdTargets::get().hideContinueOffer);
  if (scene == scenes::kLevel) AdTargets::call(AdTargets::get().hideLevelDoubleRewardOffer);
}

void AdsManager::RewardVideo_OnAdStarted() {}

void AdsManager::RewardVideo_OnAdRewarded(const eng::ads::Reward&) { RewardCallback(); }

void AdsManager::HandleRewardBasedVideoClosed() {
  if (Global::musicOn()) setListenerVolume(1);
  loadRewardVideo();
}

void AdsManager::RewardVideo_OnAdLeavingApplication() {}

void AdsManager::RewardCallback() {
  int scene = world().activeSceneIndex();
  // A balance near the top of the range fills up to the most it can hold.
  if (rewardType == purposes::ForCoin) {
    // Granted now and kept in the store; the count-up moves it into the balance.
    const int coins = Global::coin();
    const int granted = saturatingAdd(coins, coinsForVideo) - coins;
    OwedCoins::grant(granted);
    startRoutine(CoinUpdater(granted));
  }
  if (rewardType == purposes::ForContinue) AdTargets::call(runToContinue_);
  if (scene == scenes::kLevel && rewardType == purposes::GetDoubleReward)
    AdTargets::call(AdTargets::get().levelDoubleReward);
}

eng::Routine AdsManager::CoinUpdater(int coins) {
  // Adds to the balance: coins spent or earned meanwhile stay counted.
  while (coins > 0) {
    const OwedCoins::Step step = OwedCoins::countOne();
    if (step == OwedCoins::Step::NoneOwed) break;  // another copy paid them at its launch
    if (step == OwedCoins::Step::Moved) {
      --coins;
      AdTargets::call(AdTargets::get().storeCheckStatus);
    }
    co_await eng::wait(coinCountStep);
  }
}

eng::Routine AdsManager::PayOwedCoins() {
  for (;;) {
    co_await eng::wait(kPayRetrySeconds);
    if (OwedCoins::payAll()) break;
  }
}

void AdsManager::setListenerVolume(float volume) { world().system<eng::AudioSystem>().setListenerVolume(volume); }

}  // namespace game
