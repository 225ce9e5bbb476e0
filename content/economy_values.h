#pragma once
// Designer values of the economy: car prices and names, and the daily wheel's
// prize table with the coins painted on its sectors. Coins are whole coins.
// A run of the endless mode brings in about 5 to 15 coins, a rewarded video 50
// and the daily wheel 75 on average, so the last car takes many days of play.
#include <vector>

#include "game/economy/fortune_wheel_manager.h"

namespace content::values {

// Price of each car in coins, by car number; car 0 is owned from the start.
inline const std::vector<int> kCarPrices = {0, 100, 250, 600, 1200, 2500};
// What each car's card calls it.
inline const std::vector<const char*> kCarNames = {"HATCHBACK", "SPORTS", "CAB", "JEEP", "RACER", "VAN"};

// The wheel's prize by its rest angle k in degrees (the stop angle 30 .. 360
// reduced to -330 .. 0), and what any angle outside the table pays. Stops 60
// and 240 are not in the table: they pay the default.
inline const std::vector<game::WheelPrize> kWheelPrizes = {
    {-30, 20},  {-90, 140},  {-120, 20}, {-150, 40}, {-180, 180},
    {-210, 20}, {-270, 100}, {-300, 20}, {-330, 40}, {0, 200},
};
inline constexpr int kWheelDefaultPrize = 60;
// A spin lasts this many seconds and makes five full turns before it stops.
inline constexpr float kWheelSpinSeconds = 4;
inline constexpr float kWheelExtraTurns = 1800;  // degrees
// The coins won pop up over the wheel: from this scale to full size, over seconds of game time.
inline constexpr float kWheelPrizePopScale = 0.3f;
inline constexpr double kWheelPrizePopSeconds = 0.5;

// Seconds of game time from starting the coin video to the dialog closing.
inline constexpr double kNotEnoughCoinCloseAfterWatch = 0.6;

// The coins painted on the wheel's twelve sectors, clockwise from the one under
// the pointer when the wheel is at rest at 0 degrees. The wheel turns clockwise,
// so sector i (30 * i degrees clockwise of the pointer) comes under it after a
// spin whose stop angle is 360 - 30 * i.
inline const std::vector<int> kWheelSectorCoins = {200, 40, 20, 100, 60, 20, 180, 40, 20, 140, 60, 20};

}  // namespace content::values
