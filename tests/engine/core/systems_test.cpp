// A world's systems: each world has its own, made on first use or added once
// with set-up values, run in the order they came, and gone one by one, in that
// order, when the world ends.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {

// Null unless a test sets it, so systems in tests that only count or look up write nothing.
std::vector<std::string>* gLog = nullptr;

// A constructor that needs nothing but the world is what lets system<Counter>() make one on first
// use.
struct Counter : System {
  explicit Counter(World&) {}
  int contactsRun = 0;
  void contacts() override {
    ++contactsRun;
    if (gLog) gLog->push_back("counter");
  }
};

// The extra string means that it cannot be made on demand; it has to come through addSystem, which
// passes the name on.
struct Named : System {
  Named(World&, std::string n) : name(std::move(n)) {}
  std::string name;
  void contacts() override {
    if (gLog) gLog->push_back(name);
  }
};

// Notes, when it goes, which of the others its world still has.
struct Leaver : System {
  explicit Leaver(World& w) : world(w) {}
  ~Leaver() override {
    if (gLog)
      gLog->push_back(std::string("leaver sees counter: ") + (world.findSystem<Counter>() ? "yes" : "no") +
                      ", named: " + (world.findSystem<Named>() ? "yes" : "no"));
  }
  // Used in the destructor, so the world must still answer findSystem while it is taking its
  // systems down.
  World& world;
};

TEST(Systems, EachWorldHasItsOwn) {
  World a, b;
  Counter& inA = a.system<Counter>();
  EXPECT_EQ(&a.system<Counter>(), &inA) << "made once, then found";
  EXPECT_EQ(a.findSystem<Counter>(), &inA);
  EXPECT_EQ(b.findSystem<Counter>(), nullptr) << "another world's is not this one's";
  EXPECT_NE(&b.system<Counter>(), &inA);
  // Only b runs a frame, so only b's counter moves, from 0 to 1.
  b.frame(World::kHeadlessStep);
  EXPECT_EQ(inA.contactsRun, 0);
  EXPECT_EQ(b.findSystem<Counter>()->contactsRun, 1);
}

TEST(Systems, OneWithSetUpValuesIsAddedOnceAndNotMadeOnDemand) {
  World w;
  EXPECT_EQ(w.findSystem<Named>(), nullptr);
  EXPECT_THROW(w.system<Named>(), std::logic_error) << "no set-up values to make it with";
  Named& n = w.addSystem<Named>("first");
  EXPECT_EQ(&w.system<Named>(), &n);
  EXPECT_THROW(w.addSystem<Named>("second"), std::logic_error);
  EXPECT_EQ(w.system<Named>().name, "first") << "the second was refused, the first kept";
  w.system<Counter>();
  // Both ways of making a system fill the same single place for its type, so adding one after
  // first use is refused as well.
  EXPECT_THROW(w.addSystem<Counter>(), std::logic_error) << "one made on first use is added all the same";
}

TEST(Systems, RunInTheOrderTheyCameAndLeaveInThatOrder) {
  std::vector<std::string> log;
  gLog = &log;
  {
    World w;
    w.addSystem<Named>("named");
    w.system<Counter>();
    w.system<Leaver>();
    // Leaver does not override contacts, so two entries are expected from three systems.
    w.frame(World::kHeadlessStep);
    EXPECT_EQ(log, (std::vector<std::string>{"named", "counter"}));
    log.clear();
  }
  // The world ended with the block above while gLog was still set, so the entry comes from
  // Leaver's destructor. Both others were added earlier and have gone first.
  EXPECT_EQ(log, (std::vector<std::string>{"leaver sees counter: no, named: no"}))
      << "those that came before it are already gone, never left dangling";
  log.clear();
  {
    World w;
    // Now Leaver comes first and so goes first, while the other two can still be found.
    w.system<Leaver>();
    w.addSystem<Named>("named");
    w.system<Counter>();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"leaver sees counter: yes, named: yes"}))
      << "those that came after it are still there";
  // The log is a local of this test, so the global pointer must be cleared before it goes.
  gLog = nullptr;
}

}  // namespace
