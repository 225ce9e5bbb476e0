// Conditional steps of the settings stores: a step decides on the values as
// they are now and writes all of what it decided or nothing, also when another
// copy of the game holds the file or changes the same values at the same time.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/settings_store.h"
#include "support/each_settings_store.h"
#include "support/patient_store.h"
#include "support/temp_dir.h"

namespace {

using eng::SettingsTransaction;
using eng::StepOutcome;

// Each TYPED_TEST below runs once for every maker in test::SettingsStores, so all the stores
// listed there are held to the same rules. The base class depends on Maker, which is why the tests
// reach the store through this->store().
template <class Maker>
class SettingsSteps : public test::EachSettingsStore<Maker> {};
TYPED_TEST_SUITE(SettingsSteps, test::SettingsStores, test::SettingsStoreNames);

// Pays price out of "Coin" for "Owned" when the balance covers it.
StepOutcome buy(eng::SettingsStore& s, int price) {
  return s.transact([&](SettingsTransaction& tx) {
    const int coins = tx.getInt("Coin", 0);
    // Declining comes before the first write. A balance equal to the price is enough: 100 coins
    // pay a price of 100 and leave 0.
    if (coins < price) return false;
    tx.setInt("Coin", coins - price);
    // Appends to the text as the step reads it, so a purchase stored by another copy survives: a
    // missing key gives "01", and "02" becomes "021".
    tx.setString("Owned", tx.getString("Owned", "0") + "1");
    return true;
  });
}

TYPED_TEST(SettingsSteps, ADecidedStepWritesAllOfItAndADeclinedOneNothing) {
  auto& s = this->store();
  s.setInt("Coin", 150);
  EXPECT_EQ(buy(s, 100), StepOutcome::Done);
  EXPECT_EQ(s.getInt("Coin"), 50);
  EXPECT_EQ(s.getString("Owned"), "01");
  EXPECT_EQ(buy(s, 100), StepOutcome::Declined);
  EXPECT_EQ(s.getInt("Coin"), 50);
  EXPECT_EQ(s.getString("Owned"), "01");
  // A step that writes and then declines leaves nothing either.
  EXPECT_EQ(s.transact([](SettingsTransaction& tx) {
    // The writes come before the refusal on purpose: they must be undone, which a step that
    // declines first cannot show.
    tx.setInt("Coin", 9999);
    tx.deleteKey("Owned");
    return false;
  }),
            StepOutcome::Declined);
  EXPECT_EQ(s.getInt("Coin"), 50);
  EXPECT_TRUE(s.hasKey("Owned"));
}

// A raise and a guarded write inside a step give what the store's own raiseInt
// and setIntUnless give, and are remembered by their rule until a plain write
// of the same key.
TYPED_TEST(SettingsSteps, ARaiseAndAGuardedWriteInAStepFollowTheStoresRules) {
  // In the second row 4 is already above 2, so the raise is dropped, and "g" at 3 > 2 blocks "k".
  // In the third, raising 2 to 2 changes nothing and leaves no rule, while 0 > 0 is false, so "k"
  // becomes 7.
  const struct {
    const char* name;
    int level, guard;      // "CurrentLevel" and "g" before the step
    int raisedTo, unless;  // the step raises "CurrentLevel" to raisedTo; sets "k" to 7 unless "g" > unless
    int level2, k;         // what they hold after it ("k" was 3)
    bool levelRule, kRule;
  } cases[] = {
      {"both write", 1, 2, 2, 2, 2, 7, true, true},
      {"neither writes", 4, 3, 2, 2, 4, 3, false, false},
      {"raise to the value held", 2, 0, 2, 0, 2, 7, false, true},
  };
  auto& s = this->store();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store lives through all the cases, so each one sets its three keys afresh; "k" left at 7
    // by the first would break the second, which expects 3.
    s.setInt("CurrentLevel", c.level);
    s.setInt("g", c.guard);
    s.setInt("k", 3);
    bool levelRule = false, kRule = false;
    EXPECT_EQ(s.transact([&](SettingsTransaction& tx) {
      tx.raiseInt("CurrentLevel", c.raisedTo);
      tx.setIntUnless("k", 7, "g", c.unless);
      levelRule = tx.rules().count("CurrentLevel") > 0;
      kRule = tx.rules().count("k") > 0;
      EXPECT_EQ(tx.getInt("k"), c.k) << "reads see the step's own writes";
      return true;
    }),
              StepOutcome::Done);
    EXPECT_EQ(s.getInt("CurrentLevel"), c.level2);
    EXPECT_EQ(s.getInt("k"), c.k);
    EXPECT_EQ(levelRule, c.levelRule);
    EXPECT_EQ(kRule, c.kRule);
  }
  // The last case left "CurrentLevel" at 2, so the raise to 9 really writes. The plain 5 must then
  // win although it is lower, which it could not if the raise were still remembered.
  s.transact([](SettingsTransaction& tx) {
    tx.raiseInt("CurrentLevel", 9);
    tx.setInt("CurrentLevel", 5);
    EXPECT_EQ(tx.rules().count("CurrentLevel"), 0U) << "a plain write after the raise is plain";
    return true;
  });
  EXPECT_EQ(s.getInt("CurrentLevel"), 5);
}

