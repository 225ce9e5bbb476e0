// settings.db when the file does not take writes at once: another copy of the
// game holds it, copies change the same values at the same moment or create the
// file together, the disk is full, the file or folder is read-only, a page is
// found damaged while the game runs; and the write-ahead log kept to a bounded
// size.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "support/log_lines.h"
#include "support/patient_store.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace {

using eng::SqliteSettingsStore;
namespace fs = std::filesystem;

// A second connection to the file, as another copy of the game has.
class Peer {
 public:
  explicit Peer(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~Peer() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
  }
  long long intOf(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT int_value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    long long v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : LLONG_MIN;
    sqlite3_finalize(st);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A store in `dir` with a player's progress in it: 13 coins and a best of 591.
void storeProgress(const fs::path& dir) {
  auto s = SqliteSettingsStore::open(dir, nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  s->setInt("Coin", 13);
  s->setInt("highScore", 591);
}

// Has the store offer its kept changes once more, as it does now and then.
void retryLater(SqliteSettingsStore& s) { s.offerNow(test::kPatientWrites); }

// Runs body in n child processes that start together; each child's exit code
// is 0 when body returned true. Returns how many failed.
template <class Body>
int inChildrenAtOnce(int n, Body body) {
  int go[2];
  if (pipe(go) != 0) return n;
  std::vector<pid_t> kids;
  for (int i = 0; i < n; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) < 0) _exit(3);
      _exit(body(i) ? 0 : 1);
    }
    kids.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // every child's read returns at once
  int failed = 0;
  for (pid_t k : kids) {
    int status = 0;
    waitpid(k, &status, 0);
    failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  return failed;
}

TEST(SettingsCopies, CoinsAddedByCopiesAtOnceAreAllKeptAndTheBestOnlyRises) {
  test::TempDir dir;
  ASSERT_NE(SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites), nullptr);
  constexpr int kCopies = 4, kCoins = 400;
  int failed = inChildrenAtOnce(kCopies, [&](int copy) {
    auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    if (!s) return false;
    for (int i = 1; i <= kCoins; ++i) {
      s->addInt("Coin", 1);
      s->raiseInt("highScore", copy == 0 ? 10 * i : i);  // copy 0 sets the best; the others trail it
      if (i % 50 == 0) s->retryPending();
    }
    return true;  // the store offers what it kept once more as it closes
  });
  EXPECT_EQ(failed, 0);
  auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  EXPECT_EQ(s->getInt("Coin"), kCopies * kCoins);
  EXPECT_EQ(s->getInt("highScore"), 10 * kCoins);
}

TEST(SettingsCopies, CopiesCreatingTheFileTogetherAllGetTheOneStore) {
  for (int round = 0; round < 12; ++round) {
    test::TempDir dir;
    constexpr int kCopies = 6;
    int failed = inChildrenAtOnce(kCopies, [&](int copy) {
      auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
      if (!s) return false;
      s->setInt("copy" + std::to_string(copy), copy);  // may wait in memory for a peer; written by the close
      s->addInt("Coin", 1);
      return true;
    });
    ASSERT_EQ(failed, 0) << "round " << round;
    auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    EXPECT_EQ(s->getInt("Coin"), kCopies);
    EXPECT_EQ(s->getInt("copy5", -1), 5);
    EXPECT_TRUE(dir.entriesStartingWith("settings.db.damaged-").empty());
  }
}

TEST(SettingsBusy, AHeldFileKeepsChangesInMemoryAndTakesThemWhenReleased) {
  test::TempDir dir;
  auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  s->setInt("Coin", 10);
  test::LogLines log;
  Peer peer(s->file());
  peer.exec("BEGIN IMMEDIATE");
  peer.exec("UPDATE prefs SET int_value = 100 WHERE key = 'Coin'");  // another copy's coins, not yet committed

  EXPECT_FALSE(s->addInt("Coin", 1));
  EXPECT_FALSE(s->addInt("Coin", 2));
  EXPECT_FALSE(s->raiseInt("highScore", 591));
  EXPECT_FALSE(s->setString("OpenDate", "01/02/2026"));
  EXPECT_EQ(s->getInt("Coin"), 13);  // what this copy knows
  EXPECT_EQ(s->getInt("highScore"), 591);
  EXPECT_EQ(s->getString("OpenDate"), "01/02/2026");
  EXPECT_EQ(s->saveProblem(), "") << "a moment's wait is not yet a problem";

  std::this_thread::sleep_for(SqliteSettingsStore::kBusyPatience);
  retryLater(*s);
  EXPECT_EQ(s->saveProblem(), "another program keeps settings.db busy");
  EXPECT_EQ(log.count("progress cannot be saved"), 1);
  retryLater(*s);
  EXPECT_EQ(log.count("progress cannot be saved"), 1) << "said once";

  peer.exec("COMMIT");
  EXPECT_EQ(s->getInt("Coin"), 103);  // the other copy's 100 and our 3
  retryLater(*s);
  EXPECT_EQ(s->pendingCount(), 0u);
  EXPECT_EQ(s->saveProblem(), "");
  EXPECT_EQ(peer.intOf("Coin"), 103);
  EXPECT_EQ(peer.intOf("highScore"), 591);
}

TEST(SettingsBusy, ChangesKeptWhenTheGameEndsAreWrittenAsTheStoreCloses) {
  test::TempDir dir;
  auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  Peer peer(s->file());
  peer.exec("BEGIN IMMEDIATE");
  EXPECT_FALSE(s->addInt("Coin", 7));
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    peer.exec("COMMIT");
  });
  s.reset();  // waits a little longer for the file than a frame may
  release.join();
  EXPECT_EQ(peer.intOf("Coin"), 7);
}

