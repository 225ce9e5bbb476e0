#pragma once
// A typed-test fixture that checks a rule on each settings store the game may
// run on: the file store (in a folder of its own, patient with its writes) and
// the in-memory fallback. Its tests are named after the store: File, Memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "engine/platform/memory_settings_store.h"
#include "engine/platform/settings_store.h"
#include "support/patient_store.h"
#include "support/temp_dir.h"

namespace test {

struct FileStore {
  TempDir dir;
  std::unique_ptr<eng::SettingsStore> store = eng::SqliteSettingsStore::open(dir.path(), nullptr, kPatientWrites);
};
struct MemoryStore {
  std::unique_ptr<eng::SettingsStore> store = std::make_unique<eng::MemorySettingsStore>();
};

// store() is the store under test, made afresh for each test.
template <class Maker>
class EachSettingsStore : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(maker_.store, nullptr); }
  eng::SettingsStore& store() { return *maker_.store; }
  Maker maker_;
};

// For TYPED_TEST_SUITE(Suite, test::SettingsStores, test::SettingsStoreNames).
using SettingsStores = ::testing::Types<FileStore, MemoryStore>;
class SettingsStoreNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, FileStore> ? "File" : "Memory";
  }
};

}  // namespace test
