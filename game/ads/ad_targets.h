#pragma once
// What the ad manager reaches in screens built apart from it: the endless scene's
// screens and car (scene 0), the level scene's manager (scene 1) and the car store. Each screen fills in its entries
// when it is created and clears them when it goes; an empty entry does nothing, which is what the ad manager's purposes
// do when their screen is not there.
#include <functional>
#include <type_traits>

namespace game {

struct AdTargets {
  // Endless scene (UIManager): show or hide the launch splash, whether it shows,
  // and hide the game-over card's continue offer.
  std::function<void(bool)> showSplash;
  std::function<bool()> splashShown;
  std::function<void()> hideContinueOffer;
  // The endless car (PlayerManager) back on the road after a continue video; the
  // ad manager keeps a copy when the video starts, so only that run goes on.
  std::function<void()> continueRun;
  // Level scene (LevelMnager): restart the level, go on to the next, pay the
  // level's coins a second time, and hide the double-reward offer.
  std::function<void()> levelRestart;
  std::function<void()> levelNext;
  std::function<void()> levelDoubleReward;
  std::function<void()> hideLevelDoubleRewardOffer;
  // An open car store (StoreManager::CheckStatus): refresh its buy buttons.
  std::function<void()> storeCheckStatus;

  static AdTargets& get();
  // Runs fn when set.
  template <class... Args>
  static void call(const std::function<void(Args...)>& fn, std::type_identity_t<Args>... args) {
    if (fn) fn(args...);
  }
};

}  // namespace game