// A page of the file goes bad under the running game (the disk, another
// program): the first read that meets it marks the file damaged, and the next
// write moves it aside and goes on in a fresh store with every value.
TEST(SettingsDamage, APageFoundDamagedWhilePlayingIsMovedAsideAndPlayGoesOn) {
  test::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(storeProgress(dir.path()));  // closed: every page is in the file itself
  auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->getInt("highScore"), 591);
  {
    // Page 3 holds the index of keys; a page type that is no type at all.
    std::fstream f(dir / "settings.db", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(2 * 4096);
    f.put('\x7f');
  }
  Peer(s->file()).exec("PRAGMA user_version = 1");  // a change that makes the store read its pages anew
  test::LogLines log;
  EXPECT_EQ(s->getInt("highScore"), 591) << "the value last read stands";
  EXPECT_TRUE(s->addInt("Coin", 5));
  EXPECT_EQ(s->getInt("Coin"), 18);
  EXPECT_EQ(log.count("is damaged while the game ran"), 1) << testing::PrintToString(log.lines());
  // The file moved aside with its log and shared-memory file, nothing else.
  auto moved = dir.entriesStartingWith("settings.db.damaged-");
  std::sort(moved.begin(), moved.end());
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[1], moved[0] + "-shm");
  s.reset();
  s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  EXPECT_EQ(s->getInt("Coin"), 18);
  EXPECT_EQ(s->getInt("highScore"), 591);
  EXPECT_EQ(dir.entriesStartingWith("settings.db.damaged-").size(), 3u);
}

// A burst of commits, with checkpoints beside them. On a loaded machine a
// write may still be kept in memory for a moment (the disk busy with a
// checkpoint's sync): what counts is the log's size and that every coin is
// saved in the end.
TEST(SettingsLog, TheWriteAheadLogStaysSmall) {
  test::TempDir dir;
  auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  s->setString("JsonDataString", std::string(6000, 'j'));
  uintmax_t largest = 0;
  for (int i = 0; i < 5000; ++i) {
    s->addInt("Coin", 1);
    if (i % 100 == 0) largest = std::max(largest, fs::file_size(dir / "settings.db-wal"));
  }
  EXPECT_EQ(s->getInt("Coin"), 5000);
  EXPECT_TRUE(s->offerNow(test::kPatientWrites)) << "every coin saved";
  EXPECT_LE(largest, 768u * 1024) << "the log grew to " << largest << " bytes";
  s.reset();
  EXPECT_EQ(SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites)->getInt("Coin"), 5000);
}

