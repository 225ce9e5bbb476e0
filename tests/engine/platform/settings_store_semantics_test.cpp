// The read/write rules every settings store follows, checked on the file store
// and on the in-memory fallback alike.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/memory_settings_store.h"
#include "engine/platform/settings_store.h"
#include "support/each_settings_store.h"
#include "support/patient_store.h"
#include "support/temp_dir.h"

namespace {

// An empty class over the shared fixture is enough to give this suite a name of its own; the tests
// below are then run once for each store type in test::SettingsStores. The base depends on Maker,
// so a test body has to write this->store(): a plain store() would not be looked up there.
template <class Maker>
class SettingsStoreSemantics : public test::EachSettingsStore<Maker> {};
TYPED_TEST_SUITE(SettingsStoreSemantics, test::SettingsStores, test::SettingsStoreNames);

TYPED_TEST(SettingsStoreSemantics, AbsentKeysReadTheirDefault) {
  auto& s = this->store();
  EXPECT_EQ(s.getInt("Coin", 0), 0);
  // Defaults other than zero tell a store that hands back the caller's default from one that
  // answers 0 for whatever it lacks.
  EXPECT_EQ(s.getInt("CurrentLevel", 1), 1);
  EXPECT_EQ(s.getInt("Music", -7), -7);
  EXPECT_EQ(s.getString("OpenDate"), "");
  EXPECT_EQ(s.getString("MasterBuyItem", "0"), "0");
  // The reads above passed defaults for this same key, and reading must not have stored one.
  EXPECT_FALSE(s.hasKey("Coin"));
}

TYPED_TEST(SettingsStoreSemantics, ValuesReadBackAcrossTheWholeIntRange) {
  auto& s = this->store();
  for (int v : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
    ASSERT_TRUE(s.setInt("Coin", v));
    // The default 5 is none of the values in the list, so a value that was lost cannot pass for
    // one read back.
    EXPECT_EQ(s.getInt("Coin", 5), v);
  }
  // The empty text comes first because it must read back as "" and not as "default": a stored
  // empty text is a value, not an absent key. The last one ends in a two-byte UTF-8 character,
  // which must come back byte for byte.
  for (const char* text : {"", "07/03/2024", "{\"url\":\"x\",\"list\":[]}", "caf\xc3\xa9"}) {
    ASSERT_TRUE(s.setString("JsonDataString", text));
    EXPECT_EQ(s.getString("JsonDataString", "default"), text);
  }
}

TYPED_TEST(SettingsStoreSemantics, ReadingTheOtherTypeYieldsTheDefault) {
  auto& s = this->store();
  s.setInt("Coin", 12);
  s.setString("OpenDate", "01/02/2024");
  EXPECT_EQ(s.getString("Coin", "none"), "none");
  EXPECT_EQ(s.getString("Coin"), "");
  EXPECT_EQ(s.getInt("OpenDate", 3), 3);
  // A text that looks like a number is still text.
  s.setString("Level", "17");
  EXPECT_EQ(s.getInt("Level", 1), 1);
}

TYPED_TEST(SettingsStoreSemantics, AWriteOfTheOtherTypeReplacesTheValue) {
  auto& s = this->store();
  // The key goes from integer to text and back to integer. After each change the old type has to
  // read its default, so a write may not leave the previous value behind for the other getter to
  // find.
  s.setInt("k", 5);
  s.setString("k", "five");
  EXPECT_EQ(s.getInt("k", -1), -1);
  EXPECT_EQ(s.getString("k"), "five");
  s.setInt("k", 6);
  EXPECT_EQ(s.getInt("k", -1), 6);
  EXPECT_EQ(s.getString("k", "gone"), "gone");
}

TYPED_TEST(SettingsStoreSemantics, DeleteRemovesOnlyThatKey) {
  auto& s = this->store();
  s.setInt("BuyItem3", 1);
  // This key begins with the one deleted below, so a deletion that matched by prefix would take it
  // too.
  s.setInt("BuyItem30", 1);
  s.setString("SelectItem", "2");
  EXPECT_TRUE(s.hasKey("BuyItem3"));
  EXPECT_TRUE(s.deleteKey("BuyItem3"));
  EXPECT_TRUE(s.deleteKey("SelectItem"));
  // Deleting a key that was never stored still reports success.
  EXPECT_TRUE(s.deleteKey("NeverStored"));
  EXPECT_FALSE(s.hasKey("BuyItem3"));
  EXPECT_FALSE(s.hasKey("SelectItem"));
  EXPECT_EQ(s.getInt("BuyItem3", 0), 0);
  EXPECT_EQ(s.getInt("BuyItem30", 0), 1);
}

TYPED_TEST(SettingsStoreSemantics, KeysAndValuesAreStoredLiterally) {
  auto& s = this->store();
  const std::string nasty[] = {
      "it's", "\"quoted\"", "x'); DROP TABLE prefs; --", "' OR '1'='1", "%_wild*card?", "", "line\nbreak",
  };
  int i = 0;
  // Each key gets its own number, 1 to 7, and all are written before any is read. Two keys treated
  // as one, or a key run as SQL, would then show as a wrong or missing number in the second loop,
  // which counts again from 0 to expect the same values.
  for (const auto& key : nasty) s.setInt(key, ++i);
  s.setString("text", "'); DELETE FROM prefs; --");
  i = 0;
  for (const auto& key : nasty) EXPECT_EQ(s.getInt(key, -1), ++i) << key;
  EXPECT_EQ(s.getString("text"), "'); DELETE FROM prefs; --");
  // Patterns match nothing but themselves.
  EXPECT_FALSE(s.hasKey("%"));
  // "it" and "line" are what would be left of two stored keys if they were cut at the quote or at
  // the line break.
  EXPECT_FALSE(s.hasKey("it"));
  EXPECT_FALSE(s.hasKey("line"));
}

}  // namespace

