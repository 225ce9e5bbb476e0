// Whole-game figures for the level mode: CPU time per frame of a level being
// played headless, and how many frames the built-in player plays per CPU second
// (goal: at least the endless run's figure, bench_endless_frame).
#include "app/level_autopilot.h"
#include "bench/played_game.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"

namespace {

// Each placed coin logs its point: the log is silenced for as long as a level is played.
struct QuietLog {
  QuietLog() {
    eng::log::setSink([](eng::log::Level, const std::string&) {});
  }
  ~QuietLog() { eng::log::setSink({}); }
};

app::BootConfig levelScene() {
  app::BootConfig boot;
  boot.scene = 1;
  return boot;
}

// The level scene at a level that draws from every segment template, the
// built-in player at the wheel. With a best score of 0 every score tick beats
// the record and stores it (a durable write ten times a second); a best score
// out of reach leaves the frames without them.
struct PlayingLevel : QuietLog, bench::PlayedGame<app::GameAutopilot> {
  explicit PlayingLevel(int bestScore = 0) : PlayedGame("skivo-bench-level-", levelScene()) {
    eng::Settings::get().setInt("CurrentLevel", 25);
    eng::Settings::get().setInt("highScore", bestScore);
    world().loadScene("Level");
    step(60 * 5);  // the player starts the level and settles in
  }
};

void BM_LevelFrameHeadless(benchmark::State& state) {
  PlayingLevel game;
  bench::reportFrameTimes(state, [&] { game.step(1); });
}
BENCHMARK(BM_LevelFrameHeadless)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_LevelAutopilotFramesPerCpuSecond(benchmark::State& state) {
  PlayingLevel game(static_cast<int>(state.range(0)));
  bench::reportFramesPerCpuSecond(state, game);
}
BENCHMARK(BM_LevelAutopilotFramesPerCpuSecond)
    ->ArgName("best")
    ->Arg(0)
    ->Arg(1000000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
