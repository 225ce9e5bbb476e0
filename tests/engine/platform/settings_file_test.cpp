// settings.db on disk: its format, reopening, rows written by someone else,
// damaged files, and directories where no database can be had.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "support/log_lines.h"
#include "support/patient_store.h"
#include "support/temp_dir.h"

namespace {

using eng::SqliteSettingsStore;

// Runs SQL on a file with a connection of its own; returns the first column of each row.
std::vector<std::string> sql(const std::filesystem::path& file, const std::string& text) {
  // A separate connection, so the checks see what is in the file and not what a store holds in
  // memory.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::vector<std::string> rows;
  char* err = nullptr;
  // SQLite takes a plain function pointer here, so the lambda may capture nothing and reaches rows
  // through the void pointer.
  sqlite3_exec(
      db, text.c_str(),
      [](void* out, int, char** values, char**) {
        // A NULL column arrives as a null pointer, which a std::string cannot be built from.
        static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
        return 0;
      },
      &rows, &err);
  EXPECT_EQ(err, nullptr) << err;
  // SQLite allocates the message, so it must free it; with no error this is a null pointer, which
  // sqlite3_free ignores.
  sqlite3_free(err);
  sqlite3_close(db);
  return rows;
}

// Each test gets a folder of its own that outlives the stores opened in its body, so calling
// open() again finds the file the previous store left.
class SettingsFile : public ::testing::Test {
 protected:
  std::filesystem::path db() const { return dir / SqliteSettingsStore::kFileName; }
  std::unique_ptr<SqliteSettingsStore> open() {
    return SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  }
  test::TempDir dir;
};

TEST_F(SettingsFile, ValuesSurviveClosingAndReopening) {
  {
    // The inner block destroys this store, and so closes the file, before the second one opens it.
    auto s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->persistent());
    s->setInt("Coin", 250);
    s->setInt("highScore", INT_MIN);
    s->setString("OpenDate", "24/12/2024");
    s->setInt("BuyItem2", 1);
    // Set and then deleted, so the reopened store must show the deletion too and not bring the
    // older value back.
    s->deleteKey("BuyItem2");
  }
  auto s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin", 0), 250);
  EXPECT_EQ(s->getInt("highScore", 0), INT_MIN);
  EXPECT_EQ(s->getString("OpenDate"), "24/12/2024");
  EXPECT_FALSE(s->hasKey("BuyItem2"));
}

