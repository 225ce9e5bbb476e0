// Whole-game figures for the endless run: CPU time per frame of a running road,
// headless and drawn with the software renderer at 720 x 1280, and how many
// frames the autopilot plays per CPU second.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/boot.h"
#include "app/endless_autopilot.h"
#include "engine/render/render_system.h"
#include "engine/sdl/software_target.h"
#include "engine/ui/query.h"
#include "game/endless/player_manager.h"

namespace {

double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A seeded session with no ads, on a run the autopilot is driving.
struct RunningGame {
  std::filesystem::path dir;
  std::unique_ptr<app::Session> session;
  app::EndlessAutopilot pilot;

  RunningGame() {
    dir = std::filesystem::temp_directory_path() / ("skivo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    app::Options o;
    o.headless = true;
    o.seed = 7;
    o.dataDir = dir;
    o.ads.enabled = false;
    std::string error;
    session = app::Session::boot(o, {}, &error);
    // Past the splash, then let the autopilot start a run and settle into it.
    step(60 * 30);
  }
  ~RunningGame() {
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  eng::World& world() { return session->world(); }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      pilot.frame(world(), world().input);
      world().frame(eng::World::kHeadlessStep);
    }
  }
};

void reportPercentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_EndlessFrameHeadless(benchmark::State& state) {
  RunningGame game;
  std::vector<double> us;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    game.step(1);
    us.push_back((cpuSeconds() - t0) * 1e6);
  }
  reportPercentiles(state, us);
}
BENCHMARK(BM_EndlessFrameHeadless)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_EndlessFrameSoftwareRenderer(benchmark::State& state) {
  RunningGame game;
  eng::sdl::SoftwareTarget target(720, 1280);
  auto& render = game.world().system<eng::RenderSystem>();
  std::vector<double> us;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    game.step(1);
    render.draw(target);
    us.push_back((cpuSeconds() - t0) * 1e6);
  }
  reportPercentiles(state, us);
}
BENCHMARK(BM_EndlessFrameSoftwareRenderer)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_AutopilotFramesPerCpuSecond(benchmark::State& state) {
  RunningGame game;
  constexpr int kFrames = 60 * 60;  // one minute of play per iteration
  for (auto _ : state) {
    double t0 = cpuSeconds();
    game.step(kFrames);
    double cpu = cpuSeconds() - t0;
    state.counters["frames_per_cpu_s"] = kFrames / cpu;
  }
}
BENCHMARK(BM_AutopilotFramesPerCpuSecond)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
