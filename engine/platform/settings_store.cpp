#include "engine/platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/settings_file.h"
#include "engine/platform/settings_salvage.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The integer clamps mirror saturating arithmetic in the game: a balance sticks
// at the ends of the 32-bit range instead of wrapping.
#define SKIVO_STORED_INT "(CASE WHEN text_value IS NULL AND typeof(int_value) = 'integer' THEN int_value END)"
constexpr const char* kAddSql =
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, max(-2147483648, min(2147483647, ?2)), NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = max(-2147483648, min(2147483647, coalesce(" SKIVO_STORED_INT
    ", 0) + ?2)), text_value = NULL";
constexpr const char* kRaiseSql =
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = CASE WHEN " SKIVO_STORED_INT
    " >= ?2 THEN int_value ELSE ?2 END, text_value = NULL";
#undef SKIVO_STORED_INT

// What a failed write means to the player; message is SQLite's own, read when
// the write failed (a rollback after it clears it).
std::string reasonFor(int rc, const std::string& message) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
      return "settings.db is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program keeps settings.db busy";
    case SQLITE_IOERR:
      return "the disk reports an error (" + message + ")";
    default:
      return message;
  }
}

bool isDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// The file a path leads to now, to tell whether it is still the one open.
std::optional<std::pair<dev_t, ino_t>> identityOf(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return std::pair{st.st_dev, st.st_ino};
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

std::string columnText(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, size_t(sqlite3_column_bytes(st, col))) : std::string();
}

// Binds text without a copy; the statement is stepped and reset before the view dies.
int bindText(sqlite3_stmt* st, int index, std::string_view s) {
  return sqlite3_bind_text64(st, index, s.data() ? s.data() : "", s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int step(const SqliteStatement& st) {
  StatementUse use(st);
  int rc = sqlite3_step(st.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const fs::path& dataDir, std::string* why) {
  std::string reason;
  auto failed = [&](const std::string& what) -> std::unique_ptr<SqliteSettingsStore> {
    log::error("settings: ", what);
    if (why) *why = reason;
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    reason = "the data folder cannot be made (" + ec.message() + ")";
    return failed("cannot create the data directory " + dataDir.string() + ": " + ec.message());
  }
  // Absolute, so that SQLite never reads a directory named "file:..." as a URI with options.
  fs::path file = fs::absolute(dataDir, ec) / kFileName;
  if (ec) {
    reason = "the data folder cannot be found (" + ec.message() + ")";
    return failed("cannot resolve the data directory " + dataDir.string() + ": " + ec.message());
  }
  auto opened = openSettingsFile(file, &reason);
  if (!opened) return failed("cannot open " + file.string() + " (" + reason + ")");
  std::unique_ptr<SqliteSettingsStore> store(
      new SqliteSettingsStore(std::move(opened->db), file, opened->writable, opened->readOnlyReason));
  if (!store->prepareStatements()) {
    reason = sqlite3_errmsg(store->db_.get());
    return failed("cannot prepare statements on " + file.string() + ": " + reason);
  }
  if (!store->writable_)
    log::warn("settings: ", file.string(), " can be read but not written (", store->readOnlyReason_,
              "); progress shows but cannot be saved");
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(SqliteDb db, fs::path file, bool writable, std::string readOnlyReason)
    : db_(std::move(db)), file_(std::move(file)), writable_(writable), readOnlyReason_(std::move(readOnlyReason)) {
  sqlite3_busy_timeout(db_.get(), kWriteWaitMs);
  if (!writable_) problem_ = readOnlyReason_;
  fileId_ = identityOf(file_);
}

SqliteSettingsStore::~SqliteSettingsStore() {
  std::lock_guard lock(mutex_);
  if (pending_.empty()) return;
  if (!writable_ && !reopenForWriting()) {
    log::error("settings: ", pending_.size(), " changed values could not be saved (", problem_, ")");
    return;
  }
  sqlite3_busy_timeout(db_.get(), kOpenWaitMs);  // no frame waits any more
  if (!flushLocked()) log::error("settings: ", pending_.size(), " changed values could not be saved (", problem_, ")");
}

bool SqliteSettingsStore::prepareStatements() {
  auto prep = [&](const char* sql, SqliteStatement* st) {
    int rc = SQLITE_OK;
    *st = prepareStatement(db_.get(), sql, &rc, true);
    return *st != nullptr;
  };
  bool ok = prep("SELECT int_value, text_value FROM prefs WHERE key = ?1", &select_);
  if (!ok || !writable_) return ok;  // a read-only connection refuses to prepare writes
  return prep("BEGIN IMMEDIATE", &begin_) && prep("COMMIT", &commit_) && prep("ROLLBACK", &rollback_) &&
         prep(
             "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
             "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
             &putInt_) &&
         prep(
             "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, NULL, ?2) "
             "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
             &putText_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &delete_) && prep(kAddSql, &addInt_) && prep(kRaiseSql, &raiseInt_);
}

// The caller holds mutex_.
int SqliteSettingsStore::readRow(std::string_view key, Row* row) const {
  StatementUse use(select_);
  bindText(select_.get(), 1, key);
  const int rc = sqlite3_step(select_.get());
  *row = Row{};
  if (rc == SQLITE_ROW) {
    const int intType = sqlite3_column_type(select_.get(), 0), textType = sqlite3_column_type(select_.get(), 1);
    if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
      row->type = SQLITE_INTEGER;
      row->number = sqlite3_column_int64(select_.get(), 0);
    } else if (intType == SQLITE_NULL && textType == SQLITE_TEXT) {
      row->type = SQLITE_TEXT;
      row->text = columnText(select_.get(), 1);
    } else {
      row->type = SQLITE_NULL;  // present, but of no shape a read trusts
    }
  } else if (rc != SQLITE_DONE) {
    if (isDamage(rc)) damaged_ = true;  // moved aside at the next write or frame
    return rc;
  }
  if (auto it = lastRead_.find(key); it != lastRead_.end())
    it->second = *row;
  else
    lastRead_.emplace(std::string(key), *row);
  return SQLITE_OK;
}

// The caller holds mutex_.
SqliteSettingsStore::Row SqliteSettingsStore::stored(std::string_view key) const {
  Row row;
  if (select_ && readRow(key, &row) == SQLITE_OK) return row;
  // Reads happen every frame in places: a file that stops answering is
  // reported once, and the value last read stands in meanwhile (also after a
  // reopen that failed half-way).
  if (select_ && !readFailureLogged_) {
    readFailureLogged_ = true;
    log::warn("settings: cannot read \"", key,
              "\" (the last values read are used until reads work again): ", sqlite3_errmsg(db_.get()));
  }
  auto it = lastRead_.find(key);
  return it == lastRead_.end() ? Row{-1, 0, {}} : it->second;
}

std::optional<std::int64_t> SqliteSettingsStore::storedInt(std::string_view key) const {
  Row row = stored(key);
  if (row.type != SQLITE_INTEGER) return std::nullopt;
  return row.number;
}

int SqliteSettingsStore::getInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  std::optional<std::int64_t> value;
  if (const PendingChange* c = pending_.find(key))
    value = PendingWrites::intAfter(*c, c->kind == PendingChange::Kind::Add || c->kind == PendingChange::Kind::Raise
                                            ? storedInt(key)
                                            : std::nullopt);
  else
    value = storedInt(key);
  return value ? int(std::clamp<std::int64_t>(*value, INT_MIN, INT_MAX)) : defaultValue;
}

std::string SqliteSettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  if (const PendingChange* c = pending_.find(key))
    return c->kind == PendingChange::Kind::SetText ? c->text : std::string(defaultValue);
  Row row = stored(key);
  return row.type == SQLITE_TEXT ? row.text : std::string(defaultValue);
}

bool SqliteSettingsStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (const PendingChange* c = pending_.find(key)) return c->kind != PendingChange::Kind::Delete;
  Row row = stored(key);
  return row.type == SQLITE_INTEGER || row.type == SQLITE_TEXT || row.type == SQLITE_NULL;
}

bool SqliteSettingsStore::setInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  pending_.setInt(key, value);
  return flushLocked();
}

