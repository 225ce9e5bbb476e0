// A settings.db changed at the byte level, opened by the game's own code: the
// launch always ends with a store that takes a write and reads it back, and
// when SQLite can read every row of the changed file, the store holds them all.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A write here waits for its commit as long as it takes (the game waits a few
// milliseconds and keeps a slow one in memory).
constexpr std::chrono::milliseconds kPatientWrites{60000};

constexpr const char* kSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

struct Fixture {
  Fixture() {
    eng::log::setSink([](eng::log::Level, const std::string&) {});
    // In memory where the system has a folder for it: a store's closing sync costs nothing there.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "skivo-fuzz-file-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    dir = pattern;
  }
  ~Fixture() { fs::remove_all(dir); }
  void clear() const {
    for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  }
  fs::path dir;
};

// The integer rows of bytes as SQLite reads them when the whole file is sound
// and holds the game's table; nullopt-like empty flag when it is not.
struct Expected {
  bool sound = false;
  std::vector<std::pair<std::string, std::int64_t>> ints;
  std::vector<std::pair<std::string, std::string>> texts;
};

Expected expectedRows(const uint8_t* data, size_t size) {
  Expected e;
  if (size < 100) return e;
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) abort();
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(size));
  memcpy(copy, data, size);
  if (copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;  // read without a log file, as the file has none
  bool ok = sqlite3_deserialize(db, "main", copy, size, size,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
  auto each = [&](const char* sql, auto&& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  };
  std::string check, schema;
  int tables = 0;
  ok = ok && each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
         if (auto* t = sqlite3_column_text(st, 0)) check += reinterpret_cast<const char*>(t);
       });
  ok = ok && check == "ok" && each("SELECT sql FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* st) {
         ++tables;
         if (auto* t = sqlite3_column_text(st, 0)) schema = reinterpret_cast<const char*>(t);
       });
  ok = ok && tables == 1 && schema == kSchema &&
       each("SELECT key, int_value, text_value FROM prefs", [&](sqlite3_stmt* st) {
         if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return;
         std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         size_t(sqlite3_column_bytes(st, 0)));
         const int a = sqlite3_column_type(st, 1), b = sqlite3_column_type(st, 2);
         if (a == SQLITE_INTEGER && b == SQLITE_NULL) e.ints.emplace_back(key, sqlite3_column_int64(st, 1));
         if (a == SQLITE_NULL && b == SQLITE_TEXT)
           e.texts.emplace_back(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                                 size_t(sqlite3_column_bytes(st, 2))));
       });
  e.sound = ok;
  sqlite3_close(db);
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  f.clear();
  std::ofstream(f.dir / "settings.db", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const Expected expected = expectedRows(data, size);

  auto store = eng::SqliteSettingsStore::open(f.dir, nullptr, kPatientWrites);
  if (!store || !store->writable()) __builtin_trap();  // the launch must end with a store it can save to
  if (expected.sound) {
    for (auto& [key, value] : expected.ints)
      if (store->getInt(key, 12345) != int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX))) __builtin_trap();
    for (auto& [key, value] : expected.texts)
      if (store->getString(key, "\x01") != value) __builtin_trap();
  }
  if (!store->setInt("skivo.fuzz", 7) || store->getInt("skivo.fuzz") != 7) __builtin_trap();
  store.reset();
  store = eng::SqliteSettingsStore::open(f.dir, nullptr, kPatientWrites);
  if (!store || store->getInt("skivo.fuzz") != 7) __builtin_trap();  // and it is still there next launch
  return 0;
}
