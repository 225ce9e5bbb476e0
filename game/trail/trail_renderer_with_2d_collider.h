#pragma once
// The road leader: runs ahead of the car while within reach, turns at random to
// the configured headings, lays the road surface behind it, keeps a history of
// its positions and rotations for a continued run, and has its tail trimmed.
#include <deque>
#include <vector>

#include "game/trail/trail_renderer_script.h"
#include "game/trail/trail_strip.h"

namespace game {

class TrailRendererWith2DCollider : public TrailStrip {
 public:
  static eng::Ref<TrailRendererWith2DCollider> inst;

  std::vector<float> angels;    // headings (degrees about z) the leader turns to
  std::deque<eng::Vec3> newCP;  // position history, oldest first
  std::deque<eng::Quat> newCR;  // rotation history, index-aligned with newCP
  float myDistenceFromPlayer = 0;
  eng::Ref<TrailRendererScript> trailRendererR, trailRendererL;

  void onCreate() override;
  void onUpdate() override;

  void StartTrail();
  void ErasePath();
  void ChangeLineDirection();

  // The leader's step this frame: 1.5 times the car's, per frame of the fixed step.
  float advance() const;
  // Whether turns and placements may go ahead. The leader stops and starts in a
  // cycle of a few frames at the reach distance, so a head within one step of
  // it is still keeping up with the car; only one farther out is waiting.
  bool headInReach() const;

 protected:
  void pairAdded() override;
  void pairRemoved() override;

 private:
  bool live() const;
};

}  // namespace game
