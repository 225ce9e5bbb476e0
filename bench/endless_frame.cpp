// Whole-game figures for the endless run: CPU time per frame of a running road,
// headless and drawn with the software renderer at 720 x 1280, and how many
// frames the autopilot plays per CPU second.
#include "app/endless_autopilot.h"
#include "bench/played_game.h"
#include "engine/render/render_system.h"
#include "engine/sdl/software_target.h"

namespace {

// A run the autopilot is driving.
struct RunningGame : bench::PlayedGame<app::EndlessAutopilot> {
  RunningGame() : PlayedGame("skivo-bench-") {
    // Past the splash, then let the autopilot start a run and settle into it.
    step(60 * 30);
  }
};

void BM_EndlessFrameHeadless(benchmark::State& state) {
  RunningGame game;
  bench::reportFrameTimes(state, [&] { game.step(1); });
}
BENCHMARK(BM_EndlessFrameHeadless)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_EndlessFrameSoftwareRenderer(benchmark::State& state) {
  RunningGame game;
  eng::sdl::SoftwareTarget target(720, 1280);
  auto& render = game.world().system<eng::RenderSystem>();
  bench::reportFrameTimes(state, [&] {
    game.step(1);
    render.draw(target);
  });
}
BENCHMARK(BM_EndlessFrameSoftwareRenderer)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_AutopilotFramesPerCpuSecond(benchmark::State& state) {
  RunningGame game;
  bench::reportFramesPerCpuSecond(state, game);
}
BENCHMARK(BM_AutopilotFramesPerCpuSecond)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
