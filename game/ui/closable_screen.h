#pragma once
// The daily-spin screen's wheel closes itself with its own tidy-up (it puts the
// home screen back as it goes). The back key asks it to close instead of
// destroying the screen outright; the wheel's close button calls the same.
#include "engine/core/engine.h"

namespace game {

class ClosableScreen : public eng::Component {
 public:
  virtual void CloseDailySpin() = 0;
};

}  // namespace game