TEST_F(SettingsFile, CreatesTheDataDirectoryAndTheFixedFormat) {
  test::TempDir parent;
  // Neither a nor b exists yet: open() has to make both levels.
  auto s = SqliteSettingsStore::open(parent / "a/b", nullptr, test::kPatientWrites);
  ASSERT_NE(s, nullptr);
  auto file = parent / "a/b/settings.db";
  EXPECT_EQ(s->file(), file);
  s->setInt("Coin", 3);
  s->setString("OpenDate", "01/01/2025");
  // SQLite keeps the text of the CREATE statement, so this compares the schema letter by letter:
  // even a change of spacing in the store's statement fails here.
  EXPECT_EQ(sql(file, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
            std::vector<std::string>{
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)"});
  // WAL mode is recorded in the database file, which is why a fresh connection reports it as well.
  EXPECT_EQ(sql(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  // Exactly one of the two values is set on each row.
  EXPECT_EQ(sql(file, "SELECT key || '=' || quote(int_value) || ',' || quote(text_value) FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Coin=3,NULL", "OpenDate=NULL,'01/01/2025'"}));
}

TEST_F(SettingsFile, WritesBySomeoneElseReadByTheirShape) {
  // The returned store is a temporary and closes at the end of this statement, so the inserts
  // below have the file to themselves.
  open();  // creates the table
  // The columns accept all of this because SQLite types are only a preference: 1.5 stays a real
  // and 'abc' stays text in the INTEGER column, and the blob is not converted. 5000000000 fits
  // SQLite's 64-bit integer but not an int, so it must read as INT_MAX, 2147483647, and not as its
  // low 32 bits.
  sql(db(),
      "INSERT INTO prefs VALUES ('big', 5000000000, NULL), ('small', -5000000000, NULL),"
      " ('real', 1.5, NULL), ('both', 4, 'four'), ('neither', NULL, NULL),"
      " ('blob', NULL, x'6869'), ('textInIntColumn', 'abc', NULL), ('ok', 9, NULL)");
  auto s = open();
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* key;
    int asInt;
    const char* asText;
  } cases[] = {
      {"big", INT_MAX, "d"},  // out of range: clamped
      {"small", INT_MIN, "d"},
      {"real", -1, "d"},  // not an integer
      {"both", -1, "d"},  // two values: neither read trusts it
      {"neither", -1, "d"},
      {"blob", -1, "d"},  // not text
      {"textInIntColumn", -1, "d"},
      {"ok", 9, "d"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(s->getInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(s->getString(c.key, "d"), c.asText) << c.key;
    // A row counts as present even when neither getter accepts its value and both return their
    // defaults.
    EXPECT_TRUE(s->hasKey(c.key)) << c.key;
  }
  // Our own write replaces the odd row with a proper one.
  s->setString("both", "five");
  EXPECT_EQ(s->getString("both"), "five");
}

// A child process writes, reports through a pipe and is killed with its store open, so no
// destructor can flush anything. What the parent then reads was in the file when each write
// returned.
TEST_F(SettingsFile, WritesAreDurableWhenTheProcessIsKilled) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto s = open();
    // The && chain stops at the first write that reports failure, so 'y' means all three were
    // reported as saved.
    bool ok = s && s->setInt("Coin", 777) && s->setString("OpenDate", "02/03/2024") && s->setInt("Coin", 778);
    char c = ok ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(2);
    for (;;) pause();  // killed here, store still open, nothing flushed on exit
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read below
  // return 0 instead of blocking forever.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the kill ended the child, and not an exit of its own that might have closed the
  // store in order.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(c, 'y');

  auto s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin", 0), 778);
  EXPECT_EQ(s->getString("OpenDate"), "02/03/2024");
}

// Damaged files: each is moved aside whole and a fresh store starts with defaults.
struct Damage {
  // The name becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
  std::function<void(const std::filesystem::path& db)> make;
};

// Takes db(), open() and the folder from SettingsFile and adds the kind of damage as the
// parameter.
class DamagedSettingsFile : public SettingsFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettingsFile, IsMovedAsideAndAFreshStoreStarts) {
  // The damage is made before any store has opened the folder, and its bytes are kept to compare
  // with the file moved aside.
  GetParam().make(db());
  const std::string original = test::readFile(db());
  ASSERT_FALSE(original.empty());

  test::LogLines log;
  auto s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin", 0), 0);
  EXPECT_EQ(s->getString("OpenDate"), "");
  EXPECT_TRUE(log.count("moved") > 0) << "no log line about the damaged file";

  auto moved = dir.entriesStartingWith("settings.db.damaged-");
  // One entry means that the file was moved once and that no companion file was moved along with
  // it.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(test::readFile(dir / moved[0]), original);

  // The fresh file is a proper store: it keeps values and is not moved again.
  s->setInt("Coin", 5);
  // Closes the store first, so that the second open() judges the fresh file from disk.
  s.reset();
  s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getInt("Coin", 0), 5);
  EXPECT_EQ(dir.entriesStartingWith("settings.db.damaged-").size(), 1u);
}

void makeDb(const std::filesystem::path& db, const std::string& text) { sql(db, text); }

// Damage here includes sound databases whose tables are not the expected ones: other columns, a
// missing primary key or no prefs table. The explicit length 16 in TruncatedHeader keeps the zero
// byte that ends SQLite's signature; with "xx" the file has 18 bytes, far short of the 100-byte
// header.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedSettingsFile,
    ::testing::Values(
        Damage{"Garbage", [](auto& db) { test::writeFile(db, "this is not a database\n\x01\x02\x03 at all"); }},
        Damage{"TruncatedHeader", [](auto& db) { test::writeFile(db, std::string("SQLite format 3\0", 16) + "xx"); }},
        Damage{"PrefsWithOtherColumns",
               [](auto& db) {
                 makeDb(db, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('Coin','9')");
               }},
        Damage{
            "PrefsWithoutPrimaryKey",
            [](auto& db) { makeDb(db, "CREATE TABLE prefs(key TEXT NOT NULL, int_value INTEGER, text_value TEXT)"); }},
        Damage{"AnotherKindOfDatabase", [](auto& db) { makeDb(db, "CREATE TABLE scores(name TEXT, score INT)"); }},
        Damage{"CorruptPages",
               [](auto& db) {
                 // 400 rows of 100 characters come to some 40 KB, so the table spreads over many
                 // pages.
                 makeDb(db,
                        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                        " INSERT INTO prefs SELECT 'key' || i, NULL, printf('%.100c', 'v') FROM n");
                 // Overwrite the middle of the second page (the table's root).
                 std::string bytes = test::readFile(db);
                 // Two full pages of 4096 bytes must exist before the second is overwritten. A
                 // failing ASSERT leaves only this lambda, not the test that called it.
                 ASSERT_GT(bytes.size(), 8192u);
                 // Covers bytes 4104 to 7095, all inside the second page. The first page, with the
                 // file header and the schema, stays intact, so the damage shows only when the
                 // table's own pages are read.
                 for (size_t i = 4096 + 8; i < 4096 + 3000; ++i) bytes[i] = char(0xA5 ^ (i * 7));
                 test::writeFile(db, bytes);
               }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SettingsFile, CompanionFilesMoveWithTheDamagedFile) {
  test::writeFile(db(), "garbage garbage garbage");
  test::writeFile(dir / "settings.db-wal", "old log frames");
  test::writeFile(dir / "settings.db-journal", "old journal");
  auto s = open();
  ASSERT_NE(s, nullptr);
  auto moved = dir.entriesStartingWith("settings.db.damaged-");
  // A bare name sorts before the same name with a suffix, and -journal before -wal, which fixes
  // the three positions checked below.
  std::sort(moved.begin(), moved.end());
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(test::readFile(dir / moved[0]), "garbage garbage garbage");
  EXPECT_EQ(moved[1], moved[0] + "-journal");
  EXPECT_EQ(test::readFile(dir / moved[1]), "old journal");
  EXPECT_EQ(moved[2], moved[0] + "-wal");
  EXPECT_EQ(test::readFile(dir / moved[2]), "old log frames");
}

TEST_F(SettingsFile, DamageTwiceInOneSecondKeepsBothFiles) {
  for (const char* junk : {"first junk", "second junk"}) {
    test::writeFile(db(), junk);
    // The store is closed again at once, so the next round overwrites a file that nobody holds
    // open. The second move must find a name other than the first one's.
    ASSERT_NE(open(), nullptr);
  }
  auto moved = dir.entriesStartingWith("settings.db.damaged-");
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents{test::readFile(dir / moved[0]), test::readFile(dir / moved[1])};
  // Sorted by content, so the test does not depend on how the two moved files are named.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first junk", "second junk"}));
}

TEST_F(SettingsFile, NoStoreWhereNoneCanBeMadeAndNothingIsTouched) {
  // The data directory is a file.
  test::writeFile(dir / "notadir", "keep me");
  test::LogLines log;
  std::string why;
  EXPECT_EQ(SqliteSettingsStore::open(dir / "notadir", &why, test::kPatientWrites), nullptr);
  EXPECT_EQ(test::readFile(dir / "notadir"), "keep me");
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(log.lines().empty());
}

// A folder where the file belongs cannot be a store: like any other unreadable
// store it is moved aside, whole, and a fresh store starts.
TEST_F(SettingsFile, AFolderOrALinkToOneNamedSettingsDbIsMovedAside) {
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link to a folder" : "a folder");
    test::TempDir data, elsewhere;
    // In the link round the real folder lies outside the data folder, and only a link named
    // settings.db points to it.
    const auto folder = link ? elsewhere / "real" : data / "settings.db";
    std::filesystem::create_directory(folder);
    test::writeFile(folder / "inside", "x");
    if (link) std::filesystem::create_directory_symlink(folder, data / "settings.db");
    test::LogLines log;
    auto s = SqliteSettingsStore::open(data.path(), nullptr, test::kPatientWrites);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->setInt("Coin", 4));
    EXPECT_TRUE(log.count("moved") > 0);
    auto moved = data.entriesStartingWith("settings.db.damaged-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(test::readFile(data / (moved[0] + "/inside")), "x");
    // The link itself must be moved, not replaced by a copy of its target; reading "inside"
    // through it above shows that it still leads to the untouched folder.
    EXPECT_EQ(std::filesystem::is_symlink(data / moved[0]), link);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "settings.db"));
  }
}

