// One integer write to settings.db on a real file: a committed, durable
// transaction, as when a coin is picked up. Goal: median at most 100 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/settings_store.h"

namespace {

struct ScratchDir {
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skivo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

void BM_SettingsWriteInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = eng::SqliteSettingsStore::open(dir.path);
  if (!store) {
    state.SkipWithError("cannot open a settings store in the temp dir");
    return;
  }
  // A store with the game's keys already in it, as after some play.
  for (const char* key : {"highScore", "Music", "Vibrate", "LastMusic", "MasterSelectItem", "CurrentLevel"})
    store->setInt(key, 1);
  store->setString("JsonDataString", std::string(4000, 'j'));
  int coin = 0;
  for (auto _ : state) {
    if (!store->setInt("Coin", ++coin)) state.SkipWithError("write failed");
  }
  state.counters["final"] = store->getInt("Coin", 0);
}
BENCHMARK(BM_SettingsWriteInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_SettingsReadInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = eng::SqliteSettingsStore::open(dir.path);
  if (!store) {
    state.SkipWithError("cannot open a settings store in the temp dir");
    return;
  }
  store->setInt("Coin", 5);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("Coin", 0));
}
BENCHMARK(BM_SettingsReadInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
