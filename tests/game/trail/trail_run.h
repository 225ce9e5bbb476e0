#pragma once
// The endless scene booted for the road's tests, and a bare strip builder to
// drive the strip's operations by hand.
#include <stdexcept>

#include "support/endless_scene.h"

namespace trail_test {

class TrailRun : public test::EndlessScene {
 public:
  explicit TrailRun(uint64_t seed = 1) : EndlessScene(withSeed(seed)) {
    h.frames(1);
    endSplash();
  }

  game::TrailRendererScript& border(bool right) {
    auto* b = (right ? road().trailRendererR : road().trailRendererL).get();
    if (!b) throw std::runtime_error("the road has no border builder on that side");
    return *b;
  }

  void prepare() {
    if (!h.tap("homePlayBtn")) throw std::runtime_error("no home play control");
  }
  void start() {
    prepare();
    if (!h.tap("playBtn")) throw std::runtime_error("no start control");
  }

 private:
  static test::Harness::Config withSeed(uint64_t seed) {
    test::Harness::Config c;
    c.seed = seed;
    return c;
  }
};

// A strip builder without gates of its own, whose start and grow step the test calls.
class ProbeStrip : public game::TrailStrip {
 public:
  using TrailStrip::beginStrip;
  using TrailStrip::growStep;
};

}  // namespace trail_test
