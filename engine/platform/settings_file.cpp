#include "engine/platform/settings_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/settings_salvage.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// IF NOT EXISTS: another copy starting at the same moment may have made it first.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);";
// Checkpoint the log every kCheckpointPages pages and cut it back to 512 KB
// after, so that a store of a few kilobytes never drags a log of megabytes
// beside it.
constexpr int kLogLimitBytes = 512 * 1024;

// Why an attempt to open the file failed. A damaged file is moved aside and
// replaced; an unavailable one is left alone (it may be fine and merely locked,
// or the directory may be read-only).
enum class Failure { None, Damaged, Unavailable };

// How a file is opened: for writing; for reading; or for reading a file on a
// read-only disk, where SQLite cannot make the shared-memory file its log needs.
enum class Mode { ReadWrite, ReadOnly, Immutable };

struct Attempt {
  SqliteDb db;
  Failure failure = Failure::None;
  std::string reason;
  bool busy = false;  // another connection held the file
  int rc = SQLITE_OK;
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

using Rows = std::vector<std::vector<std::string>>;

// Runs a statement to completion, collecting the columns of each row.
int query(sqlite3* db, const char* sql, Rows* rows = nullptr) {
  int rc = SQLITE_OK;
  SqliteStatement st = prepareStatement(db, sql, &rc);
  if (!st) return rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    if (!rows) continue;
    std::vector<std::string> row;
    row.reserve(static_cast<size_t>(sqlite3_column_count(st.get())));
    for (int c = 0; c < sqlite3_column_count(st.get()); ++c) row.push_back(columnText(st.get(), c));
    rows->push_back(std::move(row));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The prefs table must have exactly our three columns, key being the primary key.
bool prefsTableMatches(sqlite3* db, int* rc) {
  Rows cols;  // cid, name, type, notnull, dflt_value, pk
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
  a.db.reset();
  a.failure = f;
  a.reason = std::move(reason);
  return a;
}

Attempt failRc(Attempt a, int rc, const std::string& step) {
  std::string msg = step + ": " + (a.db ? sqlite3_errmsg(a.db.get()) : sqlite3_errstr(rc));
  a.busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
  a.rc = rc;
  return fail(std::move(a), classify(rc), msg);
}

// Some steps (turning the log on, above all) fail at once instead of waiting
// when another copy is creating the same file: those are tried again.
Attempt attemptOpen(const fs::path& file, Mode mode);
Attempt attemptOpenPatiently(const fs::path& file, Mode mode) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenWaitMs);
  for (int n = 0;; ++n) {
    Attempt a = attemptOpen(file, mode);
    if (!a.busy || std::chrono::steady_clock::now() >= deadline) return a;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5 + 5 * n, 50)));
  }
}

// What lies at a path, looked at without following it into a pipe or device:
// opened without blocking, so a named pipe or a device never holds up the launch.
enum class Kind { Absent, Empty, Regular, Folder, Other };

struct Look {
  Kind kind = Kind::Absent;
  std::string head;  // the first bytes of a regular file
};

Look look(const fs::path& file, size_t headBytes) {
  Look l;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return l;  // absent, or for SQLite to report
  if (S_ISDIR(st.st_mode)) return {Kind::Folder, {}};
  if (!S_ISREG(st.st_mode)) return {Kind::Other, {}};
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {Kind::Regular, {}};               // unreadable is not damage: SQLite reports it
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped for something else since
    ::close(fd);
    return {S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other, {}};
  }
  l.kind = st.st_size == 0 ? Kind::Empty : Kind::Regular;
  l.head.resize(headBytes);
  const ssize_t n = ::pread(fd, l.head.data(), headBytes, 0);
  l.head.resize(n > 0 ? size_t(n) : 0);
  ::close(fd);
  return l;
}

