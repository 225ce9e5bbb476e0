// A disk that stalls rather than refuses (frozen, or a network disk gone
// quiet): the game's writes come back at once with the change kept in memory,
// and reach the file when the disk answers again. The stall is made by an
// SQLite file layer of the test's own whose writes and syncs wait while it is on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/platform/settings_store.h"
#include "support/patient_store.h"
#include "support/temp_dir.h"

namespace {

using eng::SqliteSettingsStore;

// The system's file layer with writes, syncs and truncations that wait while
// the disk is stalled. Made the default for the test's whole run.
class StallingDisk {
 public:
  static StallingDisk& get() {
    static StallingDisk disk;
    return disk;
  }
  void stall(bool on) {
    {
      std::lock_guard lock(mutex_);
      stalled_ = on;
    }
    resumed_.notify_all();
  }
  int waiting() const { return waiting_; }
  // The next n writes, once the disk answers, fail as a failing disk's do.
  void failWrites(int n) { failing_ = n; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
  };

  StallingDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "skivo-stalling";
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  void waitWhileStalled() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    resumed_.wait(lock, [&] { return !stalled_; });
    --waiting_;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = get().real_->xOpen(get().real_, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &get().methodsFor(file->real->pMethods) : nullptr;
    return rc;
  }

  const sqlite3_io_methods& methodsFor(const sqlite3_io_methods* realMethods) {
    std::lock_guard lock(mutex_);
    realMethods_ = realMethods;
    methods_ = *realMethods;
    methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
      return real(f)->pMethods->xRead(real(f), p, n, at);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
      get().waitWhileStalled();
      if (get().failing_.fetch_sub(1) > 0) return SQLITE_IOERR_WRITE;
      return real(f)->pMethods->xWrite(real(f), p, n, at);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      get().waitWhileStalled();
      return real(f)->pMethods->xTruncate(real(f), size);
    };
    methods_.xSync = [](sqlite3_file* f, int flags) {
      get().waitWhileStalled();
      return real(f)->pMethods->xSync(real(f), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return real(f)->pMethods->xFileSize(real(f), size);
    };
    methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    };
    methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int drop) { return real(f)->pMethods->xShmUnmap(real(f), drop); };
    methods_.iVersion = 2;  // no memory-mapped reads, so that every write passes through xWrite
    return methods_;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  const sqlite3_io_methods* realMethods_ = nullptr;
  sqlite3_io_methods methods_{};
  std::mutex mutex_;
  std::condition_variable resumed_;
  bool stalled_ = false;
  std::atomic<int> waiting_ = 0;
  std::atomic<int> failing_ = 0;
};

// Runs call on a thread of its own; true when it came back within the patience
// (a call that waits for the stalled disk does not, until the disk answers).
template <class Call>
bool answersWhileStalled(std::future<Call>& call) {
  return call.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

// A purchase of car "01" for price, taken on a thread of its own while the
// disk is stalled: its outcome, or nullopt (with the disk let go) when it
// waited for the disk.
std::optional<eng::StepOutcome> buyWhileStalled(SqliteSettingsStore& s, int price) {
  auto buy = std::async(std::launch::async, [&] {
    return s.transact([price](eng::SettingsTransaction& tx) {
      if (tx.getInt("Coin") < price) return false;
      tx.addInt("Coin", -price);
      tx.setString("MasterBuyItem", "01");
      return true;
    });
  });
  if (answersWhileStalled(buy)) return buy.get();
  StallingDisk::get().stall(false);
  return std::nullopt;
}

TEST(SettingsStall, AWriteToAStalledDiskComesBackAndIsSavedWhenTheDiskAnswers) {
  StallingDisk& disk = StallingDisk::get();
  test::TempDir dir;
  auto s = SqliteSettingsStore::open(dir.path());  // the game's own short wait
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->setInt("Music", 1) || s->offerNow(test::kPatientWrites));

  disk.stall(true);
  auto write = std::async(std::launch::async, [&] { return s->addInt("Coin", 120); });
  const bool answered = answersWhileStalled(write);
  if (!answered) disk.stall(false);
  ASSERT_TRUE(answered) << "the write waited for the stalled disk";
  EXPECT_FALSE(write.get()) << "not saved yet";
  EXPECT_EQ(s->getInt("Coin"), 120);
  for (int poll = 0; disk.waiting() == 0 && poll < 60000; ++poll)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(disk.waiting(), 0) << "the disk never held the writer";

  // More play while the disk is still stalled: each call comes back, and a
  // conditional step cannot be decided on the file, so it is not done.
  auto more = std::async(std::launch::async, [&] {
    s->addInt("Coin", 5);
    s->raiseInt("highScore", 305);
    return s->transact([](eng::SettingsTransaction& tx) {
      tx.addInt("Coin", -100);
      return true;
    });
  });
  const bool moreAnswered = answersWhileStalled(more);
  if (!moreAnswered) disk.stall(false);
  ASSERT_TRUE(moreAnswered) << "play waited for the stalled disk";
  EXPECT_EQ(more.get(), eng::StepOutcome::NotDone);
  EXPECT_EQ(s->getInt("Coin"), 125);
  EXPECT_EQ(s->getInt("highScore"), 305);

  disk.stall(false);
  EXPECT_TRUE(s->offerNow(test::kPatientWrites));
  s.reset();
  auto after = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  EXPECT_EQ(after->getInt("Coin"), 125);
  EXPECT_EQ(after->getInt("highScore"), 305);
}

