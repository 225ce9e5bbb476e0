#include "engine/platform/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);";
constexpr int kBusyTimeoutMs = 2000;

// Why an attempt to open the file failed. A damaged file is moved aside and
// replaced; an unavailable one is left alone (it may be fine and merely locked,
// or the directory may be read-only) and the caller keeps settings in memory.
enum class Failure { None, Damaged, Unavailable };

struct Attempt {
  sqlite3* db = nullptr;
  Failure failure = Failure::None;
  std::string reason;
};

Failure classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Failure::Damaged;
    default:
      return Failure::Unavailable;
  }
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string columnText(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, size_t(sqlite3_column_bytes(st, col))) : std::string();
}

// Runs a statement to completion, collecting the first column of each row.
int query(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>* rows = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (!rows) continue;
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) row.push_back(columnText(st, c));
    rows->push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The prefs table must have exactly our three columns, key being the primary key.
bool prefsTableMatches(sqlite3* db, int* rc) {
  std::vector<std::vector<std::string>> cols;  // cid, name, type, notnull, dflt_value, pk
  *rc = query(db, "PRAGMA table_info(prefs)", &cols);
  if (*rc != SQLITE_OK || cols.size() != 3) return false;
  const char* names[] = {"key", "int_value", "text_value"};
  const char* types[] = {"text", "integer", "text"};
  for (size_t i = 0; i < 3; ++i) {
    if (cols[i].size() < 6 || lower(cols[i][1]) != names[i] || lower(cols[i][2]) != types[i]) return false;
  }
  return cols[0][5] == "1" && cols[1][5] == "0" && cols[2][5] == "0";
}

Attempt fail(Attempt a, Failure f, std::string reason) {
  if (a.db) sqlite3_close(a.db);
  a.db = nullptr;
  a.failure = f;
  a.reason = std::move(reason);
  return a;
}

Attempt failRc(Attempt a, int rc, const std::string& step) {
  std::string msg = step + ": " + (a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc));
  return fail(std::move(a), classify(rc), msg);
}

// An SQLite file starts with this header. Checked before SQLite opens the file:
// on a file without it SQLite would delete or replay whatever journal lies beside
// it, and that belongs with the damaged file.
bool lacksSqliteHeader(const fs::path& file) {
  static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return false;  // new, or for SQLite to judge
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return false;  // unreadable is not damage: SQLite reports it
  char head[sizeof kHeader] = {};
  in.read(head, sizeof head);
  return in.gcount() < std::streamsize(sizeof head) || !std::equal(head, head + sizeof head, kHeader);
}

