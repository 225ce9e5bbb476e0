#include "engine/platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/disk_sleep.h"
#include "engine/platform/settings_checkpointer.h"
#include "engine/platform/settings_file.h"
#include "engine/platform/settings_salvage.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
// The wait of a game played in real time, and the slices of a longer wait.
constexpr std::chrono::milliseconds kShortWait{SqliteSettingsStore::kWriteWaitMs};
constexpr std::chrono::milliseconds kWaitSlice{1};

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
constexpr const char* kPutUnlessSql =
    "INSERT INTO prefs(key, int_value, text_value) SELECT ?1, ?2, NULL WHERE NOT EXISTS (SELECT 1 FROM prefs "
    "WHERE key = ?3 AND " SKIVO_STORED_INT
    " > ?4) ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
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
  // The text is fetched before its length, because sqlite3_column_bytes then counts the UTF-8 form
  // just produced. SQL NULL gives an empty string.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, size_t(sqlite3_column_bytes(st, col))) : std::string();
}

// Binds text without a copy; the statement is stepped and reset before the view dies.
int bindText(sqlite3_stmt* st, int index, std::string_view s) {
  return sqlite3_bind_text64(st, index, s.data() ? s.data() : "", s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Whether this build can give the store a writer thread (a browser build
// without threads writes on the calling thread, to a disk in memory).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kOwnWriter = false;
#else
constexpr bool kOwnWriter = true;
#endif

// Marks the writer's work that syncs the disk on purpose while it lasts.
struct SyncingWork {
  explicit SyncingWork(std::atomic<bool>& on) : flag(on) { flag = true; }
  ~SyncingWork() { flag = false; }
  SyncingWork(const SyncingWork&) = delete;
  SyncingWork& operator=(const SyncingWork&) = delete;
  std::atomic<bool>& flag;
};

int step(const SqliteStatement& st) {
  StatementUse use(st);
  // For statements that return no rows: DONE becomes OK, so callers test for one success value.
  int rc = sqlite3_step(st.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

struct SqliteSettingsStore::Step {
  enum class State {
    Queued,      // waiting for the writer
    Starting,    // the writer is opening its transaction
    Deciding,    // decide is running, with what the caller gave it
    Committing,  // decided; the commit is under way
    Over,        // outcome holds
  };
  const StepDecision* decide = nullptr;
  std::chrono::steady_clock::time_point deadline;  // a step decided later is not stored
  Batch batch;  // the kept changes it carries, saved with it; set before decide runs, then only read
  State state = State::Queued;
  bool dropped = false;   // the caller stopped waiting before decide ran
  bool shown = false;     // committing, and reads see what the commit stores
  bool toldDone = false;  // the caller went on before the commit ended, told it is done (batch settled)
  StepOutcome outcome = StepOutcome::NotDone;
  StepOutcome ahead = StepOutcome::NotDone;  // what the caller is told then: done or declined
};

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const fs::path& dataDir, std::string* why,
                                                               std::chrono::milliseconds writeWait) {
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
      new SqliteSettingsStore(std::move(opened->db), file, opened->writable, opened->readOnlyReason, writeWait));
  {
    std::lock_guard connection(store->connection_);
    if (!store->prepareStatements()) {
      reason = sqlite3_errmsg(store->db_.get());
      return failed("cannot prepare statements on " + file.string() + ": " + reason);
    }
    store->loadAll();
  }
  if (!store->writable_)
    log::warn("settings: ", file.string(), " can be read but not written (", store->readOnlyReason_,
              "); progress shows but cannot be saved");
  if (kOwnWriter) store->writer_ = std::thread([s = store.get()] { s->writerLoop(); });
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(SqliteDb db, fs::path file, bool writable, std::string readOnlyReason,
                                         std::chrono::milliseconds writeWait)
    : file_(std::move(file)),
      writeWait_(writeWait),
      readOnlyReason_(std::move(readOnlyReason)),
      checkpointer_(file_),
      writable_(writable) {
  install(std::move(db));
  if (!writable_) problem_ = readOnlyReason_;
}

SqliteSettingsStore::~SqliteSettingsStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  // The last offer, on the closing thread: no frame waits any more.
  std::lock_guard connection(connection_);
  std::unique_lock lock(mutex_);
  if (pending_.empty()) return;
  const bool canWrite = writable_;
  lock.unlock();
  if (!canWrite && !reopenForWriting()) {
    log::error("settings: ", pendingCount(), " changed values could not be saved (", saveProblem(), ")");
    return;
  }
  sqlite3_busy_timeout(db_.get(), kOpenWaitMs);
  {
    std::lock_guard l(mutex_);
    nextRetry_ = nextPathCheck_ = {};
  }
  offer();
  if (pendingCount() > 0)
    log::error("settings: ", pendingCount(), " changed values could not be saved (", saveProblem(), ")");
}

// ---- the connection side; the caller holds connection_ ----

void SqliteSettingsStore::install(SqliteDb db) {
  for (SqliteStatement* st : {&select_, &all_, &begin_, &commit_, &rollback_, &putInt_, &putText_, &delete_, &addInt_,
                              &raiseInt_, &putIntUnless_})
    st->reset();
  db_ = std::move(db);
  sqlite3_busy_timeout(db_.get(), kLockWaitMs);
  // Checkpoints run after a commit is reported (checkpointIfDue), so that a
  // write never waits for one; this hook takes the place of SQLite's own.
  sqlite3_wal_hook(
      db_.get(),
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteSettingsStore*>(self)->walPages_ = pages;
        return SQLITE_OK;
      },
      this);
  const auto id = identityOf(file_);
  checkpointer_.reopen();
  std::lock_guard lock(mutex_);
  fileId_ = id;
}

bool SqliteSettingsStore::prepareStatements() {
  auto prep = [&](const char* sql, SqliteStatement* st) {
    int rc = SQLITE_OK;
    *st = prepareStatement(db_.get(), sql, &rc, true);
    return *st != nullptr;
  };
  bool ok = prep("SELECT int_value, text_value FROM prefs WHERE key = ?1", &select_) &&
            prep("SELECT key, int_value, text_value FROM prefs", &all_);
  if (!ok || !writable()) return ok;  // a read-only connection refuses to prepare writes
  return prep("BEGIN IMMEDIATE", &begin_) && prep("COMMIT", &commit_) && prep("ROLLBACK", &rollback_) &&
         prep(
             "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
             "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
             &putInt_) &&
         prep(
             "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, NULL, ?2) "
             "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
             &putText_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &delete_) && prep(kAddSql, &addInt_) && prep(kRaiseSql, &raiseInt_) &&
         prep(kPutUnlessSql, &putIntUnless_);
}

namespace {

// The shape of a row's two values, as reads see it.
template <class Row>
Row rowOf(sqlite3_stmt* st, int intCol) {
  Row row;
  const int intType = sqlite3_column_type(st, intCol), textType = sqlite3_column_type(st, intCol + 1);
  if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
    row.type = SQLITE_INTEGER;
    row.number = sqlite3_column_int64(st, intCol);
  } else if (intType == SQLITE_NULL && textType == SQLITE_TEXT) {
    row.type = SQLITE_TEXT;
    row.text = columnText(st, intCol + 1);
  } else {
    row.type = SQLITE_NULL;  // present, but of no shape a read trusts
  }
  return row;
}

}  // namespace

// Every row, so that a read served while the writer is busy knows each value.
void SqliteSettingsStore::loadAll() {
  StatementUse use(all_);
  std::lock_guard lock(mutex_);
  while (sqlite3_step(all_.get()) == SQLITE_ROW)
    if (sqlite3_column_type(all_.get(), 0) == SQLITE_TEXT)
      lastRead_[columnText(all_.get(), 0)] = rowOf<Row>(all_.get(), 1);
}

int SqliteSettingsStore::fetchRow(std::string_view key, Row* row) const {
  StatementUse use(select_);
  bindText(select_.get(), 1, key);
  const int rc = sqlite3_step(select_.get());
  *row = Row{};
  if (rc == SQLITE_ROW) *row = rowOf<Row>(select_.get(), 0);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return SQLITE_OK;
  if (isDamage(rc)) damaged_ = true;  // moved aside at the writer's next offer
  return rc;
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
    case PendingChange::Kind::SetIntUnless:
      st = &putIntUnless_;
      break;
  }
  StatementUse use(*st);
  sqlite3_stmt* s = st->get();
  int rc = bindText(s, 1, key);
  if (rc == SQLITE_OK && c.kind == PendingChange::Kind::SetText) rc = bindText(s, 2, c.text);
  if (rc == SQLITE_OK && c.kind != PendingChange::Kind::SetText && c.kind != PendingChange::Kind::Delete)
    rc = sqlite3_bind_int64(s, 2, c.number);
  if (rc == SQLITE_OK && c.kind == PendingChange::Kind::SetIntUnless) rc = bindText(s, 3, c.guard);
  if (rc == SQLITE_OK && c.kind == PendingChange::Kind::SetIntUnless) rc = sqlite3_bind_int64(s, 4, c.guardAtMost);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Guarded writes go last: each is decided on its guard as all the other kept
// changes leave it, which is how reads show it while it waits, whatever the
// keys are called.
int SqliteSettingsStore::writeKept(const Changes& changes) {
  int rc = SQLITE_OK;
  for (const bool guarded : {false, true})
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it)
      if ((it->second.kind == PendingChange::Kind::SetIntUnless) == guarded) rc = writeChange(it->first, it->second);
  return rc;
}

