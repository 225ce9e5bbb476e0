#pragma once
// Designer values of the economy: car prices and names. Coins are whole coins.
// A run of the endless mode brings in about 5 to 15 coins, a rewarded video 50,
// so the last car takes many days of play.
#include <vector>

namespace content::values {

// Price of each car in coins, by car number; car 0 is owned from the start.
inline const std::vector<int> kCarPrices = {0, 100, 250, 600, 1200, 2500};
// What each car's card calls it.
inline const std::vector<const char*> kCarNames = {"HATCHBACK", "SPORTS", "CAB", "JEEP", "RACER", "VAN"};

}  // namespace content::values