TEST_F(SettingsFile, ADirectoryNamedLikeAnSqliteUriIsJustADirectory) {
  std::filesystem::path cwd = std::filesystem::current_path();
  // The name must be passed as a relative path to begin with "file:", so the test moves into its
  // own folder first. Taken as a URI, mode=memory would give a database with no file at all.
  std::filesystem::current_path(dir.path());
  auto s = SqliteSettingsStore::open("file:data?mode=memory", nullptr, test::kPatientWrites);
  // Restored before the ASSERT, which could otherwise leave later tests running in a deleted
  // folder. The write below must still reach the file opened under the other working directory.
  std::filesystem::current_path(cwd);
  ASSERT_NE(s, nullptr);
  s->setInt("Coin", 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "file:data?mode=memory/settings.db"));
  EXPECT_TRUE(s->persistent());
}

// Both stores stay open throughout, so each read has to notice a change made through the other
// connection and cannot rely on values read earlier.
TEST_F(SettingsFile, TwoStoresOnOneDirectorySeeEachOthersWrites) {
  auto a = open();
  auto b = open();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->setInt("Coin", 10);
  EXPECT_EQ(b->getInt("Coin", 0), 10);
  b->setString("OpenDate", "05/05/2025");
  EXPECT_EQ(a->getString("OpenDate"), "05/05/2025");
}

}  // namespace