bool SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  pending_.setText(key, value);
  return flushLocked();
}

bool SqliteSettingsStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  pending_.remove(key);
  return flushLocked();
}

bool SqliteSettingsStore::addInts(std::span<const IntChange> changes) {
  std::lock_guard lock(mutex_);
  auto read = [this](std::string_view k) { return storedInt(k); };
  for (const IntChange& c : changes) pending_.add(c.key, c.delta, read);
  return flushLocked();
}

bool SqliteSettingsStore::raiseInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  pending_.raise(key, value, [this](std::string_view k) { return storedInt(k); });
  return flushLocked();
}

std::string SqliteSettingsStore::saveProblem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

size_t SqliteSettingsStore::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void SqliteSettingsStore::retryPending() {
  std::lock_guard lock(mutex_);
  if (const auto now = Clock::now(); writable_ && now >= nextPathCheck_) {
    nextPathCheck_ = now + kRetryEvery;
    if (!keepFileAtPath()) return;
  }
  if (pending_.empty() || Clock::now() < nextRetry_) return;
  if (!writable_) {
    nextRetry_ = Clock::now() + kReopenEvery;
    if (!reopenForWriting()) return;
  }
  flushLocked();
}

bool SqliteSettingsStore::reopenForWriting() {
  std::string why;
  auto opened = openSettingsFile(file_, &why);
  if (!opened || !opened->writable) return false;
  for (SqliteStatement* st :
       {&select_, &begin_, &commit_, &rollback_, &putInt_, &putText_, &delete_, &addInt_, &raiseInt_})
    st->reset();
  db_ = std::move(opened->db);
  writable_ = true;
  sqlite3_busy_timeout(db_.get(), kWriteWaitMs);
  if (!prepareStatements()) {
    log::error("settings: cannot prepare statements on ", file_.string(), ": ", sqlite3_errmsg(db_.get()));
    writable_ = false;
    return false;
  }
  log::info("settings: ", file_.string(), " can be written again");
  return true;
}

