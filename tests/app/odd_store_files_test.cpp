// The real game on a settings.db that is not what it seems: damaged bytes, a
// named pipe, a file deleted or replaced while the game runs. The game starts,
// keeps the progress that can still be read, moves the odd file aside (never
// deleting it) and says so in its log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/platform/settings_store.h"
#include "support/child_process.h"
#include "support/live_child.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class OddStoreFiles : public testing::Test {
 protected:
  fs::path data() const { return dir_ / "data"; }
  fs::path db() const { return data() / eng::SqliteSettingsStore::kFileName; }
  std::vector<std::string> args() const {
    return {SKIVO_BIN, "--headless", "--seed", "4", "--data-dir", data().string(), "--script", "-"};
  }
  // The entries of the data folder moved aside as damaged.
  std::vector<fs::path> movedAside() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(data()))
      if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) out.push_back(e.path());
    return out;
  }
  // A store written by the game's own code: 120 coins, a best of 305, a date.
  void storeProgress() const {
    auto s = eng::SqliteSettingsStore::open(data());
    ASSERT_NE(s, nullptr);
    s->setInt("Coin", 120);
    s->setInt("highScore", 305);
    s->setString("OpenDate", "01/01/2027");
  }
  test::TempDir dir_{"skivo-odd-"};
};

// Byte changes to a store, each of a kind that left every later launch playing
// from nothing (or blind to a stored value) until the file was moved aside.
struct ByteChange {
  const char* name;
  void (*change)(std::string& bytes);
  const char* logged;  // what the log line says was wrong
};

class DamagedStore : public OddStoreFiles, public testing::WithParamInterface<ByteChange> {};

TEST_P(DamagedStore, IsMovedAsideAndTheProgressItHoldsIsKept) {
  ASSERT_NO_FATAL_FAILURE(storeProgress());
  std::string bytes = test::readFile(db());
  GetParam().change(bytes);
  test::writeFile(db(), bytes);

  test::ChildRun run;
  run.args = args();
  run.stdinText = "frames 2\ndump\nwait 8\nautopilot on\nwait 20\n";
  auto r = test::runChild(run, dir_.path());
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_FALSE(r.lines().empty());
  auto dump = json::parse(r.lines()[0]);
  EXPECT_EQ(dump["coins"], 120);
  EXPECT_EQ(dump["highScore"], 305);
  EXPECT_NE(r.err.find(GetParam().logged), std::string::npos) << r.err;
  auto moved = movedAside();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(test::readFile(moved[0]), bytes) << "the damaged file is kept as it was";

  // The fresh store took the play and is not moved again.
  auto s = eng::SqliteSettingsStore::open(data());
  ASSERT_NE(s, nullptr);
  EXPECT_GE(s->getInt("Coin"), 120);
  EXPECT_EQ(s->getInt("highScore"), 305);
  EXPECT_EQ(s->getString("OpenDate"), "01/01/2027");
  EXPECT_EQ(movedAside().size(), 1u);
}

// The primary-key index of the game's file lies on its last page (after the
// table's), so the key's last copy in the file is its index entry.
void changeIndexedKey(std::string& bytes) {
  const size_t inTable = bytes.find("highScore"), inIndex = bytes.rfind("highScore");
  ASSERT_NE(inTable, inIndex);
  bytes[inIndex + 8] = 'f';
}

INSTANTIATE_TEST_SUITE_P(ByteChanges, DamagedStore,
                         testing::Values(ByteChange{"AnUnsupportedSchemaFormat", [](std::string& b) { b[47] = 5; },
                                                    "read schema: unsupported file format"},
                                         ByteChange{"AKeyChangedInTheIndex", changeIndexedKey, "missing from index"}),
                         [](const auto& c) { return std::string(c.param.name); });

// A named pipe where the store or one of the files SQLite keeps beside it
// belongs: opening it would block the launch for ever. It is refused as not a
// regular file and moved aside with the store; what the store holds is kept.
struct PipeAt {
  const char* name;
  const char* suffix;  // after settings.db
};

class NamedPipe : public OddStoreFiles, public testing::WithParamInterface<PipeAt> {};

