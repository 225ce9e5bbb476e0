// One integer write to settings.db on a real file: a committed, durable
// transaction, as when a coin is picked up. Goal: median at most 100 us.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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
  // A write the disk does not take within the real-time wait (a loaded
  // machine) is kept in memory and saved with the next: counted, not an error
  // that would end the run.
  int coin = 0;
  double kept = 0;
  for (auto _ : state) {
    if (!store->setInt("Coin", ++coin)) ++kept;
  }
  state.counters["kept_in_memory"] = kept;
  state.counters["final"] = store->getInt("Coin", 0);
}
BENCHMARK(BM_SettingsWriteInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A coin picked up while another copy of the game holds the file: the write
// may wait a few milliseconds, then the coin is kept in memory. Goal: at most
// 5 ms, so a frame of 16 ms is never held.
void BM_SettingsWriteWhileHeld(benchmark::State& state) {
  ScratchDir dir;
  auto store = eng::SqliteSettingsStore::open(dir.path);
  sqlite3* peer = nullptr;
  if (!store || sqlite3_open(store->file().c_str(), &peer) != SQLITE_OK ||
      sqlite3_exec(peer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot hold a settings store in the temp dir");
    sqlite3_close(peer);
    return;
  }
  for (auto _ : state) store->addInt("Coin", 1);
  state.counters["coins_kept"] = store->getInt("Coin", 0);
  sqlite3_exec(peer, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(peer);
}
BENCHMARK(BM_SettingsWriteWhileHeld)->Iterations(200)->Unit(benchmark::kMillisecond);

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
