#pragma once
// What a car's contacts do the same way in both modes: which tags crash it,
// the first moments of a crash (a buzz when vibration is on, the blast where
// the car is, the game-over sound) and a coin picked up (its sound, one coin
// more in the balance, the coin's flight to the counter).
#include <string>

#include "engine/core/engine.h"

namespace game {

// Borders, stones and road blocks.
bool crashesTheCar(const std::string& tag);
// The crash's buzz, blast and sound; the blast made (null without a template).
eng::GameObject* crashEffects(eng::GameObject& car, const eng::Template& blast);
void pickUpCoin(eng::GameObject& coin);

}  // namespace game
