#pragma once
// The small dialog that offers a rewarded video for coins: from the home
// screen's earn-coins button, and from the car store when a car costs more than
// the balance. The coins come from the ad manager once the video has paid.
#include <string>

#include "engine/core/engine.h"

namespace game {

class NotEnoughCoinDilog : public eng::Component {
 public:
  double closeAfterWatch = 0;  // seconds of game time from the video's start to the dialog closing; set by content
  std::string watchCaption;    // the watch button's caption when a video is ready; set by content
  std::string loadingCaption;  // its caption when none is: why it cannot be pressed; set by content

  // Each time the dialog is shown: the watch-video button (the panel's child 3)
  // can be pressed exactly when a video is loaded already; asking also starts a load.
  // Its caption (the button's child 0) says which: watchCaption or loadingCaption.
  void onEnable() override;

  void CloseDialog();
  // Plays the coin video and closes the dialog shortly after.
  void WatchVideoAd();
};

}  // namespace game