bool SqliteSettingsStore::together(const std::function<void()>& changes) {
  {
    std::lock_guard lock(mutex_);
    ++gathering_;
  }
  struct Done {
    SqliteSettingsStore* s;
    ~Done() {
      std::lock_guard lock(s->mutex_);
      --s->gathering_;
    }
  };
  {
    Done done{this};
    changes();
  }
  std::lock_guard lock(mutex_);
  return flushLocked();
}

bool SqliteSettingsStore::flushLocked() {
  if (pending_.empty()) return true;
  if (gathering_ > 0) return false;  // written whole when together() ends
  if (!writable_) return false;      // said at open; the values live on in memory
  if (!keepFileAtPath()) return false;
  int rc = writePending();
  if (isDamage(rc)) {
    damaged_ = true;
    if (keepFileAtPath()) rc = writePending();
  }
  if (rc == SQLITE_OK) {
    noteSaved();
    return true;
  }
  noteFailure(rc);
  return false;
}

void SqliteSettingsStore::noteSaved() {
  pending_.clear();
  busySince_.reset();
  if (!problem_.empty()) log::info("settings: progress is saved again");
  problem_.clear();
}

StepOutcome SqliteSettingsStore::transact(const StepDecision& decide) {
  std::lock_guard lock(mutex_);
  if (gathering_ > 0) {
    log::error("settings: a conditional step inside together() is not run");
    return StepOutcome::NotDone;
  }
  if (!writable_) return StepOutcome::NotDone;  // said at open
  if (!keepFileAtPath()) return StepOutcome::NotDone;
  // This copy's kept changes go first, so that the step decides on what the
  // player has seen, and they are saved with it.
  int rc = step(begin_);
  for (auto it = pending_.changes().begin(); rc == SQLITE_OK && it != pending_.changes().end(); ++it)
    rc = writeChange(it->first, it->second);
  bool write = false;
  std::vector<std::string> written;
  if (rc == SQLITE_OK) {
    int readRc = SQLITE_OK;
    SettingsTransaction tx([&](std::string_view key) { return readInTransaction(key, &readRc); });
    write = decide(tx);
    if (readRc != SQLITE_OK)
      rc = readRc;
    else if (write)
      rc = writeStep(tx);
    for (const auto& entry : tx.writes()) written.push_back(entry.first);
  }
  if (rc == SQLITE_OK) rc = step(commit_);
  if (rc != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_.get());  // before the rollback clears it
    if (isDamage(rc)) damaged_ = true;       // moved aside at the next write or frame
    if (!sqlite3_get_autocommit(db_.get())) step(rollback_);
    noteFailure(rc);
    return StepOutcome::NotDone;
  }
  noteSaved();
  if (!write) return StepOutcome::Declined;
  for (const auto& key : written) stored(key);  // what a failing read later stands in with
  return StepOutcome::Done;
}

