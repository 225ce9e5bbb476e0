#pragma once
// The real endless scene booted headless, with the run's parts at hand, for the
// game's tests that drive it frame by frame (frames are the headless 1/60 s).
// The ads are off: no ad ever fills, so screen changes happen at once and no
// video is ready. The test folders' own fixtures build on it.
#include "engine/core/engine.h"
#include "game/endless/game_manager.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"
#include "game/trail/trail_renderer_with_2d_collider.h"
#include "harness.h"

namespace test {

class EndlessScene {
 public:
  explicit EndlessScene(Harness::Config config = {});

  Harness h;
  eng::World& world() { return h.world(); }

  // The parts publish themselves in `inst`; these throw when one is missing.
  game::UIManager& ui();
  game::PlayerManager& car();
  game::GameManager& gm();
  game::TrailRendererWith2DCollider& road();

  void step(int frames = 1);
  // Runs frames until game time has advanced by the given seconds from now.
  void stepFor(double seconds);
  // The launch splash covers the home screen for its first 7 s; it ends here as
  // it ends then, by hiding itself, and a frame runs.
  void endSplash();

  // The car is not steered and the road turns at random, so it would soon touch a
  // border; tests about something else take its collider away.
  void carIgnoresContacts(bool ignore = true);
  // A stone among the placed obstacles, on the car: a crash next frame.
  void crashNextFrame();
};

}  // namespace test
