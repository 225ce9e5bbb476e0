// Colliders that no component hears (the road's border points, dropped in heaps
// while the road head waits) never pair with each other, yet every hearer still
// meets each of them.
#include "contacts_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

struct Unheard : Contacts {
  // A tagged object with a collider and nothing that listens to it.
  BoxCollider& point(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
    auto& o = object(name, pos, parent);
    o.tag = "Border";
    return o.add<BoxCollider>(Vec2{0.24f, 0.55f});
  }
};

TEST_F(Unheard, AHeapOfUnheardCollidersKeepsNoPairsAndAHearerMeetsEachOnce) {
  auto& heap = world.create("BorderPoints");
  constexpr int kHeap = 300;
  for (int i = 0; i < kHeap; ++i)
    point(std::string("p").append(std::to_string(i)), {0.001f * static_cast<float>(i % 7), 0}, &heap);
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(physics().colliderCount(), static_cast<size_t>(kHeap));
  EXPECT_EQ(physics().pairCount(), 0u) << "no point of the heap is tested against another";

  // More points land on the heap over frames, as the border builders drop them.
  for (int f = 0; f < 10; ++f) {
    point(std::string("late").append(std::to_string(f)), {0, 0.01f}, &heap);
    EXPECT_EQ(step(), Lines{});
  }
  EXPECT_EQ(physics().pairCount(), 0u);

  // A car drives onto the heap: it hears every point, each once, in creation order.
  auto& car = circle("car", {0, 3}, 0.3f);
  EXPECT_EQ(step(), Lines{});
  car.object().setPosition({0, 0.2f});
  const Lines met = step();
  ASSERT_EQ(met.size(), static_cast<size_t>(kHeap + 10));
  EXPECT_EQ(met.front(), "car<p0");
  EXPECT_EQ(met.back(), "car<late9");
  EXPECT_EQ(physics().pairCount(), static_cast<size_t>(kHeap + 10)) << "the car's pairs only";
  car.object().setPosition({0, 0.25f});
  EXPECT_EQ(step(), Lines{}) << "still overlapping: quiet";
}

TEST_F(Unheard, AnUnheardColliderThatMovesIntoAStillHearerIsHeard) {
  box("trigger", {0, 0}, {6, 0.5f});
  auto& p = point("p", {0, 2});
  EXPECT_EQ(step(), Lines{});
  p.object().setPosition({0, 0.3f});
  EXPECT_EQ(step(), Lines{"trigger<p"});
  p.object().setPosition({0, 5});
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(physics().pairCount(), 0u) << "apart: the pair is gone";
}

TEST_F(Unheard, AnObjectThatGainsAHearerPairsWithTheHeapAndLosesThePairsWithIt) {
  auto& heap = world.create("BorderPoints");
  for (int i = 0; i < 5; ++i) point(std::string("p").append(std::to_string(i)), {0, 0}, &heap);
  auto& late = point("late", {0, 0.1f});
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(physics().pairCount(), 0u);

  // It has overlapped them all along; once it listens, it meets them.
  auto& ear = listen(late.object());
  EXPECT_EQ(step(), (Lines{"late<p0", "late<p1", "late<p2", "late<p3", "late<p4"}));
  EXPECT_EQ(physics().pairCount(), 5u);
  EXPECT_EQ(step(), Lines{});

  late.object().removeComponent(&ear);
  frame();  // the listener is freed at the end of this frame
  frame();
  EXPECT_EQ(physics().pairCount(), 0u);
  EXPECT_EQ(step(), Lines{});
}

}  // namespace
