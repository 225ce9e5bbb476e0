#pragma once
// Seedable engine random. Integer ranges take the minimum inclusive and the maximum exclusive.
#include <cstdint>
#include <optional>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // Uniform in [min, max); returns min when max <= min.
  int range(int min, int max);
  // Uniform in [min, max].
  float range(float min, float max);
  float value() { return range(0.0f, 1.0f); }
  uint64_t next64() { return gen_(); }

  // A fresh generator "seeded from the clock": when a run seed is set it takes
  // its seed from the engine's own source instead, so runs repeat.
  static Random fromClock();
  // The engine's source; setRunSeed makes every run with that seed repeat.
  static Random& engine();
  static void setRunSeed(std::optional<uint64_t> seed);

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
