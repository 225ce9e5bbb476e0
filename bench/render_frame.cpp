// Drawing one frame of a long road: level segments as sprites laid one after
// another far past the view, a road ribbon mesh, two car trails and a particle
// effect. Culling should keep the cost tied to what the camera sees, not to the
// length of the road.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "content/canvas_size.h"
#include "engine/core/engine.h"
#include "engine/render/null_backend.h"
#include "engine/render/render.h"

namespace {

using namespace eng;

SpriteRef art(const char* path, float w, float h) {
  auto s = std::make_shared<Sprite>();
  s->path = path;
  s->width = w;
  s->height = h;
  return s;
}

struct RoadScene {
  World world;
  std::shared_ptr<NullRenderBackend> out = std::make_shared<NullRenderBackend>();
  GameObject* camera = nullptr;

  explicit RoadScene(int segments) {
    world.addSystem<RenderSystem>(content::values::kCanvasSize).setBackend(out);
    camera = &world.create("Main Camera");
    camera->tag = "MainCamera";
    camera->setPosition({0, 0, -10});
    camera->add<Camera>().orthographicSize = 6.4f;

    // Segments 3 units long, each with a road block and two coins on it.
    auto road = art("Sprite/Level/Road", 300, 300), block = art("Sprite/Block", 120, 40),
         coin = art("Sprite/Coin", 50, 50);
    for (int i = 0; i < segments; ++i) {
      auto& seg = world.create("Road");
      seg.setPosition({std::sin(i * 0.3f) * 2, i * 3.0f, 0});
      seg.setEulerAngles({0, 0, std::sin(i * 0.3f) * 20});
      seg.add<SpriteRenderer>(road, 1);
      auto& b = world.create("Block", &seg);
      b.setLocalPosition({0.5f, 0.5f, 0});
      b.add<SpriteRenderer>(block, 5);
      for (int c = 0; c < 2; ++c) {
        auto& k = world.create("Coin", &seg);
        k.setLocalPosition({-0.6f, -0.8f + c * 1.2f, 0});
        k.add<SpriteRenderer>(coin, 6);
      }
    }

    // A ribbon of 400 pairs behind the car, rebuilt as the game does.
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    std::vector<int> t;
    for (int k = 0; k < 400; ++k) {
      float y = -10 + k * 0.1f, x = std::sin(y * 0.2f);
      v.insert(v.end(), {{x - 1.4f, y, 0}, {x + 1.4f, y, 0}});
      uv.insert(uv.end(), {{k / 399.0f, 0}, {k / 399.0f, 1}});
      if (k > 0) t.insert(t.end(), {2 * k - 2, 2 * k - 1, 2 * k + 1, 2 * k - 2, 2 * k + 1, 2 * k});
    }
    mesh->setVertices(v);
    mesh->setUVs(uv);
    mesh->setTriangles(t);
    auto& strip = world.create("Trail");
    strip.add<MeshFilter>(mesh);
    auto& mr = strip.add<MeshRenderer>();
    mr.material.texture = art("Sprite/Road", 256, 256);
    mr.sortingOrder = 3;

    // The car: sprite, two trails with 60 points each, exhaust smoke.
    auto& car = world.create("Car");
    car.add<SpriteRenderer>(art("Sprite/Car/0", 60, 110), 10);
    for (float side : {-0.2f, 0.2f}) {
      auto& tr = world.create("Trail", &car).add<TrailRenderer>();
      tr.object().setLocalPosition({side, -0.5f, 0});
      tr.time = 1;
      tr.colorGradient.keys = {{0, {1, 0, 0, 0.6f}}, {1, {1, 0, 0, 0}}};
    }
    auto& smoke = world.create("Smoke", &car).add<ParticleEffect>();
    smoke.rate = 40;
    smoke.loop = true;
    smoke.lifetime = {0.6f, 1};
    smoke.sprite = art("Sprite/Particle/smoke", 64, 64);
    for (int f = 0; f < 60; ++f) {
      car.setPosition({std::sin(f * 0.05f), f * 0.07f, 0});
      world.frame(World::kHeadlessStep);
    }
  }
};

// A redraw of the current state (no simulation): the drawing and culling alone.
void BM_DrawLongRoad(benchmark::State& state) {
  RoadScene scene(static_cast<int>(state.range(0)));
  auto& rs = scene.world.system<RenderSystem>();
  for (auto _ : state) {
    rs.draw(*scene.out);
    benchmark::DoNotOptimize(scene.out->triangles);
  }
  state.counters["renderers"] = static_cast<double>(rs.rendererCount());
  state.counters["drawn"] = static_cast<double>(rs.lastFrameStats().drawn);
  state.counters["culled"] = static_cast<double>(rs.lastFrameStats().culled);
}
BENCHMARK(BM_DrawLongRoad)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the same scene: trails sampling, particles simulating, drawing.
void BM_FrameLongRoad(benchmark::State& state) {
  RoadScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.frame(World::kHeadlessStep);
}
BENCHMARK(BM_FrameLongRoad)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
