// Frames of the more-games panel against replies a hostile service could send
// within the client's 1 MiB bound: many entries, and entries whose name and
// description are ~100 KB each. The list comes from the kept reply (the day
// counts as fetched), offline, so no network is involved. Figures: CPU time of
// a frame of the listed panel, headless and drawn at 720 x 1280 by the software
// renderer, while it scrolls; and the longest frame from opening the panel
// until its list is built. The panel's frame should cost about the same
// whatever the count, and no frame should take 100 ms.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "bench/played_game.h"
#include "engine/core/date.h"
#include "engine/platform/settings.h"
#include "engine/render/render_system.h"
#include "engine/sdl/software_target.h"
#include "engine/ui/scroll_view.h"
#include "game/core/keys.h"
#include "game/endless/ui_manager.h"
#include "game/promo/more_games.h"

namespace {

// A reply of `count` games whose names and descriptions are `textBytes` long.
std::string replyOf(int count, size_t textBytes) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    std::string n = "Game " + std::to_string(i), d = "A fine game to play on the bus. ";
    while (n.size() < textBytes) n += " and more";
    while (d.size() < textBytes) d += "More words for the box. ";
    list.push_back(
        {{"nm", n}, {"ds", d}, {"ic", std::to_string(i) + ".png"}, {"id", "com.tevra.g" + std::to_string(i)}});
  }
  return nlohmann::json{{"url", "http://127.0.0.1:9/"}, {"list", list}}.dump();
}

// The home screen with the panel open on a kept reply.
class OpenPanel {
 public:
  OpenPanel(int count, size_t textBytes) {
    step(60 * 8);  // past the splash
    eng::Settings::get().setString(game::keys::JsonDataString, replyOf(count, textBytes));
    eng::Settings::get().setString(game::keys::OpenDate, eng::date::today());
    double t0 = bench::cpuSeconds();
    game::UIManager::inst->MoreGameScreenOn();
    openingCpu_ = bench::cpuSeconds() - t0;
    // Until every entry is built (a long list takes a batch a frame), and a second more.
    for (int i = 0, after = 60; i < 60 * 60 && after > 0; ++i) {
      t0 = bench::cpuSeconds();
      step(1);
      longestOpeningFrame_ = std::max(longestOpeningFrame_, bench::cpuSeconds() - t0);
      if (entries() >= static_cast<size_t>(count)) --after;
    }
  }
  size_t entries() {
    auto* panel = game::MoreGames::inst.get();
    auto* content = panel ? panel->content.get() : nullptr;
    return content ? content->childCount() : 0;
  }

  eng::World& world() { return game_.world(); }
  void step(int frames) { game_.step(frames); }
  // Scrolls a little further down each frame, back to the top at the end.
  void scrollOn() {
    auto* panel = game::MoreGames::inst.get();
    auto* window = panel ? panel->object().child(1) : nullptr;
    auto* scroll = window ? window->get<eng::ui::ScrollRect>() : nullptr;
    if (!scroll) return;
    float next = scroll->position + 37;
    scroll->scrollTo(next > scroll->maxPosition() ? 0 : next);
  }
  // The longest frame (CPU ms) from opening the panel until its list was built.
  double longestOpeningMs() const { return std::max(openingCpu_, longestOpeningFrame_) * 1e3; }

 private:
  // Offline, so that a failed icon is not fetched again.
  bench::PlayedGame<bench::NoPilot> game_{"skivo-bench-promo-", {}, bench::Network::Offline};
  double openingCpu_ = 0, longestOpeningFrame_ = 0;
};

void BM_ListedPanelFrameHeadless(benchmark::State& state) {
  OpenPanel panel(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
  state.counters["longest_opening_ms"] = panel.longestOpeningMs();
  state.counters["entries_built"] = static_cast<double>(panel.entries());
  bench::reportFrameTimes(state, [&] {
    panel.scrollOn();
    panel.step(1);
  });
}

void BM_ListedPanelFrameSoftwareRenderer(benchmark::State& state) {
  OpenPanel panel(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
  eng::sdl::SoftwareTarget target(720, 1280);
  auto& render = panel.world().system<eng::RenderSystem>();
  render.draw(target);  // the first drawing of each label is not what this measures
  bench::reportFrameTimes(state, [&] {
    panel.scrollOn();
    panel.step(1);
    render.draw(target);
  });
}

// Entries with short texts; 30,000 is about as many as a 1 MiB reply holds.
// Then one entry and a few entries with ~100 KB of name and description each.
void shapes(benchmark::internal::Benchmark* b) {
  for (int count : {10, 100, 1000, 3000, 30000}) b->Args({count, 8});
  for (int count : {1, 5}) b->Args({count, 100000});
  b->ArgNames({"entries", "text_bytes"});
}

BENCHMARK(BM_ListedPanelFrameHeadless)->Apply(shapes)->Iterations(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListedPanelFrameSoftwareRenderer)->Apply(shapes)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