TEST_P(NamedPipe, IsMovedAsideWithTheStoreAndTheGameStarts) {
  const std::string suffix = GetParam().suffix;
  if (!suffix.empty()) {
    ASSERT_NO_FATAL_FAILURE(storeProgress());
  }
  fs::create_directories(data());
  const fs::path pipe = db().string() + suffix;
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  test::LiveChild game(args(), dir_ / "stderr");
  ASSERT_TRUE(game.send("frames 2\ndump\n"));
  auto line = game.readLine();
  if (!line) ::close(::open(pipe.c_str(), O_RDWR | O_NONBLOCK));  // lets a blocked open go on
  ASSERT_TRUE(line) << "the launch blocked on the pipe";
  EXPECT_EQ(json::parse(*line)["coins"], suffix.empty() ? 0 : 120);
  EXPECT_EQ(json::parse(*line)["highScore"], suffix.empty() ? 0 : 305);
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);
  auto moved = movedAside();
  ASSERT_EQ(moved.size(), suffix.empty() ? 1u : 2u);
  std::sort(moved.begin(), moved.end());
  EXPECT_EQ(fs::symlink_status(moved.back()).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_regular_file(db()));
  EXPECT_FALSE(fs::exists(pipe) && !fs::is_regular_file(pipe));
  EXPECT_NE(test::slurp(dir_ / "stderr").find("not a regular file"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, NamedPipe,
                         testing::Values(PipeAt{"TheStore", ""}, PipeAt{"ItsLog", "-wal"},
                                         PipeAt{"ItsSharedMemory", "-shm"}, PipeAt{"ItsJournal", "-journal"}),
                         [](const auto& c) { return std::string(c.param.name); });

// The store's file goes from under the running game: the data folder deleted,
// or settings.db replaced by another store. Play goes on, and what the game
// holds is in the store at the path when it ends.
struct PathChange {
  const char* name;
  void (*change)(const fs::path& data, const fs::path& spare);
  const char* logged;
};

class StoreGoneWhilePlaying : public OddStoreFiles, public testing::WithParamInterface<PathChange> {};

TEST_P(StoreGoneWhilePlaying, WhatTheGameHoldsIsWrittenToAFreshStoreThere) {
  ASSERT_NO_FATAL_FAILURE(storeProgress());
  test::LiveChild game(args(), dir_ / "stderr");
  ASSERT_TRUE(game.send("wait 8\nautopilot on\nwait 30\ndump\n"));
  auto before = game.readLine();
  ASSERT_TRUE(before);
  GetParam().change(data(), dir_ / "spare");
  ASSERT_TRUE(game.send("wait 60\ndump\n"));
  auto after = game.readLine();
  ASSERT_TRUE(after);
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);

  const json played = json::parse(*after);
  EXPECT_GT(played["coins"].get<int>(), json::parse(*before)["coins"].get<int>()) << "play went on";
  auto s = eng::SqliteSettingsStore::open(data());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin"), played["coins"].get<int>());
  EXPECT_EQ(s->getInt("highScore"), played["highScore"].get<int>());
  EXPECT_EQ(s->getString("OpenDate"), "01/01/2027") << "a value the game never wrote is kept too";
  const std::string err = test::slurp(dir_ / "stderr");
  EXPECT_NE(err.find(GetParam().logged), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(PathChanges, StoreGoneWhilePlaying,
                         testing::Values(PathChange{"TheDataFolderDeleted",
                                                    [](const fs::path& data, const fs::path&) { fs::remove_all(data); },
                                                    "was deleted"},
                                         PathChange{"TheFileReplacedByAnEmptyStore",
                                                    [](const fs::path& data, const fs::path& spare) {
                                                      eng::SqliteSettingsStore::open(spare);
                                                      fs::rename(spare / "settings.db", data / "settings.db");
                                                    },
                                                    "was replaced"}),
                         [](const auto& c) { return std::string(c.param.name); });

// The data folder replaced by a file while the game runs: the strip names
// that, not a read-only store, and once the file is gone the folder and a
// fresh store in it take everything the game holds.
TEST_F(OddStoreFiles, AFileInTheDataFoldersPlaceIsNamedAndTheProgressIsSavedOnceItGoes) {
  ASSERT_NO_FATAL_FAILURE(storeProgress());
  test::LiveChild game(args(), dir_ / "stderr");
  ASSERT_TRUE(game.send("wait 8\nautopilot on\nwait 30\ndump\n"));
  ASSERT_TRUE(game.readLine());
  fs::remove_all(data());
  test::writeFile(data(), "not a folder");
  std::string said;
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (said.empty() && std::chrono::steady_clock::now() < patience) {
    ASSERT_TRUE(game.send("frames 30\nprobe saveProblemText\n"));
    auto line = game.readLine();
    ASSERT_TRUE(line);
    said = json::parse(*line)["text"].get<std::string>();
  }
  EXPECT_EQ(said.rfind("Progress cannot be saved: the data folder cannot be made (", 0), 0u) << said;
  fs::remove(data());
  ASSERT_TRUE(game.send("wait 30\ndump\n"));
  auto after = game.readLine();
  ASSERT_TRUE(after);
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);

  const json played = json::parse(*after);
  auto s = eng::SqliteSettingsStore::open(data());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin"), played["coins"].get<int>());
  EXPECT_EQ(s->getInt("highScore"), played["highScore"].get<int>());
  EXPECT_EQ(s->getString("OpenDate"), "01/01/2027");
}

// A page of the store goes bad under the running game (the disk, another
// program): the game goes on with what it read, moves the file aside at its
// next write and writes everything it holds to a fresh store there.
TEST_F(OddStoreFiles, APageDamagedWhileTheGameRunsIsMovedAsideAndPlayGoesOnInAFreshStore) {
  ASSERT_NO_FATAL_FAILURE(storeProgress());  // closed: every page is in the file itself
  test::LiveChild game(args(), dir_ / "stderr");
  ASSERT_TRUE(game.send("frames 2\ndump\n"));
  auto start = game.readLine();
  ASSERT_TRUE(start);
  EXPECT_EQ(json::parse(*start)["coins"], 120);
  std::string bytes = test::readFile(db());
  ASSERT_GE(bytes.size(), 3u * 4096);
  bytes[2 * 4096] = '\x7f';  // page 3, the index of keys: a page type that is no type at all
  test::writeFile(db(), bytes);
  sqlite3* peer = nullptr;  // another program's change: the game reads its pages anew
  ASSERT_EQ(sqlite3_open(db().c_str(), &peer), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(peer, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(peer);
  ASSERT_TRUE(game.send("wait 8\nautopilot on\nwait 40\ndump\n"));
  auto after = game.readLine();
  ASSERT_TRUE(after);
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);

  const json played = json::parse(*after);
  EXPECT_GT(played["coins"].get<int>(), 120) << "play went on";
  EXPECT_FALSE(movedAside().empty());
  auto s = eng::SqliteSettingsStore::open(data());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin"), played["coins"].get<int>());
  EXPECT_EQ(s->getInt("highScore"), 305);
  EXPECT_EQ(s->getString("OpenDate"), "01/01/2027");
  const std::string err = test::slurp(dir_ / "stderr");
  EXPECT_NE(err.find("is damaged while the game ran"), std::string::npos) << err;
}

}  // namespace
