// The timing rules the game's clocks rely on: named calls, repeating calls,
// routine waits and the time scale.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/engine.h"

using namespace eng;

namespace {

struct Probe : Component {};

struct Fixture : ::testing::Test {
  World world;
  Probe& probe = world.create("probe").add<Probe>();
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) world.frame(World::kHeadlessStep);
  }
  // Rounds to whole frames of 1/60 s, so 0.5 s is 30 frames; plain truncation would lose a frame
  // whenever the product fell a hair short.
  void runFor(double seconds) { runFrames(static_cast<int>(std::lround(seconds * 60))); }
};

using Timing = Fixture;

// The first call is due 0.9 s after the start and the rest 0.1 s apart up to 10.0: (10.0 - 0.9) /
// 0.1 + 1 = 92. The last is due on the final frame itself, so rounding in the summed clock must
// not push it out.
TEST_F(Timing, ScoreClockReads92AfterTenSeconds) {
  int ticks = 0;
  runFrames(7);  // start mid-run, as a tap would
  probe.invokeRepeating("UpdateScore", 0.9, 0.1, [&] { ++ticks; });
  runFor(10.0);
  EXPECT_EQ(ticks, 92);
}

// At 60 frames a second a 0.01 s interval falls due 100 times in 60 frames, so some frames have to
// fire it twice.
TEST_F(Timing, RepeatingCallShorterThanAFrameCatchesUp) {
  int ticks = 0;
  probe.invokeRepeating("RemoveLast", 0.01, 0.01, [&] { ++ticks; });
  runFor(1.0);
  EXPECT_EQ(ticks, 100);
}

TEST_F(Timing, NothingAdvancesAtTimeScaleZero) {
  int calls = 0, steps = 0;
  probe.invokeRepeating("tick", 0.1, 0.1, [&] { ++calls; });
  // The counter goes in as an argument, not a capture: the lambda is a temporary gone after this
  // statement, while the coroutine frame keeps its own parameters for later resumes.
  probe.startRoutine([](int& s) -> Routine {
    for (;;) {
      co_await wait(0.1);
      ++s;
    }
  }(steps));
  world.clock.timeScale = 0;
  runFor(5.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(steps, 0);
  EXPECT_DOUBLE_EQ(world.clock.time, 0.0);
  world.clock.timeScale = 1;
  runFor(0.5);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(steps, 5);  // the first wait counts from the start, frozen while time stood still
}

TEST_F(Timing, ShortWaitResumesOncePerFrame) {
  std::vector<unsigned long long> frames;
  probe.startRoutine([](World& w, std::vector<unsigned long long>& f) -> Routine {
    for (;;) {
      // Unlike a repeating call, a wait is only set when the routine gets here, so one shorter
      // than a frame cannot catch up on missed times.
      co_await wait(0.001);
      f.push_back(w.clock.frame);
    }
  }(world, frames));
  unsigned long long startFrame = world.clock.frame;
  runFrames(10);
  ASSERT_EQ(frames.size(), 10u);
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], startFrame + 1 + i);
}

TEST_F(Timing, RoutineRunsToItsFirstWaitAtOnceAndCountsDown) {
  std::vector<std::pair<int, double>> seen;
  runFrames(3);
  double start = world.clock.time;
  probe.startRoutine([](World& w, std::vector<std::pair<int, double>>& out) -> Routine {
    for (int count = 3; count >= 1; --count) {
      out.push_back({count, w.clock.time});
      co_await wait(1.0);
    }
    out.push_back({0, w.clock.time});
  }(world, seen));
  ASSERT_EQ(seen.size(), 1u);  // ran synchronously up to the first wait
  runFor(3.0);
  ASSERT_EQ(seen.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i].second - start, i * 1.0, 1e-9) << i;
}

TEST_F(Timing, CallsFireInDueOrderAndCancelByName) {
  std::string order;
  probe.invoke("b", 0.5, [&] { order += 'b'; });
  probe.invoke("a", 0.2, [&] { order += 'a'; });
  probe.invoke("c", 0.5, [&] { order += 'c'; });  // same due time: scheduled later fires later
  probe.invoke("x", 0.3, [&] { order += 'x'; });
  probe.cancelInvoke("x");
  EXPECT_TRUE(probe.isInvoking("a"));
  EXPECT_FALSE(probe.isInvoking("x"));
  runFor(1.0);
  EXPECT_EQ(order, "abc");
  EXPECT_FALSE(probe.isInvoking("a"));
}