// The one place a transaction of the store is committed: a build that must
// persist the file after each commit (a browser's storage) does it here.
int SqliteSettingsStore::commit() { return step(commit_); }

// Writes batch in one transaction and reads back the rows it leaves (inside
// the transaction, so they are exactly what the commit stores).
int SqliteSettingsStore::writeBatch(const Batch& batch, std::vector<std::pair<std::string, Row>>* after,
                                    std::string* message) {
  after->clear();
  int rc = step(begin_);
  if (rc == SQLITE_OK) rc = writeKept(batch.changes);
  for (auto it = batch.changes.begin(); rc == SQLITE_OK && it != batch.changes.end(); ++it) {
    Row row;
    rc = fetchRow(it->first, &row);
    after->emplace_back(it->first, std::move(row));
  }
  if (rc == SQLITE_OK) rc = commit();
  if (rc == SQLITE_OK) return rc;
  *message = sqlite3_errmsg(db_.get());  // before the rollback clears it
  if (!sqlite3_get_autocommit(db_.get())) step(rollback_);
  return rc;
}

// Past this many pages the log is outgrowing the checkpoints beside the
// writes (a burst of them): the writer checkpoints before it writes again.
constexpr int kLogPagesAtMost = kCheckpointPages + kCheckpointPages / 4;
// The log starts again from its head only at a commit that finds every page of
// it copied back. In a burst of commits a checkpoint beside them rarely sees
// the last one, so it is asked for again only after this many more pages, not
// at every commit: each checkpoint syncs the disk twice.
constexpr int kCheckpointAskEvery = kCheckpointPages / 16;