namespace {

// Arithmetic inside the store, from every kind of starting row. The file store
// is checked twice: taking the change at once, and keeping it in memory while
// another connection holds the file (then writing it when released), since the
// two paths compute it in different places.
struct Arithmetic {
  // Names the row in failure traces, and the test also compares it to find the one row with a
  // second key to check.
  const char* name;
  // Runs before the other connection takes the file, so its values are what the change finds
  // stored.
  std::function<void(eng::SettingsStore&)> start;
  // Runs while the file is held in the second file pass; the order of calls inside it is part of
  // what is tested.
  std::function<void(eng::SettingsStore&)> change;
  // The value of "k" afterwards. It must not be -99, the default the test reads with, or an absent
  // key would pass.
  int expected;
};

// The rows take auto& so that one table serves both stores through the SettingsStore interface.
// They fix how a missing number counts: an addition to an absent key or a text starts from 0 ("x"
// plus 2 gives 2), but a raise simply stores its value, so raising an absent key to -4 gives -4
// and not 0.
const Arithmetic kArithmetic[] = {
    {"AddToAbsent", [](auto&) {}, [](auto& s) { s.addInt("k", 5); }, 5},
    {"AddToInt", [](auto& s) { s.setInt("k", 7); }, [](auto& s) { s.addInt("k", -3); }, 4},
    {"AddToText", [](auto& s) { s.setString("k", "x"); }, [](auto& s) { s.addInt("k", 2); }, 2},
    {"AddSticksAtTheTop", [](auto& s) { s.setInt("k", INT_MAX - 1); }, [](auto& s) { s.addInt("k", 5); }, INT_MAX},
    {"AddSticksAtTheBottom", [](auto& s) { s.setInt("k", INT_MIN + 1); }, [](auto& s) { s.addInt("k", -5); }, INT_MIN},
    {"AddsPileUp", [](auto& s) { s.setInt("k", 1); },
     [](auto& s) {
       for (int i = 0; i < 10; ++i) s.addInt("k", 1);
     },
     11},
    {"SeveralKeysInOneStep", [](auto& s) { s.setInt("k", 50); },
     [](auto& s) {
       // "k" goes from 50 to 30 and the absent "j" from 0 to 20. The row's expected value covers
       // only "k".
       const eng::IntChange both[] = {{"k", -20}, {"j", 20}};
       s.addInts(both);
     },
     30},
    {"RaiseAbsent", [](auto&) {}, [](auto& s) { s.raiseInt("k", -4); }, -4},
    {"RaiseBelowKeeps", [](auto& s) { s.setInt("k", 90); }, [](auto& s) { s.raiseInt("k", 80); }, 90},
    {"RaiseAboveStores", [](auto& s) { s.setInt("k", 90); }, [](auto& s) { s.raiseInt("k", 95); }, 95},
    {"RaiseText", [](auto& s) { s.setString("k", "x"); }, [](auto& s) { s.raiseInt("k", 3); }, 3},
    {"RaiseThenAdd", [](auto& s) { s.setInt("k", 10); },
     [](auto& s) {
       // Order matters: 10 is raised to 20, then 1 is added, giving 21. Adding first would give
       // 11, raised to 20.
       s.raiseInt("k", 20);
       s.addInt("k", 1);
     },
     21},
    {"AddThenRaise", [](auto& s) { s.setInt("k", 10); },
     [](auto& s) {
       // 10 plus 5 is 15, which a raise to 12 leaves alone. The other way round would end at 17.
       s.addInt("k", 5);
       s.raiseInt("k", 12);
     },
     15},
    {"SetThenAdd", [](auto&) {},
     [](auto& s) {
       s.setInt("k", 3);
       s.addInt("k", 3);
     },
     6},
    {"DeleteThenAdd", [](auto& s) { s.setInt("k", 3); },
     [](auto& s) {
       // The deletion has to count even while it is only kept in memory: if it were dropped, the
       // addition would find the 3 and give 5.
       s.deleteKey("k");
       s.addInt("k", 2);
     },
     2},
    // A value that belongs with another ("g" at most 2).
    {"UnlessGuardAbsent", [](auto& s) { s.setInt("k", 3); }, [](auto& s) { s.setIntUnless("k", 7, "g", 2); }, 7},
    {"UnlessGuardAtMost",
     [](auto& s) {
       s.setInt("k", 3);
       // A guard equal to the limit still lets the value through; only one above it, as in the
       // next row, stops it.
       s.setInt("g", 2);
     },
     [](auto& s) { s.setIntUnless("k", 7, "g", 2); }, 7},
    {"UnlessGuardAbove",
     [](auto& s) {
       s.setInt("k", 3);
       s.setInt("g", 3);
     },
     [](auto& s) { s.setIntUnless("k", 7, "g", 2); }, 3},
    {"UnlessGuardText", [](auto& s) { s.setString("g", "x"); }, [](auto& s) { s.setIntUnless("k", 7, "g", 2); }, 7},
    {"UnlessAfterRaisingTheGuardToIt",
     [](auto& s) {
       s.setInt("k", 3);
       s.setInt("g", 1);
     },
     [](auto& s) {
       s.raiseInt("g", 2);
       s.setIntUnless("k", 7, "g", 2);
     },
     7},
    {"UnlessAfterRaisingTheGuardPastIt",
     [](auto& s) {
       s.setInt("k", 3);
       s.setInt("g", 1);
     },
     [](auto& s) {
       // In the held pass the file still says 1 for "g", so the raise to 5, itself only kept, must
       // be what decides. Going by the file alone would give 7.
       s.raiseInt("g", 5);
       s.setIntUnless("k", 7, "g", 2);
     },
     3},
    {"UnlessThenAdd", [](auto&) {},
     [](auto& s) {
       s.setIntUnless("k", 7, "g", 2);
       s.addInt("k", 1);
     },
     8},
    // Deltas at the ends of 64 bits, folded into a change kept before them.
    {"SetThenAddTheLargestDelta", [](auto&) {},
     [](auto& s) {
       s.setInt("k", 5);
       s.addInt("k", INT64_MAX);
     },
     INT_MAX},
    {"AddsUpToTheLargestDelta", [](auto&) {},
     [](auto& s) {
       s.addInt("k", 5);
       // Summing the two deltas in 64 bits would overflow, which is undefined for signed integers
       // in C++, so the sum must stop at the end of the range before it is brought down to
       // INT_MAX.
       s.addInt("k", INT64_MAX);
     },
     INT_MAX},
    {"AddsDownToTheSmallestDelta", [](auto&) {},
     [](auto& s) {
       s.addInt("k", -5);
       s.addInt("k", INT64_MIN);
     },
     INT_MIN},
    {"RaiseThenAddTheLargestDelta", [](auto& s) { s.setInt("k", 10); },
     [](auto& s) {
       s.raiseInt("k", 20);
       s.addInt("k", INT64_MAX);
     },
     INT_MAX},
    {"UnlessThenAddTheLargestDelta", [](auto&) {},
     [](auto& s) {
       s.setIntUnless("k", 7, "g", 2);
       s.addInt("k", INT64_MAX);
     },
     INT_MAX},
};

TEST(SettingsStoreArithmetic, EveryStoreAndPathGivesTheSameValues) {
  for (const Arithmetic& c : kArithmetic) {
    SCOPED_TRACE(c.name);
    eng::MemorySettingsStore memory;
    c.start(memory);
    c.change(memory);
    EXPECT_EQ(memory.getInt("k", -99), c.expected) << "memory";

    // Each pass has a directory of its own, so the second starts from an empty store too.
    for (bool held : {false, true}) {
      SCOPED_TRACE(held ? "file, held by another connection" : "file");
      test::TempDir dir;
      auto file = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
      ASSERT_NE(file, nullptr);
      c.start(*file);
      sqlite3* peer = nullptr;
      ASSERT_EQ(sqlite3_open(file->file().c_str(), &peer), SQLITE_OK);
      if (held) {
        // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for
        // the first write. The store can still read the file but cannot write to it.
        ASSERT_EQ(sqlite3_exec(peer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
      }
      c.change(*file);
      EXPECT_EQ(file->getInt("k", -99), c.expected) << "read while kept";
      // Proves that the pass took the path it is meant to test: something is kept exactly when the
      // file is held.
      EXPECT_EQ(file->pendingCount() > 0, held);
      if (held) sqlite3_exec(peer, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(peer);
      // The lock is released first, since nothing here calls offerNow: whatever was kept has to be
      // in the file by the time the store is destroyed. The fresh store then has only the file to
      // read from.
      file.reset();
      file = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
      EXPECT_EQ(file->getInt("k", -99), c.expected) << "read back from the file";
      if (std::string(c.name) == "SeveralKeysInOneStep") {
        EXPECT_EQ(file->getInt("j", -99), 20);
      }
    }
  }
}

// Someone else stored integers at the ends of 64 bits: an addition kept in
// memory on top of one reads as the file will hold it once written, clamped to
// the 32-bit range, never wrapped to the other end.
TEST(SettingsStoreArithmetic, AKeptAdditionToAHugeStoredIntegerReadsClamped) {
  const struct {
    const char* stored;
    int delta, expected;
  } cases[] = {{"9223372036854775807", 5, INT_MAX}, {"-9223372036854775808", -5, INT_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    test::TempDir dir;
    auto file = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    ASSERT_NE(file, nullptr);
    sqlite3* peer = nullptr;
    ASSERT_EQ(sqlite3_open(file->file().c_str(), &peer), SQLITE_OK);
    // The INSERT stands before BEGIN IMMEDIATE so that it is committed by itself and the store can
    // see it. Inside the open transaction it would be invisible, and the kept addition of 5 would
    // read as 5 instead of INT_MAX.
    const std::string put = std::string("INSERT INTO prefs(key, int_value, text_value) VALUES('Coin', ") + c.stored +
                            ", NULL); BEGIN IMMEDIATE";
    ASSERT_EQ(sqlite3_exec(peer, put.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(file->addInt("Coin", c.delta)) << "kept while the file is held";
    EXPECT_EQ(file->getInt("Coin"), c.expected) << "read while kept";
    ASSERT_EQ(sqlite3_exec(peer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(peer);
    EXPECT_TRUE(file->offerNow(test::kPatientWrites));
    EXPECT_EQ(file->getInt("Coin"), c.expected) << "read back from the file";
  }
}

// A value kept in memory while another copy holds the file, with a guard that
// copy raises before it lets go: reads meanwhile decide on the values this
// copy sees, and the write, decided on the file, leaves the value alone.
TEST(SettingsStoreGuard, AKeptValueIsStoppedByAGuardRaisedByAnotherCopy) {
  test::TempDir dir;
  auto file = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->setInt("g", 1));
  ASSERT_TRUE(file->setInt("k", 3));
  sqlite3* peer = nullptr;
  ASSERT_EQ(sqlite3_open(file->file().c_str(), &peer), SQLITE_OK);
  // The update stays uncommitted, so this store goes on reading 1 for "g" while the lock keeps its
  // own write out.
  ASSERT_EQ(
      sqlite3_exec(peer, "BEGIN IMMEDIATE; UPDATE prefs SET int_value = 9 WHERE key = 'g'", nullptr, nullptr, nullptr),
      SQLITE_OK);
  EXPECT_FALSE(file->setIntUnless("k", 7, "g", 2)) << "kept while the file is held";
  EXPECT_EQ(file->getInt("k"), 7) << "g reads 1 here until the other copy commits";
  EXPECT_TRUE(file->hasKey("k"));
  ASSERT_EQ(sqlite3_exec(peer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(peer);
  // No call on the store lies between this read and the one that gave 7. The answer is 3 whether
  // the kept value has been offered to the file by now or not, because 9 is above the limit of 2.
  EXPECT_EQ(file->getInt("k"), 3) << "the other copy's g stops it, read now";
  EXPECT_TRUE(file->offerNow(test::kPatientWrites));
  file.reset();
  file = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
  EXPECT_EQ(file->getInt("k"), 3);
  EXPECT_EQ(file->getInt("g"), 9);
}

// A guard raised after the value it guards, both kept in memory while another
// copy holds the file: the value is decided on the guard as reads show it,
// before the file takes them and after, whether its key comes before the
// guard's or after it.
TEST(SettingsStoreGuard, AKeptValueIsDecidedOnItsGuardAsReadsShowIt) {
  // If kept changes were written in key order, "a" would be decided while the file still had 1 for
  // "g" and become 7, whereas "k" would come after the raise. Both must end at 3.
  for (const char* key : {"a", "k"}) {  // "g" between them
    SCOPED_TRACE(key);
    test::TempDir dir;
    auto file = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->setInt("g", 1));
    ASSERT_TRUE(file->setInt(key, 3));
    sqlite3* peer = nullptr;
    ASSERT_EQ(sqlite3_open(file->file().c_str(), &peer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(peer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(file->setIntUnless(key, 7, "g", 2));
    // The guard read 1 when the value was set, which allowed it. This later raise to 5 takes it
    // back, so a kept value is not settled at the time of its call.
    EXPECT_FALSE(file->raiseInt("g", 5));
    EXPECT_EQ(file->getInt(key), 3) << "read while kept";
    ASSERT_EQ(sqlite3_exec(peer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(peer);
    EXPECT_TRUE(file->offerNow(test::kPatientWrites));
    file.reset();
    file = eng::SqliteSettingsStore::open(dir.path(), nullptr, test::kPatientWrites);
    EXPECT_EQ(file->getInt(key), 3) << "read back from the file";
    EXPECT_EQ(file->getInt("g"), 5);
  }
}

}  // namespace
