// A disk that stalls rather than refuses (frozen, or a network disk gone
// quiet): the game's writes come back at once with the change kept in memory,
// and reach the file when the disk answers again. The stall is made by an
// SQLite file layer of the test's own whose writes and syncs wait while it is on.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "engine/platform/settings_store.h"
#include "support/patient_store.h"
#include "support/stalling_disk.h"
#include "support/temp_dir.h"

namespace {

using eng::SqliteSettingsStore;
using test::StallingDisk;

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
