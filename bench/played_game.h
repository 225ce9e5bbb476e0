#pragma once
// What the whole-game benchmarks share: a seeded game without ads in a data
// folder of its own, played frame by frame by a built-in player, and the two
// figures they report, CPU time per frame and frames played per CPU second.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/boot.h"

namespace bench {

inline double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// How a benchmark's game is started: online or not.
enum class Network { Online, Offline };

// A player who does nothing: the game runs on by itself.
struct NoPilot {
  void frame(eng::World&, eng::Input&) {}
};

// A headless session on seed 7 with no ads, its data in a folder named `folder`
// and this process's id under the temporary folder, removed afterwards. Before
// every frame the `Pilot` plays.
template <class Pilot>
class PlayedGame {
 public:
  explicit PlayedGame(const std::string& folder, app::BootConfig boot = {}, Network network = Network::Online) {
    dir_ = std::filesystem::temp_directory_path() / (folder + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    app::Options o;
    o.headless = true;
    o.seed = 7;
    o.dataDir = dir_;
    o.ads.enabled = false;
    o.offline = network == Network::Offline;
    std::string error;
    session_ = app::Session::boot(o, std::move(boot), &error);
  }
  ~PlayedGame() {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PlayedGame(const PlayedGame&) = delete;
  PlayedGame& operator=(const PlayedGame&) = delete;

  eng::World& world() { return session_->world(); }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      pilot_.frame(world(), world().input);
      world().frame(eng::World::kHeadlessStep);
    }
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<app::Session> session_;
  Pilot pilot_;
};

// Runs `frame` once per iteration and reports the median and 99th percentile of
// its CPU time, in microseconds.
template <class Frame>
void reportFrameTimes(benchmark::State& state, Frame frame) {
  std::vector<double> us;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    frame();
    us.push_back((cpuSeconds() - t0) * 1e6);
  }
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// Plays a minute of frames per iteration and reports how many it plays per CPU second.
template <class Game>
void reportFramesPerCpuSecond(benchmark::State& state, Game& game) {
  constexpr int kFrames = 60 * 60;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    game.step(kFrames);
    double cpu = cpuSeconds() - t0;
    state.counters["frames_per_cpu_s"] = kFrames / cpu;
  }
}

}  // namespace bench
