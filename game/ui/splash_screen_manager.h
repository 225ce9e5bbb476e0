#pragma once
// The launch splash: shown by the ad manager when it first runs, a car picture
// spins on it, the launch interstitial is requested after 1 s, the panel fades
// out from 6 s and hides itself at 7 s, and the banner is requested 10 s after
// the panel was hidden, whoever hid it (and whatever scene is loaded by then).
#include "engine/core/engine.h"

namespace game {

class SplashScreenManager : public eng::Component {
 public:
  eng::Ref<eng::GameObject> carImg;  // spins while the panel is shown
  float temp = 1.0f;                 // the panel's opacity during the fade; never reset

  static constexpr float kCarSpin = -200;  // degrees per frame, times the fixed step
  static constexpr float kFadeStep = 0.06f;

  void onEnable() override;  // shown
  void onUpdate() override;
  void onDisable() override;  // hidden

  void LoadInterstitial();
  void FadeOut();
  void LoadNextscene();
  void LoadBanner();  // what the ad manager does 10 s after the panel hid
};

}  // namespace game