SettingsTransaction::Stored SqliteSettingsStore::readInTransaction(std::string_view key, int* failure) {
  using Stored = SettingsTransaction::Stored;
  if (*failure != SQLITE_OK) return {Stored::Kind::Unreadable, 0, {}};  // the step is lost already
  Row row;
  if (const int rc = readRow(key, &row); rc != SQLITE_OK) {
    *failure = rc;
    return {Stored::Kind::Unreadable, 0, {}};
  }
  switch (row.type) {
    case SQLITE_INTEGER:
      return {Stored::Kind::Int, row.number, {}};
    case SQLITE_TEXT:
      return {Stored::Kind::Text, 0, std::move(row.text)};
    case SQLITE_NULL:
      return {Stored::Kind::Odd, 0, {}};
    default:
      return {};
  }
}

int SqliteSettingsStore::writeStep(const SettingsTransaction& tx) {
  for (const auto& [key, value] : tx.writes()) {
    PendingChange change{PendingChange::Kind::Delete, 0, {}};
    if (value && std::holds_alternative<int>(*value))
      change = {PendingChange::Kind::SetInt, std::get<int>(*value), {}};
    else if (value)
      change = {PendingChange::Kind::SetText, 0, std::get<std::string>(*value)};
    if (const int rc = writeChange(key, change); rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int SqliteSettingsStore::writePending() {
  int rc = step(begin_);
  if (rc == SQLITE_OK) {
    for (const auto& [key, change] : pending_.changes()) {
      rc = writeChange(key, change);
      if (rc != SQLITE_OK) break;
    }
  }
  if (rc == SQLITE_OK) rc = step(commit_);
  if (rc == SQLITE_OK) return rc;
  lastError_ = sqlite3_errmsg(db_.get());  // before the rollback clears it
  if (!sqlite3_get_autocommit(db_.get())) step(rollback_);
  return rc;
}

bool SqliteSettingsStore::keepFileAtPath() {
  const char* what = nullptr;
  if (damaged_) {
    what = "is damaged";
  } else {
    struct stat st {};
    const bool found = ::stat(file_.c_str(), &st) == 0;
    if (!fileId_ || (found && *fileId_ == std::pair{st.st_dev, st.st_ino})) return true;
    if (!found && errno != ENOENT && errno != ENOTDIR) return true;  // cannot tell: carry on
    what = found ? "was replaced by another file" : "was deleted";
  }
  // What the open file still gives, and what the game read from it before;
  // the changes waiting in memory go on top as ever.
  std::vector<SettingsRow> rows = readSettingsRows(db_.get());
  for (const auto& [key, row] : lastRead_) {
    const std::string& k = key;
    const bool given = std::any_of(rows.begin(), rows.end(), [&](const SettingsRow& r) { return r.key == k; });
    if (given || pending_.find(key)) continue;
    if (row.type == SQLITE_INTEGER) pending_.setInt(key, int(std::clamp<std::int64_t>(row.number, INT_MIN, INT_MAX)));
    if (row.type == SQLITE_TEXT) pending_.setText(key, row.text);
  }
  std::string movedTo;
  if (damaged_) {
    auto moved = moveSettingsFileAside(file_);
    if (!moved) return false;  // said in the log; tried again at the next write
    movedTo = "; moved it to " + moved->string();
  }
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  std::string why;
  auto opened = openSettingsFile(file_, &why);
  if (!opened || !opened->writable) {
    noteProblem("a fresh settings.db cannot be made (" + (opened ? opened->readOnlyReason : why) + ")");
    nextRetry_ = nextPathCheck_ = Clock::now() + kReopenEvery;
    return false;
  }
  std::string error;
  const int carried = carrySettingsRows(opened->db.get(), rows, &error);
  if (carried == 0 && !rows.empty()) {
    noteProblem("a fresh settings.db cannot be written (" + error + ")");
    nextRetry_ = nextPathCheck_ = Clock::now() + kRetryEvery;
    return false;
  }
  for (SqliteStatement* st :
       {&select_, &begin_, &commit_, &rollback_, &putInt_, &putText_, &delete_, &addInt_, &raiseInt_})
    st->reset();
  db_ = std::move(opened->db);
  sqlite3_busy_timeout(db_.get(), kWriteWaitMs);
  fileId_ = identityOf(file_);
  damaged_ = false;
  if (!prepareStatements()) {
    noteProblem(sqlite3_errmsg(db_.get()));
    writable_ = false;
    return false;
  }
  log::warn("settings: ", file_.string(), " ", what, " while the game ran", movedTo, "; wrote the ", carried,
            " values it held to a fresh store there");
  return true;
}

int SqliteSettingsStore::writeChange(const std::string& key, const PendingChange& c) {
  const SqliteStatement* st = nullptr;
  switch (c.kind) {
    case PendingChange::Kind::SetInt:
      st = &putInt_;
      break;
    case PendingChange::Kind::SetText:
      st = &putText_;
      break;
    case PendingChange::Kind::Delete:
      st = &delete_;
      break;
    case PendingChange::Kind::Add:
      st = &addInt_;
      break;
    case PendingChange::Kind::Raise:
      st = &raiseInt_;
      break;
  }
  StatementUse use(*st);
  sqlite3_stmt* s = st->get();
  int rc = bindText(s, 1, key);
  if (rc == SQLITE_OK && c.kind == PendingChange::Kind::SetText) rc = bindText(s, 2, c.text);
  if (rc == SQLITE_OK && c.kind != PendingChange::Kind::SetText && c.kind != PendingChange::Kind::Delete)
    rc = sqlite3_bind_int64(s, 2, c.number);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteSettingsStore::noteFailure(int rc) {
  nextRetry_ = Clock::now() + kRetryEvery;
  std::string reason = reasonFor(rc, lastError_);
  if (isBusy(rc)) {
    // A peer holding the file for a moment is normal; one that keeps it is not.
    const auto now = Clock::now();
    if (!busySince_) busySince_ = now;
    if (now - *busySince_ < kBusyPatience) return;
  }
  noteProblem(reason);
}

void SqliteSettingsStore::noteProblem(const std::string& reason) {
  if (problem_.empty())
    log::warn("settings: progress cannot be saved: ", reason, " (", file_.string(),
              "); the game keeps it and saves it as soon as the file takes it");
  problem_ = reason;
}

}  // namespace eng
