#pragma once
// What the road needs of the run it is laid for: the car it runs ahead of,
// whether the run is halted, and the border posts it leaves behind. The endless
// scene fills the entries in when its car and manager are made, so the road
// reads them without knowing the run; an empty entry reads as no car, a run
// going on, and no posts.
#include <functional>
#include <optional>

#include "engine/core/math.h"

namespace game {

struct RoadCar {
  eng::Vec3 position;
  float speed = 0;  // the car's forward step factor
};

struct RoadLead {
  std::function<std::optional<RoadCar>()> car;
  std::function<bool()> halted;  // over or paused
  std::function<void(eng::Vec3 at, eng::Quat rotation)> placeBorderPost;

  static RoadLead& get();
  // The car now, or nothing when there is none.
  static std::optional<RoadCar> currentCar();
  static bool runHalted();
};

}  // namespace game
