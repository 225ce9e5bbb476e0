/*
 * Draws numbers from a 64-bit Mersenne Twister and keeps one shared source, seeded from the steady
 * clock until a run seed replaces it.
 */
#include "engine/core/random.h"

#include <chrono>

namespace eng {
namespace {
std::optional<uint64_t> gRunSeed;
Random& source() {
  static Random r(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return r;
}
}  // namespace

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection sampling keeps the draw unbiased and identical on every platform.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x;
  do x = gen_();
  while (x >= limit);
  return static_cast<int>(min + static_cast<int64_t>(x % span));
}

float Random::range(float min, float max) {
  double u = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
  return static_cast<float>(min + (max - min) * u);
}

Random& Random::engine() { return source(); }

void Random::setRunSeed(std::optional<uint64_t> seed) {
  gRunSeed = seed;
  // Clearing the seed leaves the source where it stands.
  if (seed) source().seed(*seed);
}

Random Random::fromClock() {
  // Each call advances the source, so successive generators get different seeds, in an order that
  // repeats with the run seed.
  if (gRunSeed) return Random(source().next64());
  return Random(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

}  // namespace eng
