#pragma once
// The car the player drives: which one is chosen, and the resource paths of a
// car's pictures. Every reader of the choice goes through selectedCar(), so the
// store, the home picture and both player cars always agree on it.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {

// The owned-car list keeps one decimal digit per car, so no more cars than this can be sold.
inline constexpr int kMostCars = 10;

// The stored choice ("MasterSelectItem", default 0), or car 0 when the stored
// number is not one of the carsOnOffer cars (0 .. carsOnOffer - 1): a number
// outside them has no sprite and no trail colours.
int selectedCar(int carsOnOffer);

// "Sprite/Car/N": the car seen from above, as it drives.
std::string carSpritePath(int car);
// "Sprite/Car/N-thum": the car's round badge (home screen, store cards).
std::string carThumbnailPath(int car);

// Puts car n on a player car: its sprite from "Sprite/Car/N", and on the car's
// children 1 and 2 (its two trail effects) trails[n]. Without colours for n the
// trails keep their own.
void dressCar(eng::GameObject& car, int n, const std::vector<eng::Gradient>& trails);

}  // namespace game
