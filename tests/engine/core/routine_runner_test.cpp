// Step routines on their own: when they resume, in what order, how they end,
// and what stopping one (from outside or from inside itself) frees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {

struct Owner : Component {};

// Counts coroutine frames freed: a routine's locals die with its frame.
struct Freed {
  int* count;
  ~Freed() { ++*count; }
};

// Writes name + step to the log, then waits a frame, `steps` times.
Routine framesOf(std::string* log, std::string name, int steps, int* freed) {
  Freed f{freed};
  for (int i = 1; i <= steps; ++i) {
    *log += name + std::to_string(i) + ' ';
    co_await nextFrame();
  }
}

struct RoutineRunnerTest : ::testing::Test {
  World world;  // only owns the components the routines are keyed by
  Owner& a = world.create("a").add<Owner>();
  Owner& b = world.create("b").add<Owner>();
  Clock clock;
  RoutineRunner runner{clock};
  std::string log;
  int freed = 0;

  RoutineId start(Owner& owner, Routine r) { return runner.start(&owner, r.release()); }
  void frame(double dt = World::kHeadlessStep) {
    clock.advance(dt);
    runner.runDue();
  }
};

TEST_F(RoutineRunnerTest, RunsToItsFirstWaitAtOnceThenOneStepAFrameInStartOrder) {
  start(a, framesOf(&log, "x", 3, &freed));
  start(b, framesOf(&log, "y", 2, &freed));
  EXPECT_EQ(log, "x1 y1 ");
  frame();
  runner.runDue();  // a second pass in the same frame resumes nothing
  EXPECT_EQ(log, "x1 y1 x2 y2 ");
  EXPECT_EQ(runner.running(), 2u);
  frame();  // y finishes: it passes its last wait and returns
  EXPECT_EQ(runner.running(), 1u);
  EXPECT_EQ(freed, 1);
  frame();
  EXPECT_EQ(log, "x1 y1 x2 y2 x3 ");
  EXPECT_EQ(runner.running(), 0u);
  EXPECT_EQ(freed, 2);
}

TEST_F(RoutineRunnerTest, ARoutineThatNeverWaitsEndsInsideStart) {
  auto noWait = [](std::string* out, int* count) -> Routine {
    Freed f{count};
    *out += "done";
    co_return;
  };
  start(a, noWait(&log, &freed));
  EXPECT_EQ(log, "done");
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(runner.running(), 0u);
}

TEST_F(RoutineRunnerTest, SecondWaitsFollowTheScaledClockAndResumeNoEarlierThanTheNextFrame) {
  std::vector<unsigned long long> resumed;
  auto waits = [](const Clock* c, std::vector<unsigned long long>* out) -> Routine {
    co_await wait(0.0);
    out->push_back(c->frame);
    co_await wait(1.0);
    out->push_back(c->frame);
  };
  clock.timeScale = 0.5;
  start(a, waits(&clock, &resumed));
  runner.runDue();
  EXPECT_TRUE(resumed.empty()) << "a zero wait still lasts until the next frame";
  frame();
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(resumed[0], 1u);
  for (int i = 0; i < 119; ++i) frame();  // one second of game time is 120 frames at half speed
  EXPECT_EQ(resumed.size(), 1u);
  frame();
  ASSERT_EQ(resumed.size(), 2u);
  EXPECT_EQ(resumed[1], 121u);
}

TEST_F(RoutineRunnerTest, AFrameWaitCountsFramesWhateverTheTimeScale) {
  clock.timeScale = 0;
  start(a, framesOf(&log, "x", 3, &freed));
  frame();
  frame();
  EXPECT_EQ(log, "x1 x2 x3 ");
}

TEST_F(RoutineRunnerTest, StoppingFreesASuspendedRoutineAtOnceAndOnlyThatOne) {
  RoutineId x = start(a, framesOf(&log, "x", 5, &freed));
  start(a, framesOf(&log, "y", 5, &freed));
  start(b, framesOf(&log, "z", 5, &freed));
  runner.stop(&b, x);  // the wrong owner stops nothing
  EXPECT_EQ(runner.running(), 3u);
  runner.stop(&a, x);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(runner.running(), 2u);
  frame();
  EXPECT_EQ(log, "x1 y1 z1 y2 z2 ");
  runner.stopAll(&a);
  EXPECT_EQ(freed, 2);
  frame();
  EXPECT_EQ(log, "x1 y1 z1 y2 z2 z3 ");
  runner.stop(&a, x);  // stopping it again does nothing
  EXPECT_EQ(freed, 2);
}

// Stops itself on its second step: the rest of that step still runs, and the
// routine is freed as it suspends, never to resume.
Routine stopsItself(RoutineRunner* runner, const Component* owner, const RoutineId* self, std::string* log,
                    int* freed) {
  Freed f{freed};
  *log += "1 ";
  co_await nextFrame();
  runner->stop(owner, *self);
  *log += "2 ";
  co_await nextFrame();
  *log += "never ";
}

TEST_F(RoutineRunnerTest, ARoutineStoppedWhileRunningIsFreedWhenItSuspends) {
  RoutineId self = 0;
  self = start(a, stopsItself(&runner, &a, &self, &log, &freed));
  frame();
  EXPECT_EQ(log, "1 2 ");
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(runner.running(), 0u);
  frame();
  EXPECT_EQ(log, "1 2 ");
}

// On its first resume it stops the routine started after it, which therefore
// does not take its step in that frame.
Routine stopsTheNext(RoutineRunner* runner, const Component* owner, const RoutineId* next, std::string* log) {
  co_await nextFrame();
  runner->stop(owner, *next);
  *log += "stopped ";
}

TEST_F(RoutineRunnerTest, ARoutineStoppedByAnEarlierOneInTheSameFrameDoesNotResume) {
  RoutineId next = 0;
  start(a, stopsTheNext(&runner, &b, &next, &log));
  next = start(b, framesOf(&log, "n", 3, &freed));
  frame();
  EXPECT_EQ(log, "n1 stopped ");
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(runner.running(), 0u);
}

// Starts many others while it runs (the runner's list grows under it); each new
// one runs to its first wait at once and takes its next step a frame later.
Routine spawner(RoutineRunner* runner, Component* owner, std::string* log, int* freed) {
  co_await nextFrame();
  for (int i = 0; i < 40; ++i) runner->start(owner, framesOf(log, "c", 2, freed).release());
  *log += "spawned ";
  co_await nextFrame();
  *log += "after ";
}

TEST_F(RoutineRunnerTest, ARoutineMayStartOthersWhileItRuns) {
  start(a, spawner(&runner, &a, &log, &freed));
  frame();
  std::string firstSteps;
  for (int i = 0; i < 40; ++i) firstSteps += "c1 ";
  EXPECT_EQ(log, firstSteps + "spawned ");
  EXPECT_EQ(runner.running(), 41u);
  frame();
  std::string secondSteps;
  for (int i = 0; i < 40; ++i) secondSteps += "c2 ";
  EXPECT_EQ(log, firstSteps + "spawned after " + secondSteps);
  frame();
  EXPECT_EQ(runner.running(), 0u);
  EXPECT_EQ(freed, 40);
}

TEST_F(RoutineRunnerTest, ClearFreesEveryRoutine) {
  start(a, framesOf(&log, "x", 5, &freed));
  start(b, framesOf(&log, "y", 5, &freed));
  runner.clear();
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(runner.running(), 0u);
  frame();
  EXPECT_EQ(log, "x1 y1 ");
}

}  // namespace
