#pragma once
// The persistent settings store: string keys holding either a 32-bit signed
// integer or a text. Reads take a default that absent keys (and keys holding the
// other type) yield.
//
// On disk it is `settings.db` in the data directory, an SQLite database in WAL
// mode with one table:
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);
// with exactly one of the two values set per row. Keys the game adds beyond its
// fixed key table begin with "skivo.".
//
// Durability: every write is one committed transaction, in WAL mode with
// synchronous=NORMAL. A commit has written its WAL frames to the file (the
// kernel's page cache) before a write call returns true, so a killed or crashed
// process loses nothing so saved. Only an operating-system crash or a power cut can drop
// the last few commits, and even then the database stays consistent.
//
// A file that does not take a write at once (another program holds it, the disk
// is full, the file or folder is read-only) never holds up a frame: the change
// is kept in memory, reads see it, and it is written with whatever else waits as
// soon as the file takes it. saveProblem() says why while it does not.
//
// Balance-like values change through addInts() and raiseInt(), whose arithmetic
// runs inside the store: copies of the game sharing a data directory then never
// overwrite each other's coins or best score. A change that depends on what the
// values are (a price paid only if the balance covers it, a day claimed only if
// nobody claimed it) is a step of transact(), decided on the values in the file.
//
// Integers that someone else stored outside the 32-bit range read clamped to
// INT_MIN..INT_MAX (a hand-edited balance of 5000000000 reads as the most a
// balance can hold, not as nothing). A row whose shape is not "integer, no text"
// or "text, no integer" reads as the default for both kinds of read.
#include <sys/types.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/pending_writes.h"
#include "engine/platform/settings_checkpointer.h"
#include "engine/platform/settings_transaction.h"
#include "engine/platform/sqlite_handle.h"

namespace eng {

// One integer change of addInts().
struct IntChange {
  std::string_view key;
  std::int64_t delta;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue = "") const = 0;
  virtual bool hasKey(std::string_view key) const = 0;

  // Writes return true once the change is saved; false when it is kept in
  // memory for now (reads already see it) until the store takes it.
  virtual bool setInt(std::string_view key, int value) = 0;
  virtual bool setString(std::string_view key, std::string_view value) = 0;
  virtual bool deleteKey(std::string_view key) = 0;
  // Adds each delta to its key's integer (an absent key, or one holding text,
  // counts as 0), sticking at INT_MIN/INT_MAX; all of them as one step.
  virtual bool addInts(std::span<const IntChange> changes) = 0;
  bool addInt(std::string_view key, std::int64_t delta) {
    const IntChange c{key, delta};
    return addInts({&c, 1});
  }
  // Stores value unless the key already holds an integer at least as large.
  virtual bool raiseInt(std::string_view key, int value) = 0;
  // Stores value in key unless guard holds an integer greater than atMost,
  // decided when the change is written (another copy's writes included), for
  // a value that belongs with another: a score carried into a level is never
  // stored beside a later level. Reads while it is kept in memory decide on
  // the values they see.
  virtual bool setIntUnless(std::string_view key, int value, std::string_view guard, int atMost) = 0;

  // Runs changes (calls to the writes above) and stores them all as one step:
  // a kill leaves either none or all of them (a price paid and the car owned).
  // Returns true when they are saved.
  virtual bool together(const std::function<void()>& changes) {
    changes();
    return true;
  }

  // A conditional step, as one write transaction: decide reads the values as
  // they are in the file now (another copy's writes included, and this copy's
  // changes still kept in memory applied over them), returns true to store what
  // it wrote through tx and false to store nothing. When the file does not take
  // the transaction within the short wait of a write (busy, full, read-only,
  // a read fails), nothing is written and the step reports NotDone; decide may
  // then not have run. Never a guess from values kept in memory. A step decided
  // on the file whose commit outlasts the wait of a write reports what it
  // decided and shows what it wrote at once; should that commit fail, its writes
  // stay kept in memory and are saved later. decide runs before transact()
  // returns and must use only tx, not the store. Not for use inside together().
  virtual StepOutcome transact(const StepDecision& decide) = 0;