void SqliteSettingsStore::checkpointIfDue() {
  if (walPages_ < checkpointAskedAt_) checkpointAskedAt_ = 0;  // the log started again from its head
  if (walPages_ >= kLogPagesAtMost) {
    SyncingWork syncing(writerSyncing_);
    checkpointer_.now();
  } else if (walPages_ >= kCheckpointPages &&
             (checkpointAskedAt_ == 0 || walPages_ >= checkpointAskedAt_ + kCheckpointAskEvery)) {
    checkpointAskedAt_ = walPages_;
    checkpointer_.ask();
  }
}

bool SqliteSettingsStore::reopenForWriting() {
  SyncingWork syncing(writerSyncing_);
  std::string why;
  auto opened = openSettingsFile(file_, &why);
  if (!opened || !opened->writable) return false;
  install(std::move(opened->db));
  {
    std::lock_guard lock(mutex_);
    writable_ = true;
  }
  if (!prepareStatements()) {
    log::error("settings: cannot prepare statements on ", file_.string(), ": ", sqlite3_errmsg(db_.get()));
    std::lock_guard lock(mutex_);
    writable_ = false;
    return false;
  }
  log::info("settings: ", file_.string(), " can be written again");
  return true;
}

bool SqliteSettingsStore::keepFileAtPath() {
  const char* what = nullptr;
  if (damaged_) {
    what = "is damaged";
  } else {
    struct stat st {};
    const bool found = ::stat(file_.c_str(), &st) == 0;
    const int error = errno;
    std::lock_guard lock(mutex_);
    if (!fileId_ || (found && *fileId_ == std::pair{st.st_dev, st.st_ino})) return true;
    if (!found && error != ENOENT && error != ENOTDIR) return true;  // cannot tell: carry on
    what = found ? "was replaced by another file" : "was deleted";
  }
  SyncingWork syncing(writerSyncing_);
  // What the open file still gives, and what the game read from it before;
  // the changes waiting in memory go on top as ever.
  std::vector<SettingsRow> rows = readSettingsRows(db_.get());
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, row] : lastRead_) {
      const std::string& k = key;
      const bool given = std::any_of(rows.begin(), rows.end(), [&](const SettingsRow& r) { return r.key == k; });
      if (given || pending_.find(key)) continue;
      if (row.type == SQLITE_INTEGER) pending_.setInt(key, int(std::clamp<std::int64_t>(row.number, INT_MIN, INT_MAX)));
      if (row.type == SQLITE_TEXT) pending_.setText(key, row.text);
    }
  }
  auto giveUp = [&](const std::string& reason, std::chrono::milliseconds wait) {
    std::lock_guard lock(mutex_);
    noteProblem(reason);
    nextRetry_ = nextPathCheck_ = Clock::now() + wait;
    return false;
  };
  std::string movedTo;
  if (damaged_) {
    auto moved = moveSettingsFileAside(file_);
    if (!moved) return giveUp("settings.db is damaged and cannot be moved aside", kReopenEvery);
    movedTo = "; moved it to " + moved->string();
  }
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (ec) return giveUp("the data folder cannot be made (" + ec.message() + ")", kReopenEvery);
  std::string why;
  auto opened = openSettingsFile(file_, &why);
  if (!opened || !opened->writable)
    return giveUp("a fresh settings.db cannot be made (" + (opened ? opened->readOnlyReason : why) + ")", kReopenEvery);
  std::string error;
  const int carried = carrySettingsRows(opened->db.get(), rows, &error);
  if (carried == 0 && !rows.empty())
    return giveUp("a fresh settings.db cannot be written (" + error + ")", kRetryEvery);
  install(std::move(opened->db));
  damaged_ = false;
  if (!prepareStatements()) {
    std::lock_guard lock(mutex_);
    noteProblem(sqlite3_errmsg(db_.get()));
    writable_ = false;
    return false;
  }
  log::warn("settings: ", file_.string(), " ", what, " while the game ran", movedTo, "; wrote the ", carried,
            " values it held to a fresh store there");
  return true;
}