TYPED_TEST(SettingsSteps, AStepReadsItsOwnWritesAndAddsWithoutOverflow) {
  auto& s = this->store();
  // Both numbers start one step from their limit, so adding 5 or -5 would overflow a plain int;
  // the sum must stop at INT_MAX or INT_MIN instead.
  s.setInt("Coin", INT_MAX - 1);
  s.setInt("Low", INT_MIN + 1);
  // The text begins with digits, so a lenient parse to 1 would show up against the default of -1.
  s.setString("Date", "01/01/2026");
  EXPECT_EQ(s.transact([](SettingsTransaction& tx) {
    tx.addInt("Coin", 5);
    tx.addInt("Low", -5);
    // A missing key counts as 0, and the second add must see the first: 0 + 3 + 4 = 7.
    tx.addInt("Fresh", 3);
    tx.addInt("Fresh", 4);
    EXPECT_EQ(tx.getInt("Fresh"), 7);
    EXPECT_EQ(tx.getInt("Date", -1), -1) << "text read as a number is the default";
    tx.deleteKey("Date");
    EXPECT_FALSE(tx.hasKey("Date"));
    tx.setString("Text", "x");
    tx.addInt("Text", 2);  // text counts as 0
    return true;
  }),
            StepOutcome::Done);
  EXPECT_EQ(s.getInt("Coin"), INT_MAX);
  EXPECT_EQ(s.getInt("Low"), INT_MIN);
  EXPECT_EQ(s.getInt("Fresh"), 7);
  EXPECT_EQ(s.getInt("Text"), 2);
  EXPECT_FALSE(s.hasKey("Date"));
}

