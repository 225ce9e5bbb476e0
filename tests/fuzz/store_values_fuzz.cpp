// Rows of any type, size and bytes written into settings.db by someone else,
// read back through the store: every read yields a value of the asked type
// (or the default), never a crash; the store's own writes then replace them.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"

namespace {

struct Fixture {
  Fixture() {
    eng::log::setSink([](eng::log::Level, const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "skivo-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    dir = pattern;
    store = eng::SqliteSettingsStore::open(dir, nullptr,
                                           std::chrono::milliseconds(60000));  // a write waits as long as it takes
    if (!store || sqlite3_open((dir / "settings.db").c_str(), &peer) != SQLITE_OK) abort();
    sqlite3_prepare_v2(peer, "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)", -1, &insert,
                       nullptr);
  }
  ~Fixture() {
    sqlite3_finalize(insert);
    sqlite3_close(peer);
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<eng::SqliteSettingsStore> store;
  sqlite3* peer = nullptr;
  sqlite3_stmt* insert = nullptr;
};

// Binds bytes as the column type the first byte picks.
void bindAs(sqlite3_stmt* st, int col, uint8_t kind, const std::string& bytes) {
  switch (kind % 5) {
    case 0:
      sqlite3_bind_null(st, col);
      break;
    case 1: {
      int64_t v = 0;
      for (size_t i = 0; i < bytes.size() && i < 8; ++i) v = (v << 8) | uint8_t(bytes[i]);
      sqlite3_bind_int64(st, col, v);
      break;
    }
    case 2: {
      double d = 0;
      if (bytes.size() >= sizeof d) memcpy(&d, bytes.data(), sizeof d);
      sqlite3_bind_double(st, col, d);
      break;
    }
    case 3:
      sqlite3_bind_text(st, col, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_blob(st, col, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  if (size < 3) return 0;
  const uint8_t intKind = data[0], textKind = data[1];
  const size_t keyLength = data[2] % 24;
  const std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::string key = rest.substr(0, keyLength), value = rest.substr(std::min(keyLength, rest.size()));
  sqlite3_reset(f.insert);
  sqlite3_bind_text(f.insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  bindAs(f.insert, 2, intKind, value);
  bindAs(f.insert, 3, textKind, value);
  sqlite3_step(f.insert);

  auto& s = *f.store;
  (void)s.getInt(key, -1);
  (void)s.getString(key, "d");
  (void)s.hasKey(key);
  if (s.getInt(key, 7) != 7 && s.getString(key, "d") != "d") __builtin_trap();  // one value per row, at most
  s.addInt(key, int8_t(data[0]));
  s.raiseInt(key, int8_t(data[1]));
  const int after = s.getInt(key, 12345);
  if (!s.addInt(key, 0) || s.getInt(key, 12345) != after) __builtin_trap();  // our own row now reads back
  s.deleteKey(key);
  return 0;
}