void SqliteSettingsStore::offer() {
  bool canWrite = false;
  {
    std::lock_guard lock(mutex_);
    nextPathCheck_ = Clock::now() + kRetryEvery;
    canWrite = writable_;
    if (!canWrite) {
      if (pending_.empty() || Clock::now() < nextReopen_) return;
      nextReopen_ = Clock::now() + kReopenEvery;
    }
  }
  if (!canWrite && !reopenForWriting()) return;
  if (!keepFileAtPath()) {
    std::lock_guard lock(mutex_);
    failedUpTo_ = lastChange_;  // no store at the path now: writes waiting for this offer wait no more
    return;
  }
  Batch batch;
  {
    std::lock_guard lock(mutex_);
    if (gathering_ > 0 || pending_.empty()) return;  // together() asks again at its end
    batch = takeBatch();
  }
  std::vector<std::pair<std::string, Row>> after;
  std::string message;
  int rc = writeBatch(batch, &after, &message);
  if (isDamage(rc) && keepFileAtPath()) {  // moved aside: the same changes into the fresh store
    std::lock_guard lock(mutex_);
    batch = takeBatch();
  }
  if (isDamage(rc) && !damaged_) rc = writeBatch(batch, &after, &message);
  publish(batch, after, rc, message);
  done_.notify_all();
  if (rc == SQLITE_OK) checkpointIfDue();
}

