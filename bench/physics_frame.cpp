// One whole frame of a road scene with 500 colliders: two lines of static border
// boxes, coins and stones on the road, a car that drives up and down it and a few
// other movers. Only what moves should cost anything.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace {

using namespace eng;

constexpr int kBordersPerSide = 225;
constexpr float kBorderGap = 0.34f;  // the car's advance over one 0.08 s drop interval
constexpr float kRoadLength = kBordersPerSide * kBorderGap;

// Drives up the road and back, weaving, so that it keeps meeting coins and stones.
struct Car : Component {
  float dir = 1;
  int touches = 0;
  void onUpdate() override {
    Vec3 p = object().position();
    if (p.y > kRoadLength - 2) dir = -1;
    if (p.y < 2) dir = 1;
    float x = 0.9f * std::sin(p.y * 0.7f);
    object().setPosition({x, p.y + dir * 4.3f * 0.02f, 0});
    object().setEulerAngles({0, 0, dir > 0 ? -40 * std::cos(p.y * 0.7f) : 180});
  }
  void onTrigger(Collider&) override { ++touches; }
};

// A stone that slides across the road and back.
struct Slider : Component {
  float phase = 0;
  void onUpdate() override {
    phase += 0.05f;
    Vec3 p = object().position();
    object().setPosition({1.1f * std::sin(phase), p.y, 0});
  }
};

// A collected coin flying off toward the coin counter, over and over.
struct Flyer : Component {
  Vec3 home;
  float t = 0;
  void onStart() override { home = object().position(); }
  void onUpdate() override {
    t = std::fmod(t + 0.02f, 1.0f);
    object().setPosition(home + Vec3{2.5f * t, 3.0f * t, 0});
  }
};

// A coin that spins in place (rotation only).
struct Spinner : Component {
  void onUpdate() override { object().rotateZ(3); }
};

struct Road {
  World world;
  Car* car = nullptr;

  Road() {
    world.system<PhysicsSystem>();
    auto& points = world.create("pointsParent");
    for (int side = -1; side <= 1; side += 2)
      for (int i = 0; i < kBordersPerSide; ++i) {
        auto& b = world.create("border", &points);
        b.tag = "Border";
        b.setPosition({side * 1.6f, i * kBorderGap, 0});
        b.setEulerAngles({0, 0, 8.0f * side});
        b.add<BoxCollider>(Vec2{0.3f, 0.3f});
      }
    Random rng(7);
    for (int i = 0; i < 40; ++i) {
      bool coin = i % 2 == 0;
      auto& o = world.create(coin ? "coin" : "stone");
      o.tag = coin ? "Coin" : "Stone";
      o.setPosition({rng.range(-100, 101) / 100.0f, 3 + i * (kRoadLength - 6) / 40, 0});
      if (coin) {
        o.add<CircleCollider>(0.2f);
        if (i % 8 == 0) o.add<Spinner>();
      } else {
        o.add<BoxCollider>(Vec2{0.4f, 0.4f});
        if (i % 10 == 1) o.add<Slider>().phase = static_cast<float>(i);
      }
    }
    for (int i = 0; i < 7; ++i) {
      auto& f = world.create("flyingCoin");
      f.tag = "Coin";
      f.setPosition({0, 10.0f + i * 9, 0});
      f.add<CircleCollider>(0.2f);
      f.add<Flyer>();
    }
    // The car and its children (trails, effects) with a collider of its own.
    auto& c = world.create("car");
    c.tag = "Player";
    c.setPosition({0, 2, 0});
    car = &c.add<Car>();
    c.add<CircleCollider>(0.25f);
    for (int k = 0; k < 5; ++k) world.create("carChild" + std::to_string(k), &c).setLocalPosition({0, -0.2f * k, 0});
    // Clean-up triggers trailing below the car and the road head ahead of it.
    for (float dy : {-6.0f, 8.0f}) {
      auto& t = world.create("trigger", &c);
      t.setLocalPosition({0, dy, 0});
      t.add<BoxCollider>(Vec2{6, 0.5f});
    }
    for (int i = 0; i < 60 * 5; ++i) world.frame(World::kHeadlessStep);  // settle the tree
  }
};

void BM_PhysicsFrame(benchmark::State& state) {
  Road road;
  for (auto _ : state) road.world.frame(World::kHeadlessStep);
  state.counters["colliders"] = static_cast<double>(road.world.system<PhysicsSystem>().colliderCount());
  state.counters["objects"] = static_cast<double>(road.world.liveCount());
  state.counters["carTouches"] = road.car->touches;
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

// The same scene with nothing moving: the floor cost of the static colliders.
void BM_PhysicsFrameAllStatic(benchmark::State& state) {
  Road road;
  for (auto* o : road.world.liveObjects())
    for (auto& c : o->components())
      if (!dynamic_cast<Collider*>(c.get())) c->setEnabled(false);
  for (auto _ : state) road.world.frame(World::kHeadlessStep);
}
BENCHMARK(BM_PhysicsFrameAllStatic)->Unit(benchmark::kMicrosecond);

// A road head that waited while its border builders kept dropping points on the
// same two spots: the heap nobody hears must cost next to nothing, however tall.
void BM_PhysicsFrameBorderHeap(benchmark::State& state) {
  World world;
  world.system<PhysicsSystem>();
  auto& points = world.create("pointsParent");
  const int64_t heap = state.range(0);
  for (int64_t i = 0; i < heap; ++i) {
    auto& b = world.create("border", &points);
    b.tag = "Border";
    b.setPosition({(i % 2 ? 1.55f : -1.55f) + 0.001f * static_cast<float>(i % 5), 20, 0});
    b.add<BoxCollider>(Vec2{0.24f, 0.55f});
  }
  auto& c = world.create("car");
  auto* car = &c.add<Car>();
  c.add<CircleCollider>(0.25f);
  c.setPosition({0, 2, 0});
  for (int i = 0; i < 10; ++i) world.frame(World::kHeadlessStep);
  for (auto _ : state) {
    // Two more points land on the heap every few frames, as on the road.
    auto& b = world.create("border", &points);
    b.tag = "Border";
    b.setPosition({1.55f, 20, 0});
    b.add<BoxCollider>(Vec2{0.24f, 0.55f});
    world.frame(World::kHeadlessStep);
  }
  state.counters["pairs"] = static_cast<double>(world.system<PhysicsSystem>().pairCount());
  state.counters["carTouches"] = car->touches;
}
BENCHMARK(BM_PhysicsFrameBorderHeap)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
