#pragma once
// What the ad manager reaches in screens built apart from it: the level scene's
// manager (scene 1) and the car store. Each screen fills in its entries when it
// is created and clears them when it goes; an empty entry does nothing, which is
// what the ad manager's purposes do when their screen is not there.
#include <functional>

namespace game {

struct AdTargets {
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
  static void call(const std::function<void()>& fn) {
    if (fn) fn();
  }
};

}  // namespace game