SettingsTransaction::Stored SqliteSettingsStore::readInTransaction(std::string_view key, int* failure) {
  using Stored = SettingsTransaction::Stored;
  if (*failure != SQLITE_OK) return {Stored::Kind::Unreadable, 0, {}};  // the step is lost already
  Row row;
  if (const int rc = fetchRow(key, &row); rc != SQLITE_OK) {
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

void SqliteSettingsStore::runStep(Step& s) {
  auto finish = [&](StepOutcome outcome) {
    {
      std::lock_guard lock(mutex_);
      s.outcome = outcome;
      s.state = Step::State::Over;
    }
    done_.notify_all();
  };
  if (!keepFileAtPath()) return finish(StepOutcome::NotDone);
  const Batch& batch = s.batch;
  {
    std::lock_guard lock(mutex_);
    if (!writable_) {
      s.outcome = StepOutcome::NotDone;
      s.state = Step::State::Over;
      done_.notify_all();
      return;
    }
    s.batch = takeBatch();  // this copy's kept changes go first, and are saved with the step
  }
  int rc = step(begin_);
  if (rc == SQLITE_OK) rc = writeKept(batch.changes);
  bool write = false, decided = false;
  std::vector<std::string> keys;
  std::set<std::string, std::less<>> writtenKeys;
  std::map<std::string, PendingChange, std::less<>> rules;
  if (rc == SQLITE_OK) {
    {
      std::lock_guard lock(mutex_);
      if (!s.dropped) s.state = Step::State::Deciding;
      decided = !s.dropped;
    }
    if (decided) {
      int readRc = SQLITE_OK;
      SettingsTransaction tx([&](std::string_view key) {
        keys.emplace_back(key);  // read back with the step's own writes: reads then show them
        return readInTransaction(key, &readRc);
      });
      write = (*s.decide)(tx);
      {
        // decide is over. Past its caller's patience the step is dropped;
        // once committing, the caller waits for the outcome as long as for any
        // write, and past that is told what the step decided.
        std::lock_guard lock(mutex_);
        decided = Clock::now() <= s.deadline;
        s.state = decided ? Step::State::Committing : Step::State::Starting;
      }
      done_.notify_all();
      if (readRc != SQLITE_OK)
        rc = readRc;
      else if (write)
        rc = writeStep(tx);
      for (const auto& entry : tx.writes()) {
        keys.push_back(entry.first);
        writtenKeys.insert(entry.first);
      }
      rules = tx.rules();
    }
  }
  if (!decided) {  // the caller stopped waiting before the step could be stored
    if (!sqlite3_get_autocommit(db_.get())) step(rollback_);
    return finish(StepOutcome::NotDone);
  }
  std::vector<std::pair<std::string, Row>> after;
  for (const auto& entry : batch.changes) keys.push_back(entry.first);
  for (auto it = keys.begin(); rc == SQLITE_OK && it != keys.end(); ++it) {
    Row row;
    rc = fetchRow(*it, &row);
    after.emplace_back(*it, std::move(row));
  }
  if (rc == SQLITE_OK) {
    // Decided on the file, written into the transaction: what the commit
    // stores shows to reads now, so that a caller need not wait for a disk
    // that stalls in the commit.
    {
      std::lock_guard lock(mutex_);
      for (const auto& [key, row] : after) committing_.insert_or_assign(key, row);
      s.shown = true;
      s.ahead = write ? StepOutcome::Done : StepOutcome::Declined;
    }
    done_.notify_all();
    rc = commit();
  }
  std::string message;
  if (rc != SQLITE_OK) {
    message = sqlite3_errmsg(db_.get());  // before the rollback clears it
    if (!sqlite3_get_autocommit(db_.get())) step(rollback_);
  }
  publish(batch, after, rc, message, [&] {
    s.outcome = rc != SQLITE_OK ? StepOutcome::NotDone : write ? StepOutcome::Done : StepOutcome::Declined;
    s.state = Step::State::Over;
    if (rc != SQLITE_OK && s.toldDone) keepToldStep(s, write, writtenKeys, rules, message);
    committing_.clear();
  });
  done_.notify_all();
  if (rc == SQLITE_OK) checkpointIfDue();
}

bool SqliteSettingsStore::workOnce(std::unique_lock<std::mutex>& lock) {
  if (!steps_.empty()) {
    std::shared_ptr<Step> next = steps_.front();
    steps_.pop_front();
    next->state = Step::State::Starting;
    lock.unlock();
    {
      std::lock_guard connection(connection_);
      runStep(*next);
    }
    writerHeld_ = false;
    lock.lock();
    return true;
  }
  const auto now = Clock::now();
  const bool due = !pending_.empty() && gathering_ == 0 && now >= (writable_ ? nextRetry_ : nextReopen_);
  if (offersMade_ >= offersAsked_ && !due && now < nextPathCheck_) return false;
  const std::uint64_t asked = offersAsked_;
  const bool pathOnly = offersMade_ >= asked && !due;
  lock.unlock();
  if (pathOnly && !damaged_) {  // the cheap look first, without taking the connection from reads
    const auto id = identityOf(file_);
    lock.lock();
    if (id && id == fileId_) {
      nextPathCheck_ = Clock::now() + kRetryEvery;
      return true;
    }
    lock.unlock();
  }
  {
    std::lock_guard connection(connection_);
    offer();
  }
  writerHeld_ = false;
  lock.lock();
  offersMade_ = std::max(offersMade_, asked);
  done_.notify_all();
  return true;
}

void SqliteSettingsStore::writerLoop() {
  writerThread_ = currentThreadId();
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (workOnce(lock)) continue;
    auto until = nextPathCheck_;
    if (!pending_.empty() && gathering_ == 0) until = std::min(until, writable_ ? nextRetry_ : nextReopen_);
    wake_.wait_until(lock, until);
  }
}

// ---- the state side; the caller holds mutex_ ----

std::unique_lock<std::timed_mutex> SqliteSettingsStore::connectionForRead(bool fold) const {
  std::unique_lock connection(connection_, std::defer_lock);
  // Played in real time a read never waits for the disk; a run of fixed frames
  // waits for the writer, so that it reads the same for the same script.
  const bool waits = !fold && writeWait_ > kShortWait && !writerHeld_;
  if (!waits) {
    connection.try_lock();
    return connection;
  }
  const auto since = Clock::now();
  std::optional<Clock::time_point> asleepSince;
  while (!connection.try_lock_for(kWaitSlice)) {
    if (Clock::now() - since >= writeWait_ || diskHoldsWriter(asleepSince)) {
      writerHeld_ = true;
      break;
    }
  }
  return connection;
}

bool SqliteSettingsStore::diskHoldsWriter(std::optional<Clock::time_point>& asleepSince) const {
  if (writerHeld_) return true;
  // The writer's own syncs (a checkpoint, a fresh file) take the disk's time
  // by design; a commit does not sync, so a commit asleep on the disk is a
  // disk that does not answer.
  if (writerSyncing_ || !asleepOnDisk(writerThread_)) {
    asleepSince.reset();
    return false;
  }
  const auto now = Clock::now();
  if (!asleepSince) asleepSince = now;
  if (now - *asleepSince < kShortWait) return false;
  writerHeld_ = true;
  return true;
}

bool SqliteSettingsStore::waitForWriter(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
  const auto since = Clock::now();
  if (writeWait_ <= kShortWait || writerHeld_) return done_.wait_for(lock, std::min(writeWait_, kShortWait), ready);
  std::optional<Clock::time_point> asleepSince;
  // A slice first: most commits end within it, and then the system is not asked.
  while (!done_.wait_for(lock, kWaitSlice, ready))
    if (Clock::now() - since >= writeWait_ || diskHoldsWriter(asleepSince)) return ready();
  return true;
}

SqliteSettingsStore::Row SqliteSettingsStore::stored(std::string_view key,
                                                     const std::unique_lock<std::timed_mutex>& connection) const {
  if (connection.owns_lock() && select_) {
    Row row;
    const int rc = fetchRow(key, &row);
    if (rc == SQLITE_OK) {
      if (auto it = lastRead_.find(key); it != lastRead_.end())
        it->second = row;
      else
        lastRead_.emplace(std::string(key), row);
      return row;
    }
    // Reads happen every frame in places: a file that stops answering is
    // reported once, and the value last read stands in meanwhile.
    if (!readFailureLogged_) {
      readFailureLogged_ = true;
      log::warn("settings: cannot read \"", key,
                "\" (the last values read are used until reads work again): ", sqlite3_errmsg(db_.get()));
    }
  }
  if (auto it = committing_.find(key); it != committing_.end()) return it->second;
  auto it = lastRead_.find(key);
  return it == lastRead_.end() ? Row{} : it->second;
}

std::optional<std::int64_t> SqliteSettingsStore::storedInt(std::string_view key,
                                                           const std::unique_lock<std::timed_mutex>& connection) const {
  Row row = stored(key, connection);
  if (row.type != SQLITE_INTEGER) return std::nullopt;
  return row.number;
}

SqliteSettingsStore::Batch SqliteSettingsStore::takeBatch() const {
  Batch b;
  b.changes = pending_.changes();
  for (const auto& entry : b.changes)
    if (auto v = versions_.find(entry.first); v != versions_.end()) b.versions.emplace(entry.first, v->second);
  b.upTo = lastChange_;
  return b;
}

// A batch is committed: what it wrote leaves the kept changes (a change made
// to a key since it was taken stays, less what was written of it).
void SqliteSettingsStore::settleKept(const Batch& batch) {
  auto versionIn = [](const auto& versions, const std::string& key) {
    auto it = versions.find(key);
    return it == versions.end() ? std::uint64_t(0) : it->second;
  };
  for (const auto& [key, change] : batch.changes) {
    const bool changedSince = versionIn(versions_, key) != versionIn(batch.versions, key);
    pending_.written(key, change, changedSince);
    if (!changedSince) versions_.erase(key);
  }
}

void SqliteSettingsStore::settle(const Batch& batch, const std::vector<std::pair<std::string, Row>>& after) {
  if (!batch.keptSettled) settleKept(batch);
  for (const auto& [key, row] : after) lastRead_.insert_or_assign(key, row);
  savedUpTo_ = std::max(savedUpTo_, batch.upTo);
  noteSaved();
}

// The caller went on with the step done, reads showing what its commit
// stores: now that the commit failed, that is kept in memory, beneath what was
// changed since. The kept changes it carried go back as they were (they left
// pending_ when the caller went on); what decide wrote, decided on the file,
// as the values it wrote.
void SqliteSettingsStore::keepToldStep(const Step& s, bool wrote, const std::set<std::string, std::less<>>& written,
                                       const std::map<std::string, PendingChange, std::less<>>& rules,
                                       const std::string& message) {
  const std::uint64_t change = ++lastChange_;
  auto before = [&](std::string_view key) -> std::optional<std::int64_t> {
    auto it = lastRead_.find(key);  // as before the step: its rows were never read into lastRead_
    if (it == lastRead_.end() || it->second.type != SQLITE_INTEGER) return std::nullopt;
    return it->second.number;
  };
  auto keep = [&](const std::string& key, const PendingChange& earlier) {
    pending_.keepUnder(key, earlier, before);
    versions_.insert_or_assign(key, change);
  };
  for (const auto& [key, c] : s.batch.changes)
    if (!wrote || !written.count(key)) keep(key, c);
  if (!wrote) return;
  for (const std::string& key : written) {
    if (auto rule = rules.find(key); rule != rules.end()) {
      // By its rule, over the kept change it carried: another copy may have
      // played on before the file takes it (a later level is never undone).
      PendingWrites merged;
      if (auto carried = s.batch.changes.find(key); carried != s.batch.changes.end())
        merged.keepUnder(key, carried->second, before);
      const PendingChange& r = rule->second;
      if (r.kind == PendingChange::Kind::Raise)
        merged.raise(key, int(r.number), before);
      else
        merged.setIntUnless(key, int(r.number), r.guard, int(r.guardAtMost));
      keep(key, *merged.find(key));
      continue;
    }
    const auto row = committing_.find(key);  // every key decide wrote was read back
    if (row == committing_.end()) continue;
    if (row->second.type == SQLITE_INTEGER)
      keep(key, {PendingChange::Kind::SetInt, std::clamp<std::int64_t>(row->second.number, INT_MIN, INT_MAX), {}});
    else if (row->second.type == SQLITE_TEXT)
      keep(key, {PendingChange::Kind::SetText, 0, row->second.text});
    else
      keep(key, {PendingChange::Kind::Delete, 0, {}});
  }
  log::warn("settings: a step taken as done could not be stored (", message,
            "); what it wrote is kept to be saved later");
}

void SqliteSettingsStore::publish(const Batch& batch, const std::vector<std::pair<std::string, Row>>& after, int rc,
                                  const std::string& message, const std::function<void()>& alsoThen) {
  std::lock_guard lock(mutex_);
  if (alsoThen) alsoThen();
  if (rc == SQLITE_OK) {
    settle(batch, after);
  } else {
    failedUpTo_ = std::max(failedUpTo_, batch.upTo);
    noteFailure(rc, message);
  }
}

bool SqliteSettingsStore::waitFor(std::unique_lock<std::mutex>& lock, std::uint64_t change) {
  if (gathering_ > 0) return false;  // written whole when together() ends
  if (!writable_) return false;      // said at open; the writer tries the file again now and then
  ++offersAsked_;
  if (!kOwnWriter) {
    while (workOnce(lock)) {
    }
    return savedUpTo_ >= change;
  }
  wake_.notify_one();
  waitForWriter(lock, [&] { return savedUpTo_ >= change || failedUpTo_ >= change; });
  return savedUpTo_ >= change;
}

bool SqliteSettingsStore::requestWrite(std::unique_lock<std::mutex>& lock,
                                       std::initializer_list<std::string_view> keys) {
  const std::uint64_t change = ++lastChange_;
  for (std::string_view key : keys) versions_.insert_or_assign(std::string(key), change);
  return waitFor(lock, change);
}

void SqliteSettingsStore::noteSaved() {
  busySince_.reset();
  if (!problem_.empty()) log::info("settings: progress is saved again");
  problem_.clear();
}

void SqliteSettingsStore::noteFailure(int rc, const std::string& message) {
  nextRetry_ = Clock::now() + kRetryEvery;
  std::string reason = reasonFor(rc, message);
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

// ---- the calls ----

const PendingChange* SqliteSettingsStore::shownChange(std::string_view key,
                                                      const std::unique_lock<std::timed_mutex>& connection) const {
  return pending_.shown(key, [&](std::string_view k) { return storedInt(k, connection); });
}

int SqliteSettingsStore::getInt(std::string_view key, int defaultValue) const {
  const auto connection = connectionForRead();
  std::lock_guard lock(mutex_);
  std::optional<std::int64_t> value;
  if (const PendingChange* c = shownChange(key, connection))
    value = PendingWrites::intAfter(*c, c->kind == PendingChange::Kind::Add || c->kind == PendingChange::Kind::Raise
                                            ? storedInt(key, connection)
                                            : std::nullopt);
  else
    value = storedInt(key, connection);
  return value ? int(std::clamp<std::int64_t>(*value, INT_MIN, INT_MAX)) : defaultValue;
}

std::string SqliteSettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
  const auto connection = connectionForRead();
  std::lock_guard lock(mutex_);
  if (const PendingChange* c = shownChange(key, connection))
    return c->kind == PendingChange::Kind::SetText ? c->text : std::string(defaultValue);
  Row row = stored(key, connection);
  return row.type == SQLITE_TEXT ? row.text : std::string(defaultValue);
}

bool SqliteSettingsStore::hasKey(std::string_view key) const {
  const auto connection = connectionForRead();
  std::lock_guard lock(mutex_);
  if (const PendingChange* c = shownChange(key, connection)) return c->kind != PendingChange::Kind::Delete;
  Row row = stored(key, connection);
  return row.type == SQLITE_INTEGER || row.type == SQLITE_TEXT || row.type == SQLITE_NULL;
}

bool SqliteSettingsStore::setInt(std::string_view key, int value) {
  std::unique_lock lock(mutex_);
  pending_.setInt(key, value);
  return requestWrite(lock, {key});
}

bool SqliteSettingsStore::setIntUnless(std::string_view key, int value, std::string_view guard, int atMost) {
  std::unique_lock lock(mutex_);
  pending_.setIntUnless(key, value, guard, atMost);
  return requestWrite(lock, {key});
}

bool SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
  std::unique_lock lock(mutex_);
  pending_.setText(key, value);
  return requestWrite(lock, {key});
}

