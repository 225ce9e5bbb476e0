// Weak handles read as absent from the moment their target is destroyed and
// after it is freed, however they were made: from the target, from a copy, as
// a handle to a base class, moved or reset.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {

// Two levels below Component, so that a handle can be converted to a base in two steps: Wheel to
// Part, then Part to Component.
struct Part : Component {};
struct Wheel : Part {
  int spokes = 5;
};

struct Handles {
  Ref<GameObject> object;
  Ref<Wheel> wheel;
  Ref<Part> asPart;            // made from the wheel's handle
  Ref<Component> asComponent;  // made from a handle to a base
};

struct Case {
  const char* name;
  // Takes the handles by value, so each way of passing them works on its own set and the test goes
  // on with what is returned.
  std::function<Handles(Handles)> pass;  // what happens to the handles before the target goes
};

const std::vector<Case> kCases = {
    {"kept as made", [](Handles h) { return h; }},
    {"copied",
     [](Handles h) {
       Handles copy = h;
       return copy;
     }},
    {"moved",
     [](Handles h) {
       return Handles{std::move(h.object), std::move(h.wheel), std::move(h.asPart), std::move(h.asComponent)};
     }},
};

class Handle : public testing::TestWithParam<Case> {
 protected:
  void frame() { world.frame(World::kHeadlessStep); }
  World world;
};

TEST_P(Handle, ReadsItsTargetUntilItIsDestroyedThenNeverAgain) {
  auto& car = world.create("car");
  Wheel& w = car.add<Wheel>();
  Handles made;
  made.object = Ref<GameObject>(&car);
  made.wheel = Ref<Wheel>(&w);
  // Converted from another handle and not from the raw pointer, so the link to the target has to
  // survive the conversion. The next line converts the result once more.
  made.asPart = made.wheel;
  made.asComponent = Ref<Component>(made.asPart);
  frame();
  // The originals in made stay alive beside h for the rest of the test; they must not keep the
  // target alive.
  Handles h = GetParam().pass(made);
  EXPECT_EQ(h.object.get(), &car);
  EXPECT_EQ(h.wheel.get(), &w);
  EXPECT_EQ(h.wheel->spokes, 5);
  EXPECT_EQ(h.asPart.get(), static_cast<Part*>(&w));
  EXPECT_EQ(h.asComponent.get(), static_cast<Component*>(&w));
  // Only the object is destroyed, but its component goes with it, so the three component handles
  // must turn absent too.
  world.destroy(&car);
  EXPECT_FALSE(h.object) << "destroyed, not yet freed";
  EXPECT_FALSE(h.wheel);
  EXPECT_FALSE(h.asPart);
  EXPECT_FALSE(h.asComponent);
  // Converts a handle whose target is marked as destroyed but still in memory; the new one must
  // not bring it back.
  const Ref<Part> madeWhileDestroyed = h.wheel;
  EXPECT_FALSE(madeWhileDestroyed);
  frame();
  EXPECT_FALSE(h.object) << "freed";
  EXPECT_FALSE(h.wheel);
  EXPECT_FALSE(h.asPart);
  EXPECT_FALSE(h.asComponent);
  EXPECT_FALSE(madeWhileDestroyed);
  // The same conversion once the memory is gone. The address is checked as well, because a handle
  // could read as absent and still carry the old pointer.
  const Ref<Component> madeWhenFreed = h.wheel;
  EXPECT_FALSE(madeWhenFreed);
  EXPECT_EQ(madeWhenFreed.address(), nullptr) << "no address of freed memory is handed on";
}

// Test names may not contain spaces, so "kept as made" becomes "kept_as_made".
INSTANTIATE_TEST_SUITE_P(Table, Handle, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& p) {
  std::string name;
  for (const char* c = p.param.name; *c; ++c) name += *c == ' ' ? '_' : *c;
  return name;
});

// Plain tests can share the suite name because the table's tests are registered under
// "Table/Handle".
TEST(Handle, AResetOrEmptyHandleReadsAbsent) {
  World world;
  auto& o = world.create("o");
  Ref<GameObject> r(&o);
  ASSERT_TRUE(r);
  r.reset();
  EXPECT_FALSE(r);
  EXPECT_EQ(r.address(), nullptr);
  EXPECT_FALSE(Ref<GameObject>());
  EXPECT_FALSE(Ref<GameObject>(nullptr));
  EXPECT_FALSE(Ref<GameObject>(static_cast<GameObject*>(nullptr)));
  EXPECT_TRUE(Ref<GameObject>(&o)) << "the object itself is still there";
}

TEST(Handle, AComponentRemovedAloneReadsAbsentWhileItsObjectStays) {
  World world;
  auto& o = world.create("o");
  Wheel& w = o.add<Wheel>();
  const Ref<Wheel> r(&w);
  const Ref<GameObject> owner(&o);
  world.frame(World::kHeadlessStep);
  // Absence is checked before and after the next frame, so it holds both while removal is pending
  // and once it is done; the owner's handle must be untouched by either.
  o.removeComponent(&w);
  EXPECT_FALSE(r);
  world.frame(World::kHeadlessStep);
  EXPECT_FALSE(r);
  EXPECT_EQ(owner.get(), &o);
}

}  // namespace