TEST(SettingsDisk, AFullDiskKeepsTheValuesAndSaysSoOnceThenSavesThemWhenThereIsRoom) {
  test::SmallDisk disk(1 << 20);
  SKIP_UNLESS_MOUNTED(disk);
  auto s = SqliteSettingsStore::open(disk.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->setInt("Coin", 5));
  test::LogLines log;
  disk.fill();
  // Enough writes that some must reach the disk (the log has pages to spare).
  int kept = 0;
  for (int i = 0; i < 300; ++i) kept += !s->addInt("Coin", 1);
  s->setString("JsonDataString", std::string(200000, 'x'));
  EXPECT_GT(kept, 0);
  EXPECT_EQ(s->getInt("Coin"), 305);
  EXPECT_EQ(s->saveProblem(), "the disk is full");
  EXPECT_EQ(log.count("progress cannot be saved"), 1);

  disk.freeUp();
  retryLater(*s);
  EXPECT_EQ(s->saveProblem(), "");
  s.reset();
  s = SqliteSettingsStore::open(disk.path(), nullptr, test::kPatientWrites);
  EXPECT_EQ(s->getInt("Coin"), 305);
  EXPECT_EQ(s->getString("JsonDataString").size(), 200000u);
}

TEST(SettingsDisk, ADiskFullAtLaunchShowsTheStoredProgressAndSavesOnceThereIsRoom) {
  test::SmallDisk disk(1 << 20);
  SKIP_UNLESS_MOUNTED(disk);
  ASSERT_NO_FATAL_FAILURE(storeProgress(disk.path()));
  disk.fill();
  auto s = SqliteSettingsStore::open(disk.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin"), 13);
  EXPECT_EQ(s->getInt("highScore"), 591);
  EXPECT_EQ(s->saveProblem(), "the disk is full");
  EXPECT_FALSE(s->addInt("Coin", 1));
  EXPECT_EQ(s->getInt("Coin"), 14);

  disk.freeUp();
  s->offerNow(test::kPatientWrites);
  EXPECT_TRUE(s->writable());
  EXPECT_EQ(s->saveProblem(), "");
  s.reset();
  EXPECT_EQ(SqliteSettingsStore::open(disk.path(), nullptr, test::kPatientWrites)->getInt("Coin"), 14);
}

TEST(SettingsDisk, AReadOnlyDiskShowsTheStoredProgressAndSaysItCannotBeSaved) {
  test::SmallDisk disk(1 << 20);
  SKIP_UNLESS_MOUNTED(disk);
  ASSERT_NO_FATAL_FAILURE(storeProgress(disk.path()));
  ASSERT_TRUE(disk.remount(true));
  test::LogLines log;
  auto s = SqliteSettingsStore::open(disk.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->writable());
  EXPECT_EQ(s->getInt("Coin"), 13);
  EXPECT_EQ(s->getInt("highScore"), 591);
  EXPECT_EQ(s->saveProblem(), "the data folder is read-only");
  EXPECT_EQ(log.count("cannot be saved"), 1);
  // Play goes on with the true values in memory.
  EXPECT_FALSE(s->addInt("Coin", 2));
  EXPECT_EQ(s->getInt("Coin"), 15);
  s.reset();
  EXPECT_TRUE(disk.remount(false));
}

TEST(SettingsDisk, AReadOnlyFileShowsTheStoredProgressAndSaysItCannotBeSaved) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes to read-only files; the read-only disk test covers this as root";
  test::TempDir dir;
  {
    auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    ASSERT_NE(s, nullptr);
    s->setInt("Coin", 13);
  }
  fs::permissions(dir / "settings.db", fs::perms::owner_read | fs::perms::group_read);
  auto s = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin"), 13);
  EXPECT_EQ(s->saveProblem(), "settings.db is read-only");
  EXPECT_FALSE(s->addInt("Coin", 1));
  EXPECT_EQ(s->getInt("Coin"), 14);
}

}  // namespace
