/*
 * Holds the single RoadLead, made on first use, and tests car and halted before calling them,
 * since an empty std::function throws.
 */
#include "game/trail/road_lead.h"

namespace game {

RoadLead& RoadLead::get() {
  static RoadLead lead;
  return lead;
}

std::optional<RoadCar> RoadLead::currentCar() {
  const auto& car = get().car;
  return car ? car() : std::nullopt;
}

bool RoadLead::runHalted() {
  const auto& halted = get().halted;
  return halted && halted();
}

}  // namespace game