Attempt attemptOpen(const fs::path& file) {
  Attempt a;
  if (lacksSqliteHeader(file)) return fail(std::move(a), Failure::Damaged, "not an SQLite file");
  int rc = sqlite3_open_v2(file.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failRc(std::move(a), rc, "open");
  sqlite3_extended_result_codes(a.db, 1);
  sqlite3_busy_timeout(a.db, kBusyTimeoutMs);

  // Reading the table list is the first real read of the file: garbage fails here.
  std::vector<std::vector<std::string>> tables;
  rc = query(a.db, "SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
             &tables);
  if (rc != SQLITE_OK) return failRc(std::move(a), rc, "read schema");
  bool hasPrefs = std::any_of(tables.begin(), tables.end(), [](auto& r) { return !r.empty() && r[0] == "prefs"; });
  if (hasPrefs) {
    if (!prefsTableMatches(a.db, &rc)) {
      if (rc != SQLITE_OK) return failRc(std::move(a), rc, "read prefs columns");
      return fail(std::move(a), Failure::Damaged, "prefs table has other columns");
    }
  } else if (!tables.empty()) {
    return fail(std::move(a), Failure::Damaged, "a database of another kind (no prefs table)");
  }

  std::vector<std::vector<std::string>> check;
  rc = query(a.db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return failRc(std::move(a), rc, "check");
  if (check.empty() || check[0].empty() || check[0][0] != "ok")
    return fail(std::move(a), Failure::Damaged, "integrity check: " + (check.empty() ? "" : check[0][0]));

  std::vector<std::vector<std::string>> mode;
  rc = query(a.db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return failRc(std::move(a), rc, "journal mode");
  if (mode.empty() || mode[0].empty() || lower(mode[0][0]) != "wal")
    log::warn("settings: ", file.string(), " cannot use a write-ahead log here; using the ",
              mode.empty() ? "default" : mode[0][0], " journal");
  rc = query(a.db, "PRAGMA synchronous=NORMAL");
  if (rc != SQLITE_OK) return failRc(std::move(a), rc, "synchronous");

  if (!hasPrefs) {
    rc = sqlite3_exec(a.db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failRc(std::move(a), rc, "create prefs");
  }
  return a;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }

// Renames the database and its companion files out of the way; never deletes.
std::optional<fs::path> moveAside(const fs::path& file) {
  fs::path target = withSuffix(file, ".damaged-" + timestamp());
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::exists(withSuffix(target, "-wal"), ec); ++n)
    target = withSuffix(file, ".damaged-" + timestamp() + "-" + std::to_string(n));
  fs::rename(file, target, ec);
  if (ec) {
    log::error("settings: cannot move ", file.string(), " aside: ", ec.message());
    return std::nullopt;
  }
  // A stale log beside a fresh file would be replayed into it, or deleted by SQLite.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    fs::path from = withSuffix(file, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(target, companion), ec);
    if (ec) {
      log::error("settings: cannot move ", from.string(), " aside: ", ec.message());
      return std::nullopt;
    }
  }
  return target;
}

// Binds text without a copy; the statement is stepped and reset before the view dies.
int bindText(sqlite3_stmt* st, int index, std::string_view s) {
  return sqlite3_bind_text64(st, index, s.data() ? s.data() : "", s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Resets a kept statement when it goes out of scope.
struct StatementUse {
  sqlite3_stmt* st;
  ~StatementUse() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    log::error("settings: cannot create the data directory ", dataDir.string(), ": ", ec.message());
    return nullptr;
  }
  // Absolute, so that SQLite never reads a directory named "file:..." as a URI with options.
  fs::path file = fs::absolute(dataDir, ec) / kFileName;
  if (ec) {
    log::error("settings: cannot resolve the data directory ", dataDir.string(), ": ", ec.message());
    return nullptr;
  }
  Attempt a = attemptOpen(file);
  if (a.failure == Failure::Damaged) {
    auto moved = moveAside(file);
    if (!moved) return nullptr;
    log::warn("settings: ", file.string(), " could not be read (", a.reason, "); moved it to ", moved->string(),
              " and started a fresh one");
    a = attemptOpen(file);
  }
  if (a.failure != Failure::None) {
    log::error("settings: cannot open ", file.string(), " (", a.reason, ")");
    return nullptr;
  }
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(a.db, file));
  if (!store->prepareStatements()) {
    log::error("settings: cannot prepare statements on ", file.string(), ": ", sqlite3_errmsg(a.db));
    return nullptr;
  }
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  for (sqlite3_stmt* st : {select_, has_, putInt_, putText_, delete_}) sqlite3_finalize(st);
  sqlite3_close(db_);
}

bool SqliteSettingsStore::prepareStatements() {
  auto prep = [&](const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK;
  };
  return prep("SELECT int_value, text_value FROM prefs WHERE key = ?1", &select_) &&
         prep("SELECT 1 FROM prefs WHERE key = ?1", &has_) &&
         prep("INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
              "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
              &putInt_) &&
         prep("INSERT INTO prefs(key, int_value, text_value) VALUES(?1, NULL, ?2) "
              "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
              &putText_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &delete_);
}

// Leaves select_ on the key's row. SQLITE_INTEGER or SQLITE_TEXT: the one value
// the row holds; SQLITE_NULL: no row, a failed read, or a row of another shape.
// The caller holds the lock and a StatementUse of select_.
int SqliteSettingsStore::lookUp(std::string_view key) const {
  bindText(select_, 1, key);
  const int rc = sqlite3_step(select_);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) readFailed(key);
    return SQLITE_NULL;
  }
  const int intType = sqlite3_column_type(select_, 0), textType = sqlite3_column_type(select_, 1);
  if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) return SQLITE_INTEGER;
  if (intType == SQLITE_NULL && textType == SQLITE_TEXT) return SQLITE_TEXT;
  return SQLITE_NULL;
}

int SqliteSettingsStore::getInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  StatementUse use{select_};
  if (lookUp(key) != SQLITE_INTEGER) return defaultValue;
  return int(std::clamp<sqlite3_int64>(sqlite3_column_int64(select_, 0), INT_MIN, INT_MAX));
}

std::string SqliteSettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  StatementUse use{select_};
  if (lookUp(key) != SQLITE_TEXT) return std::string(defaultValue);
  return columnText(select_, 1);
}

bool SqliteSettingsStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  StatementUse use{has_};
  bindText(has_, 1, key);
  int rc = sqlite3_step(has_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) readFailed(key);
  return rc == SQLITE_ROW;
}

// Reads happen every frame in places: a file that stops answering is reported once, not 60 times a second.
void SqliteSettingsStore::readFailed(std::string_view key) const {
  if (readFailureLogged_) return;
  readFailureLogged_ = true;
  log::warn("settings: cannot read \"", key, "\" (defaults are used until reads work again): ", sqlite3_errmsg(db_));
}

bool SqliteSettingsStore::bindFailed(std::string_view key) {
  log::warn("settings: cannot store \"", key.substr(0, 80), "\": ", sqlite3_errmsg(db_));
  return false;
}

bool SqliteSettingsStore::runWrite(sqlite3_stmt* st, std::string_view key, const char* what) {
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return true;
  log::warn("settings: cannot ", what, " \"", key, "\": ", sqlite3_errmsg(db_));
  return false;
}

bool SqliteSettingsStore::setInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  StatementUse use{putInt_};
  if (bindText(putInt_, 1, key) != SQLITE_OK || sqlite3_bind_int(putInt_, 2, value) != SQLITE_OK)
    return bindFailed(key);
  return runWrite(putInt_, key, "store");
}

bool SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  StatementUse use{putText_};
  if (bindText(putText_, 1, key) != SQLITE_OK || bindText(putText_, 2, value) != SQLITE_OK) return bindFailed(key);
  return runWrite(putText_, key, "store");
}

bool SqliteSettingsStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  StatementUse use{delete_};
  if (bindText(delete_, 1, key) != SQLITE_OK) return bindFailed(key);
  return runWrite(delete_, key, "delete");
}

}  // namespace eng
