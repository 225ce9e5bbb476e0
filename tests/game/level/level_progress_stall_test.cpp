// Level progress taken as stored while the disk stalls in its commit, whose
// commit then fails: the store keeps it to save later, and by then another copy
// of the game on the same data folder may have played on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "engine/platform/settings.h"
#include "engine/platform/settings_store.h"
#include "game/core/keys.h"
#include "game/level/level_progress.h"
#include "support/patient_store.h"
#include "support/stalling_disk.h"
#include "support/temp_dir.h"

namespace {

using eng::SqliteSettingsStore;
using test::StallingDisk;

// Another copy reaches level 4, carrying 862, while this copy's level 1
// progress waits in memory: once saved, the other copy's level and carried
// score stand, whether this copy finished or crashed its level 1.
TEST(LevelProgressKept, ProgressKeptAfterAFailedCommitLeavesAnotherCopysLaterLevel) {
  struct Case {
    const char* name;
    std::function<void(game::LevelProgress&)> play;
    size_t kept;       // keys the failed commit leaves kept in memory
    int level, score;  // what reads show once the step is taken as stored
  };
  const Case cases[] = {
      {"finished", [](game::LevelProgress& p) { p.finished(1, 251); }, 2, 2, 251},
      {"crashed", [](game::LevelProgress& p) { p.crashed(1); }, 1, 1, 0},
  };
  constexpr int kFailing = 1 << 30;  // every write fails until told otherwise
  StallingDisk& disk = StallingDisk::get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    ASSERT_TRUE(eng::Settings::open(dir.path()));  // the game's own short wait
    auto& s = dynamic_cast<SqliteSettingsStore&>(eng::Settings::get());
    s.setInt(game::keys::CurrentLevel, 1);
    s.setInt(game::keys::PreviousScore, 100);
    ASSERT_TRUE(s.offerNow(test::kPatientWrites));

    // The step is decided within the game's short wait; on a loaded machine
    // the writer may not get a core that soon, and the step is tried again.
    disk.stall(true);
    game::LevelProgress progress;
    for (int attempt = 0; attempt < 100 && (attempt == 0 || progress.waiting()); ++attempt) {
      auto play = std::async(std::launch::async, [&] { c.play(progress); });
      const bool answered = play.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
      if (!answered) disk.stall(false);
      ASSERT_TRUE(answered) << "the level's end waited for the stalled disk";
    }
    ASSERT_FALSE(progress.waiting()) << "the step was taken as stored";
    EXPECT_GT(disk.waiting(), 0) << "the commit is still held by the disk";
    EXPECT_EQ(s.getInt(game::keys::CurrentLevel), c.level);
    EXPECT_EQ(s.getInt(game::keys::PreviousScore), c.score);

    disk.failWrites(kFailing);
    disk.stall(false);
    for (int poll = 0; s.pendingCount() != c.kept && poll < 60000; ++poll)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(s.pendingCount(), c.kept) << "the commit failed and what it held is kept";

    // The other copy writes through the system's own file layer, which the
    // failing one does not touch.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(s.file().c_str(), &other, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
    sqlite3_busy_timeout(other, 60000);
    EXPECT_EQ(
        sqlite3_exec(other,
                     "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES('CurrentLevel', 4, NULL);"
                     "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES('PreviousScore', 862, NULL);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);

    disk.failWrites(0);
    EXPECT_TRUE(s.offerNow(test::kPatientWrites));
    eng::Settings::close();
    auto after = SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getInt(game::keys::CurrentLevel), 4) << "the stored level only rises";
    EXPECT_EQ(after->getInt(game::keys::PreviousScore), 862) << "the carried score stays with its level";
  }
}

}  // namespace
