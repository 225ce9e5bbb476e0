#pragma once
// A screen that closes itself with its own tidy-up (the daily-spin wheel puts the
// home screen back as it goes). The back key asks it to close instead of
// destroying it outright.
#include "engine/core/engine.h"

namespace game {

class ClosableScreen : public eng::Component {
 public:
  virtual void CloseScreen() = 0;
};

}  // namespace game