  // True when values outlive the process.
  virtual bool persistent() const = 0;
  // Why changes are not being saved right now, in words for the player ("the
  // disk is full"); empty while they are.
  virtual std::string saveProblem() const { return {}; }
  // Offers the changes kept in memory to the file again; cheap when there are
  // none. Called once a frame.
  virtual void retryPending() {}
};

// settings.db in a data directory.
//
// Threads: a writer thread of the store's own does every write, commit and
// checkpoint, so that a disk that stalls never holds up a frame. A write call
// waits for its commit at most writeWait (kWriteWaitMs in a game played in real
// time); past that it returns false with the change kept in memory, and the
// writer saves it when the disk answers. Reads go to the file while the writer
// is idle (so other copies' writes show at once) and are served from the
// values last read while it is busy; the whole table is read at open, so a
// read played in real time never waits for the disk.
class SqliteSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";
  // How long a write may wait for its commit (another copy holding the file, a
  // slow or stalled disk) before it is kept in memory instead; a frame is 16 ms.
  static constexpr int kWriteWaitMs = 3;
  // How long the writer waits for another copy holding the file before it
  // keeps the changes for a later offer. It waits on its own thread, so this
  // holds no frame: it only rides out another copy's commit on a loaded machine.
  static constexpr int kLockWaitMs = 100;
  // Changes kept in memory are offered to the file at most this often, and the
  // path is looked at this often to see that it still leads to the open file.
  static constexpr std::chrono::milliseconds kRetryEvery{250};
  // A file opened read-only is tried for writing again this often while
  // changes wait (the disk may have been freed, the folder made writable).
  static constexpr std::chrono::milliseconds kReopenEvery{1000};
  // A file that stays busy this long is reported as not saving.
  static constexpr std::chrono::milliseconds kBusyPatience{2000};

  // Opens dataDir/settings.db, creating the directory and the file as needed
  // (see openSettingsFile for damaged files). A file that can be read but not
  // written opens read-only: its values show and saveProblem() says why.
  // Returns null, with a log line and *why set, when no database can be had
  // there: the file is then left untouched. writeWait bounds the wait of each
  // write and conditional step.
  static std::unique_ptr<SqliteSettingsStore> open(
      const std::filesystem::path& dataDir, std::string* why = nullptr,
      std::chrono::milliseconds writeWait = std::chrono::milliseconds(kWriteWaitMs));

  // Stops the writer and offers what is still kept in memory one last time,
  // waiting longer (a stalled disk holds the exit, never a frame).
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int getInt(std::string_view key, int defaultValue = 0) const override;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const override;
  bool hasKey(std::string_view key) const override;
  bool setInt(std::string_view key, int value) override;
  bool setString(std::string_view key, std::string_view value) override;
  bool deleteKey(std::string_view key) override;
  bool addInts(std::span<const IntChange> changes) override;
  bool raiseInt(std::string_view key, int value) override;
  bool setIntUnless(std::string_view key, int value, std::string_view guard, int atMost) override;
  bool together(const std::function<void()>& changes) override;
  // Runs on the writer while the caller waits. A step that has not started
  // within writeWait (the writer busy with a stalled disk, another copy holding
  // the file), or whose decide ends later than twice that, is dropped unstored:
  // NotDone, and nothing of it is ever written. Once its commit has begun the
  // caller waits for the outcome, so NotDone always means "not stored".
  StepOutcome transact(const StepDecision& decide) override;
  bool persistent() const override { return true; }
  std::string saveProblem() const override;
  // Wakes the writer when kept changes are due for another offer; never waits.
  void retryPending() override;
  // Has the writer offer kept changes (and look at the path) now, whatever
  // the pause between offers, and waits up to patience for that offer to end.
  // True when nothing waits in memory afterwards, nor in a step's commit
  // still under way.
  bool offerNow(std::chrono::milliseconds patience);

  const std::filesystem::path& file() const { return file_; }
  bool writable() const;
  // Keys whose changes wait in memory.
  size_t pendingCount() const;

 private:
  // A row as last read: which value it holds (SQLITE_INTEGER, SQLITE_TEXT, or
  // SQLITE_NULL for none or an odd shape) and that value.
  struct Row {
    int type = 0;
    std::int64_t number = 0;
    std::string text;
  };
  using Changes = std::map<std::string, PendingChange, std::less<>>;
  // The pending changes the writer took for one transaction.
  struct Batch {
    Changes changes;
    std::map<std::string, std::uint64_t, std::less<>> versions;  // each key's change number when taken
    std::uint64_t upTo = 0;                                      // every change numbered up to this is in it
    bool keptSettled = false;  // its changes left pending_ already (a step told done before its commit ended)
  };
  struct Step;

  SqliteSettingsStore(SqliteDb db, std::filesystem::path file, bool writable, std::string readOnlyReason,
                      std::chrono::milliseconds writeWait);

  // Connection side: the caller holds connection_.
  bool prepareStatements();
  void install(SqliteDb db);
  void loadAll();
  int fetchRow(std::string_view key, Row* row) const;
  int writeChange(const std::string& key, const PendingChange& change);
  // Writes the changes kept in memory into the transaction under way.
  int writeKept(const Changes& changes);
  int writeBatch(const Batch& batch, std::vector<std::pair<std::string, Row>>* after, std::string* message);
  int commit();
  void checkpointIfDue();
  bool reopenForWriting();
  // Makes sure the connection is to a sound file at file_: a damaged one is
  // moved aside, and when it was damaged, deleted or replaced, what it still
  // gives (and the values read from it before) goes into a fresh store at the
  // path. False when no store can be had there now.
  bool keepFileAtPath();
  // The row of key inside a step's transaction: Unreadable when the read fails.
  SettingsTransaction::Stored readInTransaction(std::string_view key, int* failure);
  // Writes what a decided step wrote; the caller holds the transaction.
  int writeStep(const SettingsTransaction& tx);
  void runStep(Step& step);
  // One offer of the kept changes to the file.
  void offer();
  // What the writer does when woken: a waiting step, or an offer when one is
  // asked for or due. False when there is nothing to do now. The caller holds
  // lock on mutex_ (released while it works).
  bool workOnce(std::unique_lock<std::mutex>& lock);
  void writerLoop();

  // The connection for a read, taken before mutex_, or not owned when the
  // writer is at work. Played in real time (writeWait of kWriteWaitMs) a read
  // never waits for it; with a longer writeWait (fixed frames) a read waits for
  // the writer's work under way, up to writeWait, and not at all once such a
  // wait has run out until the writer is done. fold: for the stored value a
  // write folds into a kept change; never waits.
  std::unique_lock<std::timed_mutex> connectionForRead(bool fold = false) const;

  // State side: the caller holds mutex_. The connection is used when
  // connection (from connectionForRead) owns it; otherwise the value last read.
  Row stored(std::string_view key, const std::unique_lock<std::timed_mutex>& connection) const;
  std::optional<std::int64_t> storedInt(std::string_view key,
                                        const std::unique_lock<std::timed_mutex>& connection) const;
  // The kept change of key as reads see it (PendingWrites::shown), its guard
  // read through connection.
  const PendingChange* shownChange(std::string_view key, const std::unique_lock<std::timed_mutex>& connection) const;
  Batch takeBatch() const;
  // The changes of batch leave pending_, as written.
  void settleKept(const Batch& batch);
  void settle(const Batch& batch, const std::vector<std::pair<std::string, Row>>& after);
  // A step whose caller was told it is done, and whose commit then failed:
  // what it showed is kept to be saved later (wrote: its decide's writes were
  // part of it, written: their keys, rules: the rule each raise or guarded
  // write followed, kept as that rule; message: why the commit failed).
  void keepToldStep(const Step& step, bool wrote, const std::set<std::string, std::less<>>& written,
                    const std::map<std::string, PendingChange, std::less<>>& rules, const std::string& message);
  // How a transaction of batch ended: settled, or kept with the failure noted.
  // Takes mutex_ itself.
  // alsoThen runs under the same lock, first.
  void publish(const Batch& batch, const std::vector<std::pair<std::string, Row>>& after, int rc,
               const std::string& message, const std::function<void()>& alsoThen = {});
  // Numbers a change to keys, wakes the writer and waits for the commit.
  bool requestWrite(std::unique_lock<std::mutex>& lock, std::initializer_list<std::string_view> keys);
  bool waitFor(std::unique_lock<std::mutex>& lock, std::uint64_t change);
  // Waits on done_ until ready() holds or writeWait_ has passed. A run of
  // fixed frames waits that long for a writer that is getting on (a slow
  // commit, another copy holding the file), but once the disk itself holds the
  // writer (frozen, gone quiet) no longer than a game played in real time.
  bool waitForWriter(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);
  // True once the writer, at a commit, has been asleep on the disk for the
  // real-time wait (asleepSince: since when a waiter saw it so); waits are
  // then short until the writer's work ends.
  bool diskHoldsWriter(std::optional<std::chrono::steady_clock::time_point>& asleepSince) const;
  void noteSaved();
  void noteFailure(int rc, const std::string& message);
  void noteProblem(const std::string& reason);

  const std::filesystem::path file_;
  const std::chrono::milliseconds writeWait_;
  std::string readOnlyReason_;
  SettingsCheckpointer checkpointer_;

  // Connection side, under connection_ (the writer holds it while it works; a
  // read takes it only when it is free).
  mutable std::timed_mutex connection_;
  mutable std::atomic<bool> writerHeld_ = false;  // a read's wait ran out: reads wait no more until it is done
  std::atomic<bool> writerSyncing_ = false;       // the writer checkpoints or makes a file: slow on purpose
  std::atomic<pid_t> writerThread_ = 0;           // the writer's thread id, to ask the system whether the disk holds it
  SqliteDb db_;
  std::optional<std::pair<dev_t, ino_t>> fileId_;  // the file open, as the path led to it (set under both locks)
  mutable std::atomic<bool> damaged_ = false;      // a read or write met a damaged page
  mutable bool readFailureLogged_ = false;
  int walPages_ = 0;  // pages in the log after the last commit
  // walPages_ when a checkpoint beside the writes was last asked for; 0: not since the log began.
  int checkpointAskedAt_ = 0;
  SqliteStatement select_, all_, begin_, commit_, rollback_, putInt_, putText_, delete_, addInt_, raiseInt_,
      putIntUnless_;

  // State side, under mutex_ (taken after connection_ when both are held).
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  bool writable_;
  PendingWrites pending_;
  std::map<std::string, std::uint64_t, std::less<>> versions_;  // each key's latest change number
  std::uint64_t lastChange_ = 0, savedUpTo_ = 0, failedUpTo_ = 0;
  std::uint64_t offersAsked_ = 0, offersMade_ = 0;
  std::deque<std::shared_ptr<Step>> steps_;
  int gathering_ = 0;  // inside together(): writes wait for its end
  bool stopping_ = false;
  mutable std::map<std::string, Row, std::less<>> lastRead_;
  std::map<std::string, Row, std::less<>> committing_;  // what the step being committed stores
  std::string problem_;
  std::optional<std::chrono::steady_clock::time_point> busySince_;
  std::chrono::steady_clock::time_point nextRetry_{}, nextReopen_{}, nextPathCheck_{};

  std::thread writer_;  // last: started once everything above is set
};

}  // namespace eng
