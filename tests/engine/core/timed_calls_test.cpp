// Named calls on their own: the order of calls due in one pass, cancelling by
// owner and name, calls that change the list while it runs, and repeats.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"

using namespace eng;

namespace {

struct Owner : Component {};

struct TimedCallsTest : ::testing::Test {
  World world;  // only owns the components the calls are keyed by
  Owner& a = world.create("a").add<Owner>();
  Owner& b = world.create("b").add<Owner>();
  TimedCalls calls;
  std::string log;

  // A call that writes `mark` to the log when it runs.
  void at(Owner& owner, const std::string& name, double due, char mark, double interval = -1) {
    calls.schedule(&owner, name, due, interval, [this, mark] { log += mark; });
  }
};

TEST_F(TimedCallsTest, DueCallsRunByDueTimeThenByTheOrderTheyWereMade) {
  at(a, "late", 0.5, 'L');
  at(b, "first", 0.3, '1');
  at(a, "second", 0.3, '2');  // same due time as "first", made after it
  at(a, "future", 1.5, 'F');
  calls.runDue(1.0);
  EXPECT_EQ(log, "12L");
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls.has(&a, "future"));
  calls.runDue(1.5);
  EXPECT_EQ(log, "12LF");
  EXPECT_EQ(calls.size(), 0u);
}

TEST_F(TimedCallsTest, ADueTimeCountsAsReachedWithinTheTolerance) {
  at(a, "almost", 1.0 + Clock::kDueTolerance / 2, 'a');
  at(a, "notYet", 1.0 + Clock::kDueTolerance * 10, 'n');
  calls.runDue(1.0);
  EXPECT_EQ(log, "a");
  EXPECT_TRUE(calls.has(&a, "notYet"));
}

TEST_F(TimedCallsTest, CancellingByNameTouchesOnlyThatOwnersCallsOfThatName) {
  at(a, "spawn", 0.1, 's');
  at(a, "spawn", 0.2, 'S', 0.5);  // a repeating one of the same name goes too
  at(a, "score", 0.1, 'c');
  at(b, "spawn", 0.1, 'b');
  const std::string spawn = "spawn";
  calls.cancel(&a, &spawn);
  EXPECT_FALSE(calls.has(&a, "spawn"));
  EXPECT_TRUE(calls.has(&a, "score"));
  EXPECT_TRUE(calls.has(&b, "spawn"));
  calls.runDue(1.0);
  EXPECT_EQ(log, "cb");

  at(a, "one", 2, '1');
  at(a, "two", 2, '2', 1);
  at(b, "kept", 2, 'k');
  calls.cancel(&a, nullptr);  // every call of a
  EXPECT_EQ(calls.size(), 1u);
  calls.runDue(2);
  EXPECT_EQ(log, "cbk");
}

TEST_F(TimedCallsTest, ACallMadeDuringAPassWaitsForTheNextPassEvenIfDue) {
  calls.schedule(&a, "first", 0.2, -1, [this] {
    log += 'f';
    at(a, "followUp", 0.1, 'u');  // already due, and earlier than "last"
  });
  at(a, "last", 0.9, 'l');
  calls.runDue(1.0);
  EXPECT_EQ(log, "fl");
  EXPECT_TRUE(calls.has(&a, "followUp"));
  calls.runDue(1.0);
  EXPECT_EQ(log, "flu");
}

TEST_F(TimedCallsTest, ACallCancelledByAnEarlierOneInTheSamePassDoesNotRun) {
  const std::string victim = "victim";
  calls.schedule(&a, "killer", 0.1, -1, [&] {
    log += 'k';
    calls.cancel(&b, &victim);
  });
  at(b, "victim", 0.2, 'v');
  at(b, "bystander", 0.3, 'y');
  calls.runDue(1.0);
  EXPECT_EQ(log, "ky");
  EXPECT_EQ(calls.size(), 0u);
}

TEST_F(TimedCallsTest, ARepeatingCallThatCancelsItselfStops) {
  const std::string tick = "tick";
  int runs = 0;
  calls.schedule(&a, tick, 0.1, 0.1, [&] {
    if (++runs == 3) calls.cancel(&a, &tick);
  });
  calls.runDue(10.0);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(calls.has(&a, tick));
}

TEST_F(TimedCallsTest, ARepeatingCallFiresOnceForEachDueTimeAPassCovers) {
  // A repeat at 0.1, 0.5, 0.9 interleaved with a single call at 0.5: at equal due
  // times the older call goes first.
  at(a, "repeat", 0.1, 'r', 0.4);
  at(b, "single", 0.5, 's');
  calls.runDue(1.0);
  EXPECT_EQ(log, "rrsr");
  calls.runDue(1.2);
  EXPECT_EQ(log, "rrsr") << "next due at 1.3";
  calls.runDue(1.3);
  EXPECT_EQ(log, "rrsrr");
}

TEST_F(TimedCallsTest, AZeroIntervalFiresOncePerPassThatMovesOn) {
  at(a, "everyFrame", 0, 'e', 0);
  calls.runDue(0.5);
  calls.runDue(0.5);  // the same time again: nothing new is due
  EXPECT_EQ(log, "e");
  for (int frame = 1; frame <= 3; ++frame) calls.runDue(0.5 + frame / 60.0);
  EXPECT_EQ(log, "eeee");
}

TEST_F(TimedCallsTest, ClearDropsEverything) {
  at(a, "x", 0.1, 'x');
  at(b, "y", 0.1, 'y', 0.1);
  calls.clear();
  calls.runDue(5);
  EXPECT_EQ(log, "");
  EXPECT_EQ(calls.size(), 0u);
}

// The list holds game time: World hands it the scaled clock, so at half speed a
// call one second away fires after two seconds of frames.
TEST(TimedCallsOnTheClock, HalfSpeedDoublesTheRealTimeToADueCall) {
  World world;
  auto& owner = world.create("owner").add<Owner>();
  world.clock.timeScale = 0.5;
  int fired = 0;
  owner.invoke("later", 1.0, [&] { ++fired; });
  for (int frame = 1; frame < 120; ++frame) world.frame(World::kHeadlessStep);
  EXPECT_EQ(fired, 0);
  world.frame(World::kHeadlessStep);
  EXPECT_EQ(fired, 1);
}

}  // namespace
