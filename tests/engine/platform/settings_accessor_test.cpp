// The process-wide store: in memory until the app opens its data directory.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "support/temp_dir.h"

namespace {

// The store is shared by the whole process, so the fixture closes it before and after each test to
// keep values from leaking between them.
class SettingsAccessor : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closed before the sink is set, so that logged holds only lines from this test.
    eng::Settings::close();
    eng::log::setSink([this](eng::log::Level, const std::string& line) { logged += line + "\n"; });
  }
  void TearDown() override {
    // The sink captures this fixture and must be gone before the fixture is destroyed.
    eng::log::setSink(nullptr);
    eng::Settings::close();
  }
  std::string logged;
};

TEST_F(SettingsAccessor, UsableBeforeAnythingIsOpened) {
  auto& s = eng::Settings::get();
  EXPECT_FALSE(s.persistent());
  EXPECT_NE(logged.find("in memory"), std::string::npos);
  s.setInt("Coin", 4);
  EXPECT_EQ(eng::Settings::get().getInt("Coin", 0), 4);
}

TEST_F(SettingsAccessor, OpenKeepsValuesInTheDataDirectory) {
  test::TempDir dir;
  eng::Settings::get().setInt("Coin", 99);  // in memory: not carried into the file
  ASSERT_TRUE(eng::Settings::open(dir.path()));
  EXPECT_TRUE(eng::Settings::get().persistent());
  EXPECT_EQ(eng::Settings::get().getInt("Coin", 0), 0);
  eng::Settings::get().setInt("Coin", 12);

  // The 12 can only come back if it reached the file; the 99 set before the first open was dropped
  // with the memory store.
  ASSERT_TRUE(eng::Settings::open(dir.path()));  // reopening the same directory
  EXPECT_EQ(eng::Settings::get().getInt("Coin", 0), 12);

  eng::Settings::close();
  EXPECT_FALSE(eng::Settings::get().persistent());
  EXPECT_EQ(eng::Settings::get().getInt("Coin", 0), 0);

  eng::Settings::openInMemory();
  EXPECT_FALSE(eng::Settings::get().persistent());
}

TEST_F(SettingsAccessor, FailingToOpenFallsBackToMemory) {
  test::TempDir dir;
  test::writeFile(dir / "file", "not a directory");
  // The path names a regular file, so open reports failure, yet get() must still return a store
  // that takes values.
  EXPECT_FALSE(eng::Settings::open(dir / "file"));
  EXPECT_NE(logged.find("in memory"), std::string::npos);
  auto& s = eng::Settings::get();
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(s.setString("OpenDate", "01/01/2024"));
  EXPECT_EQ(s.getString("OpenDate"), "01/01/2024");
}

}  // namespace
