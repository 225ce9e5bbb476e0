#pragma once
// The moving parts of a house ad on the screen: a rewarded video's countdown
// label and progress bar, and its little car driving. Counts the network's own
// clock (real time, unscaled), so it runs while the game is paused too.
#include "engine/core/engine.h"
#include "engine/platform/ads/ad_presenter.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class AdCountdown : public eng::Component {
 public:
  eng::ads::FullScreenAd ad;
  eng::Ref<eng::ui::Text> label;      // "Reward in 3", then "Reward earned!"
  eng::Ref<eng::ui::Image> progress;  // a filled bar, 0 at the start and 1 when the reward is earned
  eng::Ref<eng::GameObject> car;      // weaves along the road in the video

  void onUpdate() override;

  // The label for this many seconds left.
  static std::string caption(double secondsLeft);
};

}  // namespace game