// Why the file (or one of its companions) cannot be a store before SQLite even
// opens it: a folder, a pipe or a device; or, for the file itself, a file
// without an SQLite header. Checked first because on a file without the header
// SQLite would delete or replay whatever journal lies beside it (that belongs
// with the damaged file), and SQLite's own open of a pipe blocks.
std::optional<std::string> refusedBeforeOpening(const fs::path& file) {
  static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  const Look main = look(file, sizeof kHeader);
  if (main.kind == Kind::Folder) return "it is a folder";
  if (main.kind == Kind::Other) return "it is not a regular file";
  if (main.kind == Kind::Regular && !main.head.empty() &&
      (main.head.size() < sizeof kHeader || !std::equal(kHeader, kHeader + sizeof kHeader, main.head.begin())))
    return "not an SQLite file";
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    const Kind k = look(fs::path(file.string() + companion), 0).kind;
    if (k == Kind::Folder || k == Kind::Other) return std::string("its ") + companion + " file is not a regular file";
  }
  return std::nullopt;
}

// file: URI of a path, every byte outside the unreserved set percent-encoded,
// so that no character of a folder name can add a URI option.
std::string immutableUri(const fs::path& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += char(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

Attempt attemptOpen(const fs::path& file, Mode mode) {
  Attempt a;
  if (auto refused = refusedBeforeOpening(file)) return fail(std::move(a), Failure::Damaged, *refused);
  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  switch (mode) {
    case Mode::ReadWrite:
      rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      break;
    case Mode::ReadOnly:
      rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
      break;
    case Mode::Immutable:
      rc = sqlite3_open_v2(immutableUri(file).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      break;
  }
  a.db.reset(raw);
  if (rc != SQLITE_OK) return failRc(std::move(a), rc, "open");
  sqlite3* db = a.db.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenWaitMs);

  // Reading the table list is the first real read of the file: garbage fails here.
  Rows tables;
  rc = query(db,
             "SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
             &tables);
  if (rc != SQLITE_OK) {
    // A header or schema this SQLite refuses ("unsupported file format") is as
    // unreadable as a corrupt page.
    Attempt f = failRc(std::move(a), rc, "read schema");
    if ((rc & 0xff) == SQLITE_ERROR) f.failure = Failure::Damaged;
    return f;
  }
  bool hasPrefs = std::any_of(tables.begin(), tables.end(), [](auto& r) { return !r.empty() && r[0] == "prefs"; });
  if (hasPrefs) {
    if (!prefsTableMatches(db, &rc)) {
      if (rc != SQLITE_OK) return failRc(std::move(a), rc, "read prefs columns");
      return fail(std::move(a), Failure::Damaged, "prefs table has other columns");
    }
  } else if (!tables.empty()) {
    return fail(std::move(a), Failure::Damaged, "a database of another kind (no prefs table)");
  }

  // The whole check, not the quick one: a damaged index passes the quick one,
  // and through it the game would read a default beside the stored row and
  // write a second one. The file is small.
  Rows check;
  rc = query(db, "PRAGMA integrity_check(1)", &check);
  if (rc != SQLITE_OK) return failRc(std::move(a), rc, "check");
  if (check.empty() || check[0].empty() || check[0][0] != "ok")
    return fail(std::move(a), Failure::Damaged, "integrity check: " + (check.empty() ? "" : check[0][0]));

  if (mode != Mode::ReadWrite || sqlite3_db_readonly(db, "main") == 1) {
    if (!hasPrefs) return fail(std::move(a), Failure::Unavailable, "no settings in a file that cannot be written");
    return a;
  }

  Rows journal;
  rc = query(db, "PRAGMA journal_mode=WAL", &journal);
  if (rc != SQLITE_OK) return failRc(std::move(a), rc, "journal mode");
  if (journal.empty() || journal[0].empty() || lower(journal[0][0]) != "wal")
    log::warn("settings: ", file.string(), " cannot use a write-ahead log here; using the ",
              journal.empty() ? "default" : journal[0][0], " journal");
  for (const std::string& pragma :
       {std::string("PRAGMA synchronous=NORMAL"), "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages),
        "PRAGMA journal_size_limit=" + std::to_string(kLogLimitBytes)}) {
    rc = query(db, pragma.c_str());
    if (rc != SQLITE_OK) return failRc(std::move(a), rc, pragma);
  }

  if (!hasPrefs) {
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failRc(std::move(a), rc, "create prefs");
    if (!prefsTableMatches(db, &rc)) {
      if (rc != SQLITE_OK) return failRc(std::move(a), rc, "read prefs columns");
      return fail(std::move(a), Failure::Damaged, "prefs table has other columns");
    }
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

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

bool writable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

// What keeps a writable file from opening, in words for the player.
std::string describeWriteFailure(const fs::path& file, int rc, const std::string& detail) {
  struct statvfs disk {};
  if ((rc & 0xff) == SQLITE_FULL || (::statvfs(file.parent_path().c_str(), &disk) == 0 && disk.f_bavail == 0))
    return "the disk is full";
  if ((rc & 0xff) == SQLITE_IOERR) return "the disk reports an error (" + detail + ")";
  return detail;
}

}  // namespace

std::optional<fs::path> moveSettingsFileAside(const fs::path& file) {
  fs::path target = withSuffix(file, ".damaged-" + timestamp());
  std::error_code ec;
  for (int n = 1; present(target) || present(withSuffix(target, "-wal")); ++n)
    target = withSuffix(file, ".damaged-" + timestamp() + "-" + std::to_string(n));
  fs::rename(file, target, ec);
  if (ec) {
    log::error("settings: cannot move ", file.string(), " aside: ", ec.message());
    return std::nullopt;
  }
  // A stale log beside a fresh file would be replayed into it, or deleted by SQLite.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    fs::path from = withSuffix(file, companion);
    if (!present(from)) continue;
    fs::rename(from, withSuffix(target, companion), ec);
    if (ec) {
      log::error("settings: cannot move ", from.string(), " aside: ", ec.message());
      return std::nullopt;
    }
  }
  return target;
}

std::optional<SettingsFile> openSettingsFile(const fs::path& file, std::string* why) {
  Attempt a = attemptOpenPatiently(file, Mode::ReadWrite);
  if (a.failure == Failure::Damaged) {
    auto moved = moveSettingsFileAside(file);
    if (!moved) {
      *why = "it could not be read (" + a.reason + ") nor moved aside";
      return std::nullopt;
    }
    const std::string damage = a.reason;
    const std::vector<SettingsRow> rows = salvageSettingsRows(*moved);
    a = attemptOpenPatiently(file, Mode::ReadWrite);
    std::string carried = "; nothing in it could be read";
    if (!rows.empty() && a.failure == Failure::None) {
      std::string error;
      const int n = carrySettingsRows(a.db.get(), rows, &error);
      carried = n ? " with the " + std::to_string(n) + " values it still gave"
                  : "; the values it still gave could not be written (" + error + ")";
    }
    log::warn("settings: ", file.string(), " could not be read (", damage, "); moved it to ", moved->string(),
              " and started a fresh one", carried);
  }
  if (a.failure == Failure::None) {
    SettingsFile f{std::move(a.db), true, {}};
    if (sqlite3_db_readonly(f.db.get(), "main") == 1) {
      f.writable = false;
      f.readOnlyReason = "settings.db is read-only";
    } else {
      sqlite3_busy_timeout(f.db.get(), 0);  // the store sets the wait it plays with
    }
    return f;
  }

  // Progress on a disk that is full or failing, or in a folder or file that
  // cannot be written, is still shown.
  const bool folderReadOnly = !writable(file.parent_path());
  const bool fileReadOnly = present(file) && !writable(file);
  const std::string reason = folderReadOnly ? "the data folder is read-only"
                             : fileReadOnly ? "settings.db is read-only"
                                            : describeWriteFailure(file, a.rc, a.reason);
  if (present(file)) {
    for (Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
      Attempt r = attemptOpenPatiently(file, mode);
      if (r.failure == Failure::None) return SettingsFile{std::move(r.db), false, reason};
    }
  }
  *why = folderReadOnly ? reason + " (" + a.reason + ")" : reason;
  return std::nullopt;
}

}  // namespace eng
