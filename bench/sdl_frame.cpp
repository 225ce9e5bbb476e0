// CPU time per frame of a busy scene drawn straight through the desktop back
// ends at 720 x 1280 with no display: the road strip as one textured mesh of
// 400 vertex pairs with its two border strips, 200 rotated sprites, and a UI of
// ~30 images and rectangles and 15 text labels.
//
//   SoftwareTarget    our CPU rasteriser (screenshots; the window without a GPU)
//   SdlSoftware       SdlRenderBackend over SDL's own software renderer, for comparison
//
// Each reports the median and 99th percentile of the time a frame takes from
// its first draw until its pixels are all in the surface (p50_ms, p99_ms), and
// of the CPU time of all the program's threads in that time (cpu_p50_ms,
// cpu_p99_ms): our rasteriser draws a frame on two threads.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/sdl/render_backend.h"
#include "engine/sdl/software_target.h"

namespace {

using namespace eng;

double clockMs(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Scene {
  SpriteRef road = Resources::get().sprite("Sprite/Road");
  SpriteRef edge = Resources::get().sprite("Sprite/RoadEdge");
  std::vector<SpriteRef> props, ui;
  std::vector<DrawVertex> roadV, leftV, rightV;
  std::vector<int> stripIdx;

  Scene() {
    for (const char* p : {"Sprite/Coin", "Sprite/Stone/0", "Sprite/Stone/1", "Sprite/Stone/2", "Sprite/Block/0",
                          "Sprite/Car/1", "Sprite/Car/3", "Sprite/Particle/smoke"})
      if (auto s = Resources::get().sprite(p)) props.push_back(s);
    for (const char* p : {"Sprite/UI/button", "Sprite/UI/buttonRound", "Sprite/UI/panel", "Sprite/Slicing/pause",
                          "Sprite/Slicing/coinSmall", "Sprite/Slicing/play", "Sprite/UI/progressBar"})
      if (auto s = Resources::get().sprite(p)) ui.push_back(s);
    // A winding strip from the bottom of the screen to the top, 400 vertex pairs
    // long, its texture repeating every 120 px.
    const int pairs = 400;
    for (int i = 0; i < pairs; ++i) {
      float y = 1280.0f - i * 1280.0f / (pairs - 1), cx = 360 + 110 * std::sin(i * 0.02f), v = (1280 - y) / 120;
      roadV.push_back({{cx - 170, y}, {0, v}, {1, 1, 1, 1}});
      roadV.push_back({{cx + 170, y}, {1, v}, {1, 1, 1, 1}});
      leftV.push_back({{cx - 200, y}, {0, v}, {1, 1, 1, 1}});
      leftV.push_back({{cx - 170, y}, {1, v}, {1, 1, 1, 1}});
      rightV.push_back({{cx + 170, y}, {0, v}, {1, 1, 1, 1}});
      rightV.push_back({{cx + 200, y}, {1, v}, {1, 1, 1, 1}});
      if (i) {
        int b = (i - 1) * 2;
        stripIdx.insert(stripIdx.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
      }
    }
  }

  void draw(RenderBackend& b, int frame) const {
    b.beginFrame({0, 0, 0, 1});
    b.setClip({0, 0, 720, 1280});
    b.fillRect({0, 0, 720, 1280}, Color::hex(0x7CC65A));
    b.drawTriangles(road, {340, 340}, roadV, stripIdx);
    b.drawTriangles(edge, {30, 120}, leftV, stripIdx);
    b.drawTriangles(edge, {30, 120}, rightV, stripIdx);
    for (int i = 0; i < 200 && !props.empty(); ++i) {
      const SpriteRef& s = props[static_cast<size_t>(i) % props.size()];
      float scale = 0.5f + 0.1f * (i % 3);
      float hw = s->width * scale / 2, hh = s->height * scale / 2;
      float cx = 40 + (i * 97) % 640, cy = 30 + (i * 61 + frame * 7) % 1220;
      float a = i * 0.37f + frame * 0.05f, c = std::cos(a), sn = std::sin(a);
      Vec2 q[4];
      const float px[4] = {-hw, hw, hw, -hw}, py[4] = {-hh, -hh, hh, hh};
      for (int k = 0; k < 4; ++k) q[k] = {cx + px[k] * c - py[k] * sn, cy + px[k] * sn + py[k] * c};
      b.drawQuad(s, {2 * hw, 2 * hh}, q, {1, 1, 1, 1});
    }
    // UI: a translucent bar, buttons and icons, and labels.
    b.fillRect({0, 0, 720, 110}, {0, 0, 0, 0.35f});
    for (int i = 0; i < 28 && !ui.empty(); ++i) {
      const SpriteRef& s = ui[static_cast<size_t>(i) % ui.size()];
      float w = 60 + (i % 4) * 40, h = w * s->height / std::max(1.0f, s->width);
      float x = 10 + (i % 6) * 118, y = 130 + (i / 6) * 220;
      Vec2 q[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
      b.drawQuad(s, {w, h}, q, {1, 1, 1, 0.9f});
    }
    b.fillRect({40, 1150, 640, 24}, {1, 1, 1, 0.6f});
    b.fillRect({40, 1150, static_cast<float>(320 + frame % 300), 24}, Color::hex(0x5CBB4C));
    TextStyle big, small;
    big.sizePx = 56;
    big.outline = {0, 0, 0, 1};
    big.outlinePx = 3;
    small.sizePx = 26;
    for (int i = 0; i < 15; ++i) {
      const TextStyle& st = i < 3 ? big : small;
      std::string text = i == 0 ? std::to_string(frame / 6) : i == 1 ? "BEST 1250" : "Label " + std::to_string(i);
      b.drawText(text, {20.0f + (i % 3) * 230, 20.0f + (i / 3) * 230, 220, 80}, st);
    }
    b.setClip({});
    b.endFrame();
  }
};

void report(benchmark::State& state, std::vector<double>& ms, const std::string& prefix) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  state.counters[prefix + "p50_ms"] = ms[ms.size() / 2];
  state.counters[prefix + "p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters[prefix + "max_ms"] = ms.back();
}

void run(benchmark::State& state, RenderBackend& backend) {
  Scene scene;
  for (int i = 0; i < 10; ++i) scene.draw(backend, i);  // rasterise the art and text once
  std::vector<double> ms, cpu;
  int frame = 10;
  for (auto _ : state) {
    const double t0 = clockMs(CLOCK_MONOTONIC), c0 = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    scene.draw(backend, frame++);
    ms.push_back(clockMs(CLOCK_MONOTONIC) - t0);
    cpu.push_back(clockMs(CLOCK_PROCESS_CPUTIME_ID) - c0);
  }
  report(state, ms, "");
  report(state, cpu, "cpu_");
}

void SoftwareTarget(benchmark::State& state) {
  sdl::SoftwareTarget target(720, 1280);
  run(state, target);
}
BENCHMARK(SoftwareTarget)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void SdlSoftware(benchmark::State& state) {
  sdl::SurfacePtr surface = sdl::makeArgbSurface(720, 1280);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  {
    sdl::SdlRenderBackend backend(renderer, false);
    run(state, backend);
  }
  SDL_DestroyRenderer(renderer);
}
BENCHMARK(SdlSoftware)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
