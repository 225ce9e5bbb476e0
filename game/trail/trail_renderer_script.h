#pragma once
// A border builder: rides beside the road leader, lays a narrow edge strip over
// the road and drops a "Border" collider object every 0.08 s.
#include "game/trail/trail_strip.h"

namespace game {

class TrailRendererScript : public TrailStrip {
 public:
  void onUpdate() override;

  void StartBorderTrail();
  void EraseTrailPath() { startTrimming(); }
  void InstiateBorderCollider();
};

}  // namespace game
