// The coin-video dialog: the watch button follows the video that is ready when
// the dialog comes up, the home screen's offer keeps the dialog's own texts, and
// watching closes it 0.6 s after the press whether or not the video pays.
#include <gtest/gtest.h>

#include "game/ads/ads_manager.h"
#include "game/core/global.h"
#include "store_scene.h"

namespace economy_test {
namespace {

class Dialog : public testing::Test {
 protected:
  StoreScene s;
  test::FakeVideo& video() { return *s.sdk->video; }

  // The home screen's earn-coins button; the dialog's first frame runs.
  void openFromHome() {
    ASSERT_TRUE(s.h.tap("earnCoinsBtn"));
    s.step();
  }
  bool dialogOpen() { return !s.named("notEnoughCoinScreen").empty(); }
  bool watchPressable() { return s.h.probe("watchVideoBtn")["interactable"].get<bool>(); }
  std::string watchCaption() { return s.h.probe("watchVideoBtn")["text"].get<std::string>(); }
};

TEST_F(Dialog, AVideoThatLoadsWhileItIsOpenDoesNotUnlockItButTheNextOpeningDoes) {
  int loads = video().loads;
  openFromHome();
  EXPECT_FALSE(watchPressable());
  EXPECT_EQ(watchCaption(), "VIDEO LOADING…");
  EXPECT_EQ(video().loads, loads + 1) << "asking starts a load";
  video().loaded = true;
  s.step(30);
  EXPECT_FALSE(watchPressable()) << "decided when the dialog came up";
  EXPECT_EQ(watchCaption(), "VIDEO LOADING…");

  ASSERT_TRUE(s.h.tap("closeDialogBtn"));
  s.step();
  EXPECT_FALSE(dialogOpen());
  openFromHome();
  EXPECT_TRUE(watchPressable());
  EXPECT_EQ(watchCaption(), "WATCH");
  EXPECT_EQ(video().loads, loads + 1) << "a loaded video is not asked for again";
}

TEST_F(Dialog, FromTheHomeScreenItKeepsItsOwnTexts) {
  openFromHome();
  EXPECT_NE(s.h.probe("notEnoughCoinScreen/Title")["text"], "NOT ENOUGH COINS!");
  EXPECT_NE(s.h.probe("closeDialogBtn")["text"], "OK");
  EXPECT_FALSE(s.h.probe("notEnoughCoinScreen/Message")["text"].get<std::string>().empty());
  EXPECT_EQ(s.ui().notEnoughCoinScreen.get(), s.named("notEnoughCoinScreen").at(0));
}

struct WatchCase {
  const char* name;
  bool rewarded;  // the network grants the reward before the video closes
  int coins;      // paid once the count-up is over
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class Watching : public Dialog, public testing::WithParamInterface<WatchCase> {};

TEST_P(Watching, TheDialogClosesSixTenthsOfASecondAfterThePress) {
  const WatchCase& c = GetParam();
  video().loaded = true;
  game::Global::setCoin(30);
  openFromHome();
  ASSERT_TRUE(watchPressable());
  ASSERT_TRUE(s.h.tap("watchVideoBtn"));  // released on the second frame: the press
  double pressed = s.world().clock.time;
  EXPECT_EQ(video().shows, 1);
  EXPECT_EQ(game::AdsManager::inst->rewardType, "ForCoin");
  s.stepFor(0.55);
  EXPECT_TRUE(dialogOpen());
  s.stepFor(0.1);
  EXPECT_FALSE(dialogOpen()) << "closed by " << s.world().clock.time - pressed << " s";

  if (c.rewarded) s.sdk->events().post([&] { video().onAdRewarded.raise({"coins", 10}); });
  s.sdk->events().post([&] { video().onAdClosed.raise(); });
  s.stepFor(1.5);
  EXPECT_EQ(game::Global::coin(), 30 + c.coins);
}
INSTANTIATE_TEST_SUITE_P(Table, Watching,
                         testing::Values(WatchCase{"WatchedToTheEnd", true, 50}, WatchCase{"ClosedEarly", false, 0}),
                         [](const testing::TestParamInfo<WatchCase>& c) { return std::string(c.param.name); });

TEST_F(Dialog, TheStoresDialogOffersTheVideoToo) {
  video().loaded = true;
  s.openStore();
  game::Global::setCoin(0);
  s.buy(5);
  s.step();
  EXPECT_TRUE(watchPressable());
  ASSERT_TRUE(s.h.tap("watchVideoBtn"));
  s.stepFor(0.7);
  EXPECT_FALSE(dialogOpen());
  EXPECT_TRUE(s.store()) << "the store stays open under the video";
}

}  // namespace
}  // namespace economy_test
