#pragma once
// The real level scene booted headless at a chosen level, with its parts at
// hand, for the level tests that drive it frame by frame (frames are the
// headless 1/60 s). The ads are off: no ad ever fills, so the level's screen
// changes happen at once and no video is ready.
//
//   test::LevelScene level(3);   // level 3, nothing carried in
//   level.start();               // taps lPlayBtn
//   level.stepFor(1.0);
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/level/level_mnager.h"
#include "game/level/level_player_manager.h"
#include "harness.h"

namespace test {

class LevelScene {
 public:
  // Stores "CurrentLevel" and "PreviousScore" and boots the level scene on them.
  explicit LevelScene(int level = 1, int carriedScore = 0, uint64_t seed = 1);

  Harness h;
  eng::World& world() { return h.world(); }
  game::LevelMnager& lm();
  game::LevelPlayerManager& car();

  // Loads the level scene again (after changing stored values) and runs its first frame.
  void reload();
  // Taps the play control; its frame is the start of play.
  void start();
  void step(int frames = 1);
  void stepFor(double seconds);

  // The car then drives through everything; tests about something else use it.
  void carIgnoresContacts(bool ignore = true);
  // A collider tagged `tag` on the car: its contact comes next frame.
  eng::GameObject& touchAtCar(const std::string& tag);

  // Live objects carrying this tag, and root objects laid as road (segments, fillers, finish).
  std::vector<eng::GameObject*> tagged(const std::string& tag);
  std::vector<eng::GameObject*> roadPieces();

  static void store(const char* key, int value);
  static int stored(const char* key, int fallback = 0);
};

}  // namespace test
