/*
 * Recovers prefs rows from a database that cannot go on in use and stores them in another. A
 * salvage works on a scratch copy: it reads the copy as it stands and, when that yields no row,
 * mends the copy's header and reads once more. Reading and carrying take an open connection, so
 * they also serve a store whose file is still open. Rows own their values and so outlive the
 * connection they came from, which is closed before they are carried over.
 */
#include "engine/platform/settings_salvage.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/platform/sqlite_handle.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// A damaged file bigger than any store the game writes is not worth a copy.
constexpr std::uintmax_t kLargestSalvage = 256u << 20;

// Follows links; a folder or pipe moved aside is turned away here, before a copy could block on
// it.
bool isRegular(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder of its own under the system's temporary folder, removed with what it holds.
class Scratch {
 public:
  // mkdtemp fills in the X's in place, so pattern ends up as the real name. On failure path_ stays
  // empty, which the caller must check.
  Scratch() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "skivo-salvage-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Copies file and the log or journal beside it; false when the file itself cannot be copied.
bool copyWithCompanions(const fs::path& file, const fs::path& to) {
  std::error_code ec;
  if (!isRegular(file) || fs::file_size(file, ec) > kLargestSalvage || ec) return false;
  if (!fs::copy_file(file, to, ec)) return false;
  // The -shm file is left out because SQLite rebuilds it from the log.
  for (const char* companion : {"-wal", "-journal"}) {
    const fs::path from(file.string() + companion);
    if (isRegular(from) && fs::file_size(from, ec) <= kLargestSalvage && !ec)
      fs::copy_file(from, fs::path(to.string() + companion), ec);  // without it, what the file holds
  }
  return true;
}

// Sets the header fields SQLite checks before it reads a page back to values
// it takes (the ones the game's own files hold), leaving sound ones alone.
void mendHeader(const fs::path& file) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  unsigned char h[100] = {};
  if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return;
  const unsigned pageSize = h[16] << 8 | h[17];
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 4097 & 4096 is
  // not. The value 1 stands for 65536, which two bytes cannot hold.
  if (pageSize != 1 && (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)) {
    h[16] = 0x10;  // 4096
    h[17] = 0;
  }
  const unsigned usable = (pageSize == 1 ? 65536u : (h[16] << 8 | h[17]));
  // A 2 must stay, as it tells SQLite to read the copied log.
  for (int i : {18, 19})
    if (h[i] != 1 && h[i] != 2) h[i] = 1;
  // SQLite needs 480 usable bytes a page, so 512-byte pages may reserve at most 32.
  if (h[20] > usable - 480) h[20] = 0;
  h[21] = 64;
  h[22] = 32;
  h[23] = 32;
  if (h[44] || h[45] || h[46] || h[47] > 4) {
    h[44] = h[45] = h[46] = 0;
    h[47] = 4;
  }
  if (h[56] || h[57] || h[58] || h[59] < 1 || h[59] > 3) {
    h[56] = h[57] = h[58] = 0;
    h[59] = 1;
  }
  f.seekp(0);
  f.write(reinterpret_cast<const char*>(h), sizeof h);
}

std::vector<SettingsRow> readCopy(const fs::path& copy) {
  sqlite3* raw = nullptr;
  // The result can be ignored: a failed open usually still returns a handle, which must be closed,
  // and preparing on it then gives no rows.
  sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  SqliteDb db(raw);
  if (!db) return {};
  return readSettingsRows(db.get());
}

}  // namespace

void SqliteValueFree::operator()(sqlite3_value* v) const { sqlite3_value_free(v); }

std::vector<SettingsRow> readSettingsRows(sqlite3* db) {
  std::vector<SettingsRow> rows;
  int rc = SQLITE_OK;
  // NOT INDEXED: the table itself, not an index that may be what is damaged.
  SqliteStatement st = prepareStatement(db, "SELECT key, int_value, text_value FROM prefs NOT INDEXED ORDER BY rowid",
                                        &rc);
  if (!st) return rows;
  std::set<std::string, std::less<>> seen;
  while (sqlite3_step(st.get()) == SQLITE_ROW) {
    if (sqlite3_column_type(st.get(), 0) != SQLITE_TEXT) continue;  // no key a read can ask for
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    std::string key(p, size_t(sqlite3_column_bytes(st.get(), 0)));
    if (!seen.insert(key).second) continue;
    // Column values last only until the next step, hence the duplicates.
    rows.push_back({std::move(key), SqliteValue(sqlite3_value_dup(sqlite3_column_value(st.get(), 1))),
                    SqliteValue(sqlite3_value_dup(sqlite3_column_value(st.get(), 2)))});
  }
  return rows;
}

std::vector<SettingsRow> salvageSettingsRows(const fs::path& file) {
  Scratch scratch;
  if (scratch.path().empty()) return {};
  const fs::path copy = scratch.path() / "settings.db";
  if (!copyWithCompanions(file, copy)) return {};
  std::vector<SettingsRow> rows = readCopy(copy);
  if (!rows.empty()) return rows;
  mendHeader(copy);
  return readCopy(copy);
}

int carrySettingsRows(sqlite3* db, const std::vector<SettingsRow>& rows, std::string* error) {
  if (rows.empty()) return 0;
  // Reads the message first, since a rollback would replace it. Autocommit is off only inside a
  // transaction, so a failed BEGIN rolls nothing back.
  auto failed = [&](const char* step) {
    *error = std::string(step) + ": " + sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return 0;
  };
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("begin");
  int rc = SQLITE_OK;
  SqliteStatement put = prepareStatement(db,
                                         "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3) "
                                         "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, "
                                         "text_value = excluded.text_value",
                                         &rc);
  if (!put) return failed("prepare");
  for (const SettingsRow& row : rows) {
    StatementUse use(put);
    sqlite3_bind_text64(put.get(), 1, row.key.data(), row.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    for (int col : {2, 3}) {
      // A null pointer, as a failed duplication leaves, is stored as NULL.
      sqlite3_value* v = (col == 2 ? row.intValue : row.textValue).get();
      v ? sqlite3_bind_value(put.get(), col, v) : sqlite3_bind_null(put.get(), col);
    }
    if (sqlite3_step(put.get()) != SQLITE_DONE) return failed("write");
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
  return int(rows.size());
}

}  // namespace eng
