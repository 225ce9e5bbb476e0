#pragma once
// What the player sees of the local ad network: it decides when an ad is on the
// screen, a presenter draws it. The game supplies the presenter (the creative is
// the game's own art); without one the network's ads are invisible, which is
// all that engine-level tests need.
#include <functional>

namespace eng::ads {

// A full-screen ad on the screen now.
struct FullScreenAd {
  enum class Kind { Interstitial, RewardedVideo };
  Kind kind = Kind::Interstitial;
  double rewardSeconds = 0;            // rewarded videos: how long until the reward
  double shownAt = 0;                  // on the network's clock
  std::function<double()> now;         // the network's clock (real seconds, unscaled)
  std::function<void()> close;         // the player closed it
  std::function<void()> clickThrough;  // the player followed it out of the app

  // Seconds left before a rewarded video pays (0 once it has, and for interstitials).
  double secondsLeft() const {
    if (kind != Kind::RewardedVideo || !now) return 0;
    double left = rewardSeconds - (now() - shownAt);
    return left > 0 ? left : 0;
  }
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // At most one full-screen ad at a time; a new one replaces what is shown.
  virtual void showFullScreen(const FullScreenAd& ad) = 0;
  virtual void hideFullScreen() = 0;
  // The bottom banner; clickThrough follows it.
  virtual void showBanner(std::function<void()> clickThrough) = 0;
  virtual void hideBanner() = 0;
};

}  // namespace eng::ads
