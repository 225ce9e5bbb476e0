#pragma once
// Kills the real game with SIGKILL at a chosen kind of moment and checks what
// it kept: the settings file passes SQLite's integrity check, the game starts
// again, and no coin or best score it printed before the kill is lost.
#include <cstdint>
#include <filesystem>
#include <string>

namespace test {

enum class KillMoment {
  CoinPickup,        // just as a picked-up coin is counted
  BestScore,         // while the score clock is setting a new best
  CoinVideoCountUp,  // during the count-up of a rewarded video's 50 coins
  Purchase,          // just after a car is bought
  AnyFrame,          // at a random frame of autopilot play
};
const char* momentName(KillMoment m);

struct KillReport {
  uint64_t killedAfterFrame = 0;  // the last frame the game printed
  int printedCoins = 0, printedBest = 0;
  int coinsAfter = 0, bestAfter = 0;
  std::string problem;  // empty when every check passed
};

// One kill: a fresh data folder under work, the game at exe playing with seed
// until the moment comes (chosen at random from seed), SIGKILL, then the checks.
KillReport killOnce(const std::string& exe, const std::filesystem::path& work, KillMoment moment, uint64_t seed);

}  // namespace test