bool SqliteSettingsStore::deleteKey(std::string_view key) {
  std::unique_lock lock(mutex_);
  pending_.remove(key);
  return requestWrite(lock, {key});
}

bool SqliteSettingsStore::addInts(std::span<const IntChange> changes) {
  auto connection = connectionForRead(true);  // a fold of kinds reads the stored value
  std::unique_lock lock(mutex_);
  auto read = [&](std::string_view k) { return storedInt(k, connection); };
  const std::uint64_t change = ++lastChange_;
  for (const IntChange& c : changes) {
    pending_.add(c.key, c.delta, read);
    versions_.insert_or_assign(std::string(c.key), change);
  }
  if (connection.owns_lock()) connection.unlock();  // the writer needs it
  return waitFor(lock, change);
}

bool SqliteSettingsStore::raiseInt(std::string_view key, int value) {
  auto connection = connectionForRead(true);
  std::unique_lock lock(mutex_);
  pending_.raise(key, value, [&](std::string_view k) { return storedInt(k, connection); });
  if (connection.owns_lock()) connection.unlock();
  return requestWrite(lock, {key});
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
  std::unique_lock lock(mutex_);
  if (pending_.empty()) return true;
  return waitFor(lock, lastChange_);
}

StepOutcome SqliteSettingsStore::transact(const StepDecision& decide) {
  std::unique_lock lock(mutex_);
  if (gathering_ > 0) {
    log::error("settings: a conditional step inside together() is not run");
    return StepOutcome::NotDone;
  }
  if (!writable_) return StepOutcome::NotDone;  // said at open
  auto s = std::make_shared<Step>();
  s->decide = &decide;
  s->deadline = Clock::now() + 2 * writeWait_;  // the wait to start it, and as long again to decide
  steps_.push_back(s);
  if (!kOwnWriter) {
    while (workOnce(lock)) {
    }
    return s->outcome;
  }
  wake_.notify_one();
  waitForWriter(lock, [&] { return s->state == Step::State::Over; });
  if (s->state == Step::State::Queued || s->state == Step::State::Starting) {
    s->dropped = true;  // the writer drops it unrun
    steps_.erase(std::remove(steps_.begin(), steps_.end(), s), steps_.end());
    return StepOutcome::NotDone;
  }
  // decide may be running on the writer with what the caller gave it: waited
  // for. Once its commit is under way (reads see what it stores), a disk that
  // stalls in the commit is waited for no longer than any write.
  done_.wait(lock, [&] { return s->state == Step::State::Over || s->shown; });
  if (waitForWriter(lock, [&] { return s->state == Step::State::Over; })) return s->outcome;
  // The caller goes on as if the commit were over, reads showing what it
  // stores: the kept changes it carries leave pending_ now, so that reads and
  // later writes count each of them once.
  s->toldDone = true;
  settleKept(s->batch);
  s->batch.keptSettled = true;
  return s->ahead;
}

std::string SqliteSettingsStore::saveProblem() const {
  std::lock_guard lock(mutex_);
  // A briefly busy file does not show here, since noteFailure holds back for kBusyPatience.
  return problem_;
}

size_t SqliteSettingsStore::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

bool SqliteSettingsStore::writable() const {
  std::lock_guard lock(mutex_);
  return writable_;
}

void SqliteSettingsStore::retryPending() {
  std::unique_lock lock(mutex_);
  if (pending_.empty() || gathering_ > 0 || Clock::now() < (writable_ ? nextRetry_ : nextReopen_)) return;
  if (!kOwnWriter) {
    while (workOnce(lock)) {
    }
    return;
  }
  wake_.notify_one();
}

bool SqliteSettingsStore::offerNow(std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = ++offersAsked_;
  nextRetry_ = nextReopen_ = {};
  if (!kOwnWriter) {
    while (workOnce(lock)) {
    }
  } else {
    wake_.notify_one();
    done_.wait_for(lock, patience, [&] { return offersMade_ >= ticket; });
  }
  return pending_.empty() && committing_.empty();
}

}  // namespace eng
