// Whole-game figures for the level mode: CPU time per frame of a level being
// played headless, and how many frames the built-in player plays per CPU second
// (goal: at least the endless run's figure, bench_endless_frame).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/boot.h"
#include "app/level_autopilot.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"

namespace {

double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A seeded session with no ads in the level scene at a level that draws from
// every segment template, the built-in player at the wheel. With a best score
// of 0 every score tick beats the record and stores it (a durable write ten
// times a second); a best score out of reach leaves the frames without them.
struct PlayingLevel {
  std::filesystem::path dir;
  std::unique_ptr<app::Session> session;
  app::GameAutopilot pilot;

  explicit PlayingLevel(int bestScore = 0) {
    eng::log::setSink([](eng::log::Level, const std::string&) {});  // each placed coin logs its point
    dir = std::filesystem::temp_directory_path() / ("skivo-bench-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    app::Options o;
    o.headless = true;
    o.seed = 7;
    o.dataDir = dir;
    o.ads.enabled = false;
    std::string error;
    app::BootConfig boot;
    boot.scene = 1;
    session = app::Session::boot(o, std::move(boot), &error);
    eng::Settings::get().setInt("CurrentLevel", 25);
    eng::Settings::get().setInt("highScore", bestScore);
    world().loadScene("Level");
    step(60 * 5);  // the player starts the level and settles in
  }
  ~PlayingLevel() {
    session.reset();
    eng::log::setSink({});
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

void BM_LevelFrameHeadless(benchmark::State& state) {
  PlayingLevel game;
  std::vector<double> us;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    game.step(1);
    us.push_back((cpuSeconds() - t0) * 1e6);
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}
BENCHMARK(BM_LevelFrameHeadless)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_LevelAutopilotFramesPerCpuSecond(benchmark::State& state) {
  PlayingLevel game(static_cast<int>(state.range(0)));
  constexpr int kFrames = 60 * 60;  // one minute of play per iteration
  for (auto _ : state) {
    double t0 = cpuSeconds();
    game.step(kFrames);
    double cpu = cpuSeconds() - t0;
    state.counters["frames_per_cpu_s"] = kFrames / cpu;
  }
}
BENCHMARK(BM_LevelAutopilotFramesPerCpuSecond)
    ->ArgName("best")
    ->Arg(0)
    ->Arg(1000000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
