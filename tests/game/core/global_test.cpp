// The stored values the game reads most: defaults, switches that flip, and
// coin arithmetic that never overflows.
#include "game/core/global.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/platform/settings.h"
#include "game/core/keys.h"
#include "game/core/saturating.h"
#include "game/core/saved_data.h"
#include "support/temp_dir.h"

namespace {

using game::Global;

// Starts each test on an empty in-memory store; store() reads and writes it directly, past Global.
class GlobalValues : public ::testing::Test {
 protected:
  void SetUp() override { eng::Settings::openInMemory(); }
  void TearDown() override { eng::Settings::close(); }
  eng::SettingsStore& store() { return eng::Settings::get(); }
};

TEST_F(GlobalValues, FirstLaunchReadsTheDefaults) {
  EXPECT_EQ(Global::coin(), 0);
  EXPECT_EQ(Global::highScore(), 0);
  EXPECT_TRUE(Global::musicOn());
  EXPECT_TRUE(Global::vibrateOn());
  EXPECT_EQ(game::SavedData::jsonDataString(), "");
}

TEST_F(GlobalValues, FirstLaunchOnAFreshFileReadsTheDefaultsAndKeepsWrites) {
  const test::TempDir temp("skivo-global-");
  std::filesystem::path dir = temp.path();
  // Takes the place of the in-memory store from SetUp, so the values below go to a file in the
  // temporary folder.
  ASSERT_TRUE(eng::Settings::open(dir));
  EXPECT_EQ(Global::coin(), 0);
  EXPECT_EQ(Global::highScore(), 0);
  EXPECT_TRUE(Global::musicOn());
  EXPECT_TRUE(Global::vibrateOn());

  Global::setCoin(40);
  Global::setHighScore(930);
  // A write flips the switch and ignores its argument. Music is absent and reads on, so this
  // stores 0, and passing true would do the same.
  Global::setMusicOn(false);
  game::SavedData::setJsonDataString("{\"url\":\"u\",\"list\":[]}");
  ASSERT_TRUE(eng::Settings::open(dir));  // as at the next launch
  EXPECT_EQ(Global::coin(), 40);
  EXPECT_EQ(Global::highScore(), 930);
  EXPECT_FALSE(Global::musicOn());
  EXPECT_TRUE(Global::vibrateOn());
  EXPECT_EQ(game::SavedData::jsonDataString(), "{\"url\":\"u\",\"list\":[]}");
  // Closed while the folder still exists: temp is removed when the body ends, before TearDown
  // calls close a second time.
  eng::Settings::close();
}

TEST_F(GlobalValues, ValuesLiveUnderTheirKeys) {
  Global::setCoin(12);
  Global::setHighScore(340);
  game::SavedData::setJsonDataString("reply");
  // -1 is neither a real default nor a value written here, so a value stored under another key
  // would show up as -1.
  EXPECT_EQ(store().getInt("Coin", -1), 12);
  EXPECT_EQ(store().getInt("highScore", -1), 340);
  EXPECT_EQ(store().getString("JsonDataString"), "reply");
  // Changes the store behind Global's back: coin() has to read it each time and not keep a copy.
  store().setInt("Coin", 77);
  EXPECT_EQ(Global::coin(), 77);
}

// Both switches behave alike: on only when the stored value is exactly 1, and a
// write flips whatever value is passed.
struct Switch {
  // Key, reader and writer together let one loop put both switches through the same cases.
  const char* key;
  bool (*read)();
  void (*write)(bool);
};
const Switch kSwitches[] = {
    {game::keys::Music, &Global::musicOn, &Global::setMusicOn},
    {game::keys::Vibrate, &Global::vibrateOn, &Global::setVibrateOn},
};

TEST_F(GlobalValues, SwitchesReadOnOnlyForOne) {
  for (const Switch& s : kSwitches) {
    // Other nonzero values must read as off too, so a plain test for nonzero would fail here.
    for (int stored : {0, 2, 5, -1, INT_MAX}) {
      store().setInt(s.key, stored);
      EXPECT_FALSE(s.read()) << s.key << "=" << stored;
    }
    store().setInt(s.key, 1);
    EXPECT_TRUE(s.read()) << s.key;
    store().setString(s.key, "1");  // text is not the integer 1: the default (on) applies
    EXPECT_TRUE(s.read()) << s.key;
  }
}

TEST_F(GlobalValues, SwitchWritesFlipWhateverIsWritten) {
  // The result depends on the stored value alone: 1 or absent becomes 0 and anything else becomes
  // 1, whichever value is written.
  struct Case {
    int stored;  // INT_MIN: absent
    bool written;
    int after;
  } cases[] = {
      {INT_MIN, true, 0},  // absent reads on: writing "on" still turns it off
      {1, true, 0},       {1, false, 0}, {0, false, 1}, {0, true, 1}, {5, true, 1}, {5, false, 1}, {-3, false, 1},
  };
  for (const Switch& s : kSwitches) {
    for (const Case& c : cases) {
      // Removes what the previous case left, so the absent case really starts without the key.
      store().deleteKey(s.key);
      if (c.stored != INT_MIN) store().setInt(s.key, c.stored);
      s.write(c.written);
      // -99 matches no expected result, so a write that stored nothing fails the check.
      EXPECT_EQ(store().getInt(s.key, -99), c.after) << s.key << " stored " << c.stored << " written " << c.written;
    }
  }
}

TEST_F(GlobalValues, FlippingTwiceRestoresTheSwitch) {
  for (const Switch& s : kSwitches) {
    // Only 0 and 1 come back after two flips; other values are lost at the first one, as the case
    // with 5 shows.
    for (int stored : {0, 1}) {
      store().setInt(s.key, stored);
      bool before = s.read();
      s.write(true);
      EXPECT_NE(s.read(), before);
      // The same argument as before must now give the opposite change, since the flip starts from
      // what is stored.
      s.write(true);
      EXPECT_EQ(s.read(), before);
      EXPECT_EQ(store().getInt(s.key, -99), stored) << s.key;
    }
    // Music holding 5: off; flipped to 1 (on), then to 0.
    store().setInt(s.key, 5);
    s.write(false);
    EXPECT_EQ(store().getInt(s.key, -99), 1);
    EXPECT_TRUE(s.read());
  }
}

TEST_F(GlobalValues, CoinChangesStickAtTheEndsOfTheRange) {
  // Sums past either end stick there: INT_MAX - 2 plus 50 would be 48 too high and gives INT_MAX.
  // The last two rows mix signs at the extremes and must come out exact.
  struct Case {
    int start, delta, expected;
  } cases[] = {
      {10, 5, 15},
      {10, -15, -5},
      {INT_MAX, 1, INT_MAX},
      {INT_MAX - 2, 50, INT_MAX},
      {INT_MIN, -1, INT_MIN},
      {INT_MIN + 3, INT_MIN, INT_MIN},
      {INT_MAX, INT_MIN, -1},
      {-1, INT_MAX, INT_MAX - 1},
  };
  for (auto& c : cases) {
    Global::setCoin(c.start);
    Global::addCoins(c.delta);
    EXPECT_EQ(Global::coin(), c.expected) << c.start << " + " << c.delta;
  }
}

TEST(Saturating, ArithmeticStaysInRange) {
  // Signed overflow is not allowed in a constant expression, so these lines would not even compile
  // if the helpers overflowed on the way to a clamped result.
  static_assert(game::saturatingAdd(INT_MAX, 1) == INT_MAX);
  static_assert(game::saturatingAdd(INT_MIN, -1) == INT_MIN);
  static_assert(game::saturatingAdd(2, 3) == 5);
  static_assert(game::saturatingSub(INT_MIN, 1) == INT_MIN);
  static_assert(game::saturatingSub(0, INT_MIN) == INT_MAX);  // -INT_MIN does not fit
  static_assert(game::saturatingSub(INT_MAX, -1) == INT_MAX);
  static_assert(game::saturatingSub(10, 4) == 6);
  static_assert(game::saturatingMul(INT_MAX, 2) == INT_MAX);
  static_assert(game::saturatingMul(INT_MIN, 2) == INT_MIN);
  // The true product is 2147483648, one more than INT_MAX.
  static_assert(game::saturatingMul(INT_MIN, -1) == INT_MAX);
  static_assert(game::saturatingMul(-7, 6) == -42);
  // The same at run time, where an overflow would be undefined behaviour the sanitizer reports.
  volatile int big = INT_MAX, small = INT_MIN;
  EXPECT_EQ(game::saturatingAdd(big, big), INT_MAX);
  EXPECT_EQ(game::saturatingAdd(small, small), INT_MIN);
  // The factors have opposite signs, so the product runs off the lower end and clamps to INT_MIN.
  EXPECT_EQ(game::saturatingMul(big, small), INT_MIN);
}

}  // namespace