// A second connection to the file, as another copy of the game has.
class Peer {
 public:
  explicit Peer(const std::filesystem::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  // sqlite3_close accepts null, and closing rolls back a transaction left open, so a Peer never
  // holds the file beyond its scope.
  ~Peer() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // SQLite allocates the message, so it has to go back through sqlite3_free, which ignores null.
    sqlite3_free(err);
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(SettingsStepsOnFile, AStepDecidesOnWhatAnotherCopyStoredMeanwhile) {
  test::TempDir dir;
  auto s = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  s->setInt("Coin", 100);
  s->setString("Owned", "0");
  // Reads 100 through the store first, so that a step deciding on a remembered value would wrongly
  // buy once the file says 30.
  EXPECT_EQ(s->getInt("Coin"), 100);
  // The temporary Peer is closed at the end of the statement, so its connection is gone before
  // buy() runs.
  Peer(s->file()).exec(
      "UPDATE prefs SET int_value = 30 WHERE key = 'Coin';"
      "UPDATE prefs SET text_value = '02' WHERE key = 'Owned'");
  EXPECT_EQ(buy(*s, 100), StepOutcome::Declined);
  Peer(s->file()).exec("UPDATE prefs SET int_value = 130 WHERE key = 'Coin'");
  EXPECT_EQ(buy(*s, 100), StepOutcome::Done);
  EXPECT_EQ(s->getInt("Coin"), 30);
  EXPECT_EQ(s->getString("Owned"), "021") << "the other copy's car kept";
}

TEST(SettingsStepsOnFile, AHeldFileRunsNoStepAndTheKeptChangesGoWithTheNextOne) {
  test::TempDir dir;
  auto s = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  s->setInt("Coin", 100);
  {
    Peer peer(s->file());
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and keeps other
    // connections from writing until the COMMIT.
    peer.exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(s->addInt("Coin", 50));  // kept in memory: reads say 150
    EXPECT_EQ(s->getInt("Coin"), 150);
    EXPECT_EQ(buy(*s, 100), StepOutcome::NotDone) << "never decided from memory";
    EXPECT_EQ(s->getInt("Coin"), 150);
    EXPECT_EQ(s->getString("Owned", "none"), "none");
    peer.exec("COMMIT");
  }
  // The price lies between the 100 in the file and the 150 with the kept change, so Done proves
  // the 50 went in first: 150 - 120 = 30.
  EXPECT_EQ(buy(*s, 120), StepOutcome::Done) << "decided on the file with the kept 50 in it";
  EXPECT_EQ(s->pendingCount(), 0u);
  s.reset();
  s = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  EXPECT_EQ(s->getInt("Coin"), 30);
  EXPECT_EQ(s->getString("Owned"), "01");
}

TEST(SettingsStepsOnFile, CopiesSpendingAtOnceNeverSpendMoreThanTheBalance) {
  test::TempDir dir;
  {
    // The inner scope closes this store before the forks, because an SQLite connection must not be
    // carried into a child process.
    auto s = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    ASSERT_NE(s, nullptr);
    s->setInt("Coin", 300);
  }
  // Together the copies ask for 4 * 40 * 10 = 1600 coins out of 300, so the balance runs out while
  // they still compete.
  constexpr int kCopies = 4, kTries = 40, kPrice = 10;
  // The pipe is a starting gate: nothing is ever written to it, and the children wait in read()
  // until the last write end is closed.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> kids;
  for (int copy = 0; copy < kCopies; ++copy) {
    pid_t pid = fork();
    if (pid == 0) {
      // A child that kept its own write end open would never see the end of the pipe and would
      // wait forever.
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) < 0) _exit(3);
      auto s = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
      if (!s) _exit(2);
      const std::string mine = "bought" + std::to_string(copy);
      for (int done = 0, attempts = 0; done < kTries && attempts < 1000000; ++attempts) {
        StepOutcome out = s->transact([&](SettingsTransaction& tx) {
          const int coins = tx.getInt("Coin", 0);
          if (coins < kPrice) return false;
          tx.setInt("Coin", coins - kPrice);
          tx.addInt(mine, 1);
          return true;
        });
        // Done and Declined both count as a try; NotDone means the step was not carried out, so it
        // is tried again, up to the cap on attempts.
        done += out != StepOutcome::NotDone;
      }
      // _exit leaves without running the parent's exit handlers or the rest of the test program in
      // the child.
      _exit(0);
    }
    kids.push_back(pid);
  }
  close(go[0]);
  close(go[1]);
  for (pid_t k : kids) {
    int status = 0;
    waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto s = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  int bought = 0;
  for (int copy = 0; copy < kCopies; ++copy) bought += s->getInt("bought" + std::to_string(copy));
  EXPECT_EQ(bought, 300 / kPrice) << "every coin spent once, on one purchase";
  EXPECT_EQ(s->getInt("Coin"), 0);
}

}  // namespace