// A step decided on the file whose commit then stalls: the game goes on at
// once with the step done and shown, and should the commit fail when the disk
// answers, what the step wrote is kept (under what was played since) and saved.
TEST(SettingsStall, AStepWhoseCommitStallsIsDoneAtOnceAndKeptShouldTheCommitFail) {
  StallingDisk& disk = StallingDisk::get();
  test::TempDir dir;
  auto s = SqliteSettingsStore::open(dir.path());  // the game's own short wait
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->setInt("Coin", 500) || s->offerNow(test::kPatientWrites));

  disk.stall(true);
  // The step is decided within the game's short wait; on a loaded machine the
  // writer may not get a core that soon, which is a plain "not done" with
  // nothing stored, as a player would see: the purchase is simply tried again.
  eng::StepOutcome bought = eng::StepOutcome::NotDone;
  for (int attempt = 0; attempt < 100 && bought == eng::StepOutcome::NotDone; ++attempt) {
    ASSERT_EQ(s->getInt("Coin"), 500) << "a step not done stored nothing";
    const auto outcome = buyWhileStalled(*s, 100);
    ASSERT_TRUE(outcome) << "the step waited for its stalled commit";
    bought = *outcome;
  }
  EXPECT_EQ(bought, eng::StepOutcome::Done);
  EXPECT_GT(disk.waiting(), 0) << "the commit is still held by the disk";
  EXPECT_EQ(s->getInt("Coin"), 400);
  EXPECT_EQ(s->getString("MasterBuyItem"), "01");
  s->addInt("Coin", 5);  // a coin picked up meanwhile
  EXPECT_EQ(s->getInt("Coin"), 405);

  disk.failWrites(1);
  disk.stall(false);
  EXPECT_TRUE(s->offerNow(test::kPatientWrites));
  disk.failWrites(0);
  EXPECT_EQ(s->getInt("Coin"), 405);
  s.reset();
  auto after = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  EXPECT_EQ(after->getInt("Coin"), 405);
  EXPECT_EQ(after->getString("MasterBuyItem"), "01");
}

// A change kept in memory (its write failed) is carried by the next step and
// saved with it. While that step's commit stalls, and should it then fail,
// reads, later play and the file count the kept change once and the step's
// charge once.
TEST(SettingsStall, AKeptChangeCarriedByAStalledStepCountsOnce) {
  struct Case {
    const char* name;
    bool (*keep)(SqliteSettingsStore& s, int coins);  // a pickup of 5 whose write fails
    int price;
    eng::StepOutcome outcome;
    int change;        // what the pickup and the purchase leave on the balance
    const char* item;  // what the purchase stores
    size_t kept;       // keys kept in memory once the commit failed
  };
  auto add = [](SqliteSettingsStore& s, int) { return s.addInt("Coin", 5); };
  auto set = [](SqliteSettingsStore& s, int coins) { return s.setInt("Coin", coins + 5); };
  const Case cases[] = {
      {"kept addition, bought", add, 100, eng::StepOutcome::Done, 5 - 100, "01", 2},
      {"kept value, bought", set, 100, eng::StepOutcome::Done, 5 - 100, "01", 2},
      {"kept addition, too dear", add, 100000, eng::StepOutcome::Declined, 5, "", 1},
  };
  constexpr int kFailing = 1 << 30;  // every write fails until told otherwise
  StallingDisk& disk = StallingDisk::get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    auto s = SqliteSettingsStore::open(dir.path());  // the game's own short wait
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->setInt("Coin", 500) || s->offerNow(test::kPatientWrites));

    // The writer may not get a core within the game's short wait, or may
    // offer the kept change again first and be held by the stalled disk: the
    // purchase is then not done, and tried again from the start.
    int coins = 0;
    eng::StepOutcome outcome = eng::StepOutcome::NotDone;
    for (int attempt = 0; attempt < 100 && outcome == eng::StepOutcome::NotDone; ++attempt) {
      coins = s->getInt("Coin");
      disk.failWrites(kFailing);
      EXPECT_FALSE(c.keep(*s, coins));
      for (int poll = 0; s->saveProblem().empty() && poll < 60000; ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_EQ(s->pendingCount(), 1U) << "the pickup is kept in memory";
      ASSERT_EQ(s->getInt("Coin"), coins + 5);
      disk.stall(true);
      disk.failWrites(0);
      const auto bought = buyWhileStalled(*s, c.price);
      ASSERT_TRUE(bought) << "the step waited for its stalled commit";
      outcome = *bought;
      if (outcome != eng::StepOutcome::NotDone) break;
      disk.stall(false);
      ASSERT_TRUE(s->offerNow(test::kPatientWrites));
    }
    ASSERT_EQ(outcome, c.outcome);
    EXPECT_GT(disk.waiting(), 0) << "the commit is still held by the disk";
    EXPECT_EQ(s->getInt("Coin"), coins + c.change) << "while the commit stalls";
    EXPECT_FALSE(s->offerNow(std::chrono::milliseconds(20))) << "nothing is saved yet";

    disk.failWrites(kFailing);
    disk.stall(false);
    for (int poll = 0; s->pendingCount() != c.kept && poll < 60000; ++poll)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(s->pendingCount(), c.kept) << "the commit failed and what it held is kept";
    EXPECT_EQ(s->getInt("Coin"), coins + c.change) << "after the commit failed";
    EXPECT_EQ(s->getString("MasterBuyItem"), c.item);
    s->addInt("Coin", 5);
    EXPECT_EQ(s->getInt("Coin"), coins + c.change + 5) << "after a later pickup";

    disk.failWrites(0);
    EXPECT_TRUE(s->offerNow(test::kPatientWrites));
    s.reset();
    auto after = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    EXPECT_EQ(after->getInt("Coin"), coins + c.change + 5) << "as saved";
    EXPECT_EQ(after->getString("MasterBuyItem"), c.item);
  }
}

}  // namespace
