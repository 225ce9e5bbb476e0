#pragma once
// A booted endless scene with the run's managers at hand, for tests that drive
// the run frame by frame. Frames are the headless 1/60 s.
//
//   EndlessRun run;          // home screen, seed 1
//   run.start();             // taps homePlayBtn, then playBtn
//   run.carIgnoresContacts();
//   run.stepFor(2.0);        // two seconds of game time after the start
#include <set>
#include <string>
#include <vector>

#include "support/endless_scene.h"

namespace endless_test {

class EndlessRun : public test::EndlessScene {
 public:
  explicit EndlessRun(uint64_t seed = 1);

  eng::GameObject& tunel();

  // Taps the home screen's play control: the road head exists, the run is ready.
  void prepare();
  // Then taps the start control; its frame is the start of the run.
  void start();
  double startTime() const { return startTime_; }
  // Game time since the frame that started the run.
  double sinceStart() { return world().clock.time - startTime_; }

  // The leader then never waits for the car, so every obstacle call places.
  void keepRoadHeadInRange();
  // Ends the obstacle chain, for tests that call the generator themselves.
  void stopObstacleChain();

  // An instance of a registered template where the car is, facing its way.
  eng::GameObject* spawnAtCar(const std::string& templatePath, eng::GameObject* parent = nullptr);

  // Live objects carrying this tag.
  std::vector<eng::GameObject*> tagged(const std::string& tag);
  // The countdown instance's text, or "" when there is none.
  std::string countdownText();

 private:
  double startTime_ = 0;
};

// What the obstacle generator has placed since the last look: stones, road blocks
// (tags "Stone", "Platform") and coins ("Coin") that were not alive the frame before.
class PlacementWatch {
 public:
  explicit PlacementWatch(eng::World& world);
  struct News {
    int obstacles = 0, coins = 0;
    bool any() const { return obstacles + coins > 0; }
  };
  News look();

 private:
  std::set<const eng::GameObject*> seen_;
  eng::World& world_;
  std::set<const eng::GameObject*> placed();
};

}  // namespace endless_test
