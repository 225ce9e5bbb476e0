// The road head stops and starts in a cycle of a few frames at the reach
// distance, and the obstacle delays (0.9, 1.0, 1.2 s) and the turn period (2 s)
// are whole numbers of such cycles at 60 frames a second. Placements and turns
// must not lock onto the phase in which the head waits: over a long running road
// they keep coming, and as many are refused as when frames and delays do not line
// up at all (61 frames a second, where every phase comes round in turn).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/endless_autopilot.h"
#include "endless_run.h"

namespace endless_test {
namespace {

// Calls the obstacle generator on the obstacle chain's own delays, from a named
// call as the chain does, and notes which calls placed something.
struct ChainProbe : eng::Component {
  std::mt19937 rng;
  std::vector<std::pair<double, bool>> calls;  // game time, placed
  void schedule(double delay) {
    invoke("Probe", delay, [this] {
      auto& w = world();
      const size_t before = w.liveCount();
      if (auto* gm = game::GameManager::inst.get()) gm->GenerateDeficulty();
      calls.emplace_back(w.clock.time, w.liveCount() > before);
      const int r = std::uniform_int_distribution<int>(1, 3)(rng);
      schedule(r == 1 ? 0.9 : r == 2 ? 1.0 : 1.2);
    });
  }
};

struct Share {
  int calls = 0, refused = 0;
  double longestGap = 0;  // game time between two that went ahead
  double refusedShare() const { return calls ? static_cast<double>(refused) / calls : 0; }
};

Share summarise(const std::vector<std::pair<double, bool>>& calls, double from, double to) {
  Share s;
  double last = from;
  for (auto [t, done] : calls) {
    ++s.calls;
    if (!done) {
      ++s.refused;
      continue;
    }
    s.longestGap = std::max(s.longestGap, t - last);
    last = t;
  }
  s.longestGap = std::max(s.longestGap, to - last);
  return s;
}

struct Pace {
  Share placements, turns;
};

// A running road of the given length, the car on its designer speed or sped up,
// at the given frame rate. The built-in player steers along the road; the car
// ignores contacts, so the run never ends.
Pace drive(uint64_t seed, float speed, double framesPerSecond, double seconds) {
  EndlessRun run(seed);
  run.start();
  run.carIgnoresContacts();
  run.stopObstacleChain();
  run.car().speed = speed;
  auto& w = run.world();
  auto& probe = run.ui().object().add<ChainProbe>();
  probe.rng.seed(static_cast<unsigned>(seed));
  probe.schedule(1.2);

  // The leader's own turns: one every 2 s from the start. Just before each is due
  // the running turn is stopped, so a turn after it shows that the call turned.
  auto& leader = run.road().object();
  const double dt = 1.0 / framesPerSecond, start = run.startTime();
  std::vector<std::pair<double, bool>> turns;
  double nextTurn = start + 2;
  app::EndlessAutopilot pilot;
  while (w.clock.time - start < seconds) {
    const bool turnDue = w.clock.time + dt >= nextTurn - 1e-6;
    if (turnDue) w.tweens.stopAll();
    pilot.frame(w, w.input);
    w.frame(dt);
    if (turnDue) {
      turns.emplace_back(w.clock.time, w.tweens.isRunning(leader, eng::Tweens::Kind::Rotate));
      nextTurn += 2;
    }
    if (run.car().isGameOver) {
      ADD_FAILURE() << "the run ended";
      break;
    }
  }
  return {summarise(probe.calls, start, w.clock.time), summarise(turns, start, w.clock.time)};
}

struct Road {
  uint64_t seed;
  float speed;
};

class RoadPace : public ::testing::TestWithParam<Road> {};

TEST_P(RoadPace, PlacementsAndTurnsKeepComingAndAreRefusedNoMoreThanOffPhase) {
  const auto [seed, speed] = GetParam();
  constexpr double kSeconds = 40;
  const Pace at60 = drive(seed, speed, 60, kSeconds);
  const Pace unaligned = drive(seed, speed, 61, kSeconds);
  struct Kind {
    const char* name;
    Share at60, unaligned;
  };
  for (const auto& k :
       {Kind{"placements", at60.placements, unaligned.placements}, Kind{"turns", at60.turns, unaligned.turns}}) {
    SCOPED_TRACE(k.name);
    ASSERT_GT(k.at60.calls, 15);
    EXPECT_LT(k.at60.longestGap, 10.0) << "a stretch of running road with none";
    EXPECT_NEAR(k.at60.refusedShare(), k.unaligned.refusedShare(), 0.1)
        << k.at60.refused << " of " << k.at60.calls << " refused at 60 frames a second, " << k.unaligned.refused
        << " of " << k.unaligned.calls << " at 61";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoadPace,
                         ::testing::Values(Road{1, 3.0f}, Road{2, 3.0f}, Road{3, 3.0f}, Road{4, 3.0f}, Road{5, 3.0f},
                                           Road{6, 3.0f}, Road{4, 4.3f}, Road{7, 4.3f}, Road{8, 4.3f}),
                         [](const auto& c) {
                           return "Seed" + std::to_string(c.param.seed) + (c.param.speed > 4 ? "SpedUp" : "");
                         });

}  // namespace
}  // namespace endless_test
