#pragma once
// Arithmetic on stored 32-bit values (coins, scores) that sticks at the ends of
// the range instead of overflowing: a balance at INT_MAX plus one coin stays at
// INT_MAX, and no value a player can reach makes the game's arithmetic undefined.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace game {

constexpr int saturate(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
constexpr int saturatingAdd(int a, int b) { return saturate(std::int64_t(a) + b); }
constexpr int saturatingSub(int a, int b) { return saturate(std::int64_t(a) - b); }
constexpr int saturatingMul(int a, int b) { return saturate(std::int64_t(a) * b); }

}  // namespace game
