#pragma once
// Frame step 2 for ads: the installed SDK's events reach their handlers on the
// main thread before anything else of the frame runs, on the frame's own time
// (the clock has just advanced; see World::frame). Created on first use by
// whoever needs ad events (the game's ad manager): world.system<AdsEventPump>().
#include "engine/core/world.h"

namespace eng::ads {

class AdsEventPump : public System {
 public:
  explicit AdsEventPump(World& world) : world_(world) {}
  // The events, then the back key: a full-screen ad up keeps it from the game.
  void platformEvents() override;

 private:
  World& world_;
};

}  // namespace eng::ads