TEST_F(Timing, ZeroDelayCallMadeInAFrameFiresInThatFramesCallStep) {
  struct Starter : Component {
    int fired = 0;
    bool scheduled = false;
    void onUpdate() override {
      if (scheduled) return;
      scheduled = true;
      invokeRepeating("drop", 0, 0.08, [this] { ++fired; });
    }
  };
  auto& s = world.create("starter").add<Starter>();
  runFrames(2);  // first run, then the update that schedules; the call fires in the same frame
  // The repeat is next due 0.08 s later, several frames on, so only the zero-delay call counts
  // here.
  EXPECT_EQ(s.fired, 1);
}

TEST_F(Timing, HiddenObjectKeepsNamedCallsButStopsRoutines) {
  int calls = 0, steps = 0;
  probe.invokeRepeating("banner", 0.1, 0.1, [&] { ++calls; });
  probe.startRoutine([](int& s) -> Routine {
    for (;;) {
      co_await nextFrame();
      ++s;
    }
  }(steps));
  // Six frames are 0.1 s, so the first named call has fired before the object is hidden; ten more
  // follow in the 60 frames after.
  runFrames(6);
  EXPECT_EQ(steps, 6);
  probe.object().setActive(false);
  EXPECT_EQ(world.runningRoutines(), 0u);
  runFor(1.0);
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(calls, 11);  // 1.1 s of game time at 0.1 s
}

TEST_F(Timing, DestroyCancelsCallsAndRoutinesAtOnce) {
  int calls = 0;
  bool resumed = false;
  probe.invoke("later", 0.1, [&] { ++calls; });
  probe.startRoutine([](bool& r) -> Routine {
    co_await wait(0.1);
    r = true;
  }(resumed));
  world.destroy(&probe.object());
  // Both counts are read before another frame runs: destroy itself must drop the call and the
  // routine, not the next pass.
  EXPECT_EQ(world.pendingCalls(), 0u);
  EXPECT_EQ(world.runningRoutines(), 0u);
  runFor(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(resumed);
}

TEST_F(Timing, RoutineThatDestroysItsOwnObjectEndsCleanly) {
  struct SelfDestruct : Component {
    Routine life() {
      co_await wait(0.05);
      world().destroy(&object());
      // The routine is still running when its object goes, so the code up to here executes and it
      // is this second wait that ends it.
      co_await wait(1.0);
      ADD_FAILURE() << "resumed after its object was destroyed";
    }
    void onStart() override { startRoutine(life()); }
  };
  world.create("temp").add<SelfDestruct>();
  runFor(2.0);
  EXPECT_EQ(world.find("temp"), nullptr);
  EXPECT_EQ(world.runningRoutines(), 0u);
}

// Platform events (an ads answer paying coins, a download landing) come first in
// the frame; what their handlers start counts from the frame's own time, as what
// anything else in the frame starts does.
TEST_F(Timing, WhatAPlatformEventStartsCountsFromItsFramesTime) {
  struct Events : System {
    explicit Events(World&) {}
    std::function<void()> next;
    void platformEvents() override {
      // The handler is taken out of next before it runs, so it runs once and may set another
      // without that one being lost.
      if (next) std::exchange(next, {})();
    }
  };
  auto& events = world.system<Events>();
  runFrames(3);
  int steps = 0, calls = 0;
  double seenAt = -1;
  events.next = [&] {
    seenAt = world.clock.time;
    probe.startRoutine([](int& s) -> Routine {
      for (;;) {
        ++s;
        // This is shorter than a frame of 1/60 s. Counted from the previous frame's time, it would
        // already be due in the handler's own frame and steps would read 2 there.
        co_await wait(0.008);
      }
    }(steps));
    probe.invoke("later", 0.1, [&] { ++calls; });
  };
  runFrames(1);
  EXPECT_NEAR(seenAt, 4.0 / 60, 1e-9) << "the handler sees the frame's time";
  EXPECT_EQ(steps, 1) << "the wait it started is not over in the same frame";
  runFrames(1);
  EXPECT_EQ(steps, 2);
  // The handler ran in frame 4, so the call is due at frame 10. These four frames reach 9, where
  // it would fire had it counted from frame 3.
  runFrames(4);
  EXPECT_EQ(calls, 0) << "0.1 s after the handler's frame is six frames on, not five";
  runFrames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(Timing, ClockAccumulatesScaledTime) {
  world.clock.timeScale = 0.5;
  runFor(2.0);
  EXPECT_NEAR(world.clock.time, 1.0, 1e-9);
  EXPECT_NEAR(world.clock.unscaledTime, 2.0, 1e-9);
  EXPECT_NEAR(world.clock.deltaTime, 0.5 / 60, 1e-12);
}

}  // namespace
