// The back key: the first open thing in priority order closes (store, daily
// spin, more games, game-over panel, not-enough-coins offer, settings), the
// splash over the home screen swallows it, and otherwise the exit dialog opens.
// Every press switches the background music off.
#include <gtest/gtest.h>

#include <set>

#include "game/ui/closable_screen.h"
#include "support/ui_scene.h"

namespace ui_test {
namespace {

// The wheel closes itself when asked and counts the requests.
class CountingWheel : public game::ClosableScreen {
 public:
  static inline int closes = 0;
  void CloseDailySpin() override {
    ++closes;
    world().destroy(&object());
  }
};

// A screen as its open operation leaves it: a child of the controller, kept in its field.
eng::Ref<eng::GameObject> screen(UiScene& s, const char* name, bool shown = true) {
  auto& o = s.world().create(name, &s.ui().object());
  o.setActive(shown);
  return o.ref();
}

void openStore(UiScene& s, bool shown = true) { s.ui().storeScreen = screen(s, "storeScreen", shown); }
void openSpin(UiScene& s) {
  s.ui().dailySpinPanel = screen(s, "dailySpinPanel");
  s.ui().dailySpinPanel.get()->add<CountingWheel>();
}
void openMoreGames(UiScene& s, bool shown = true) { s.ui().moreGameScreen = screen(s, "moreGameScreen", shown); }
void showGameOver(UiScene& s) { game::setShown(s.ui().gameOverPanel, true); }
void openNotEnough(UiScene& s, bool shown = true) {
  s.ui().notEnoughCoinScreen = screen(s, "notEnoughCoinScreen", shown);
}
void showSettings(UiScene& s) { game::setShown(s.ui().settingScreen, true); }
void showSplash(UiScene& s) { game::setShown(s.ui().splashScreen, true); }

// What a press did, by the number of the row whose action it is.
enum Effect { CloseStore = 1, CloseSpin, CloseMoreGames, ReloadScene, CloseNotEnough, HideSettings, ExitDialog = 8 };

struct Before {
  eng::Ref<game::UIManager> ui;
  bool store, moreGames, notEnough, settings;
  int bannerShows;
};

Before look(UiScene& s) {
  auto& u = s.ui();
  return {eng::Ref<game::UIManager>(&u),       static_cast<bool>(u.storeScreen),
          static_cast<bool>(u.moreGameScreen), static_cast<bool>(u.notEnoughCoinScreen),
          game::isShown(u.settingScreen),      s.sdk->banner().shows};
}

std::set<int> effects(UiScene& s, const Before& b, int spinClosesBefore) {
  if (!b.ui) return {ReloadScene};  // everything else went with the old scene
  auto& u = s.ui();
  std::set<int> out;
  if (b.store && !u.storeScreen) out.insert(CloseStore);
  if (CountingWheel::closes != spinClosesBefore) out.insert(CloseSpin);
  if (b.moreGames && !u.moreGameScreen) {
    out.insert(CloseMoreGames);
    EXPECT_EQ(s.sdk->banner().shows, b.bannerShows + 1) << "the banner comes back with the more-games panel gone";
  }
  if (b.notEnough && !u.notEnoughCoinScreen) out.insert(CloseNotEnough);
  if (b.settings && !game::isShown(u.settingScreen)) out.insert(HideSettings);
  if (game::isShown(u.exitScreen)) {
    out.insert(ExitDialog);
    EXPECT_EQ(s.world().clock.timeScale, 0) << "the exit dialog stops time";
    EXPECT_TRUE(u.isPause);
  } else {
    EXPECT_EQ(s.world().clock.timeScale, 1);
    EXPECT_FALSE(u.isPause);
  }
  return out;
}

struct BackCase {
  const char* name;
  std::function<void(UiScene&)> arrange;
  std::set<int> effects;  // empty: nothing on screen changes
};
// Failure messages name the case.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

// Each row's case also opens everything of the rows below it, so only the
// order can pick the row.
void fromRow(UiScene& s, int row) {
  if (row <= 1) openStore(s);
  if (row <= 2) openSpin(s);
  if (row <= 3) openMoreGames(s);
  if (row <= 4) showGameOver(s);
  if (row <= 5) openNotEnough(s);
  if (row <= 6) showSettings(s);
  if (row <= 7) showSplash(s);
}

const BackCase kCases[] = {
    {"StoreFirst", [](UiScene& s) { fromRow(s, 1); }, {CloseStore}},
    {"DailySpinClosesThroughItsWheel", [](UiScene& s) { fromRow(s, 2); }, {CloseSpin}},
    {"MoreGamesGoesAndTheBannerReturns", [](UiScene& s) { fromRow(s, 3); }, {CloseMoreGames}},
    {"GameOverPanelReloadsTheScene", [](UiScene& s) { fromRow(s, 4); }, {ReloadScene}},
    {"NotEnoughCoinsOffer", [](UiScene& s) { fromRow(s, 5); }, {CloseNotEnough}},
    {"SettingsPanel", [](UiScene& s) { fromRow(s, 6); }, {HideSettings}},
    {"SplashOverTheHomeScreenSwallowsIt", [](UiScene& s) { fromRow(s, 7); }, {}},
    {"PlainHomeScreenAsksToExit", [](UiScene&) {}, {ExitDialog}},
    // An opened store counts even while hidden; the other two only while shown.
    {"HiddenStoreStillCloses",
     [](UiScene& s) {
       openStore(s, false);
       showSettings(s);
     },
     {CloseStore}},
    {"HiddenMoreGamesIsPassedOver",
     [](UiScene& s) {
       openMoreGames(s, false);
       showSettings(s);
     },
     {HideSettings}},
    {"HiddenNotEnoughCoinsIsPassedOver",
     [](UiScene& s) {
       openNotEnough(s, false);
       showSettings(s);
     },
     {HideSettings}},
    // A screen that closed itself reads as absent although the field still holds it.
    {"StoreThatClosedItselfIsAbsent",
     [](UiScene& s) {
       openStore(s);
       s.world().destroy(s.ui().storeScreen.get());
     },
     {ExitDialog}},
    // The splash over a run panel (the home screen hidden) does not swallow it.
    {"SplashWithoutTheHomeScreen",
     [](UiScene& s) {
       showSplash(s);
       game::setShown(s.ui().HomeScreen, false);
     },
     {ExitDialog}},
};

class BackKey : public testing::TestWithParam<BackCase> {};

TEST_P(BackKey, ActsOnTheFirstMatchingRowAndSwitchesTheMusicOff) {
  UiScene s;
  GetParam().arrange(s);
  s.step(1);
  s.audio().PlayBGSound(true);
  auto* bg = s.audio().audioSourceBg.get();
  ASSERT_TRUE(bg->isPlaying());
  const Before before = look(s);
  const int spinCloses = CountingWheel::closes;

  s.pressBack();

  EXPECT_EQ(effects(s, before, spinCloses), GetParam().effects);
  EXPECT_FALSE(bg->enabled()) << "every press switches the music off";
  EXPECT_FALSE(bg->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Rows, BackKey, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BackCase>& i) { return std::string(i.param.name); });

// A full-screen ad keeps the key from the game: it is the ad's close control, and
// neither a screen of the game nor the music hears it.
TEST(BackKeyOverAnAd, GoesToTheAdAndToNothingElse) {
  for (bool gameOver : {false, true}) {
    SCOPED_TRACE(gameOver ? "over the game-over panel" : "over the home screen");
    UiScene s;
    openStore(s);
    if (gameOver) showGameOver(s);
    s.step(1);
    s.audio().PlayBGSound(true);
    auto* bg = s.audio().audioSourceBg.get();
    const Before before = look(s);
    s.sdk->fullScreenUp = true;
    s.pressBack();
    EXPECT_EQ(s.sdk->backKeysTaken, 1);
    EXPECT_EQ(effects(s, before, CountingWheel::closes), std::set<int>{});
    EXPECT_TRUE(bg->isPlaying()) << "the music goes on";
    // Once the ad is gone, the key is the game's again.
    s.sdk->fullScreenUp = false;
    s.pressBack();
    EXPECT_EQ(s.sdk->backKeysTaken, 1);
    EXPECT_EQ(effects(s, before, CountingWheel::closes), std::set<int>{CloseStore});
  }
}

TEST(BackKeySequence, TheStoreClosesFirstAndTheNextPressAsksToExit) {
  UiScene s;
  openStore(s);
  s.pressBack();
  EXPECT_FALSE(s.ui().storeScreen);
  EXPECT_FALSE(game::isShown(s.ui().exitScreen));
  EXPECT_TRUE(game::isShown(s.ui().HomeScreen));
  s.pressBack();
  EXPECT_TRUE(game::isShown(s.ui().exitScreen));
}

TEST(BackKeySequence, HeldDownItActsOnceOnTheFrameItGoesDown) {
  UiScene s;
  openStore(s);
  openMoreGames(s);
  s.world().input.keyDown(eng::Key::Back);
  s.step(3);
  s.world().input.keyUp(eng::Key::Back);
  s.step(1);
  EXPECT_FALSE(s.ui().storeScreen);
  EXPECT_TRUE(s.ui().moreGameScreen) << "a held key is one press";
}

TEST(BackKeySequence, OnTheGameOverPanelOfARealCrashItReturnsToAFreshHomeScreen) {
  UiScene s;
  s.startRun();
  s.stepFor(1.5);
  s.crashNextFrame();
  ASSERT_TRUE(s.runUntilGameOverPanel());
  eng::Ref<game::UIManager> old(&s.ui());
  s.pressBack();
  ASSERT_FALSE(old) << "the scene was not reloaded";
  auto& u = s.ui();
  EXPECT_TRUE(game::isShown(u.HomeScreen));
  EXPECT_FALSE(game::isShown(u.gameOverPanel));
  EXPECT_FALSE(game::isShown(u.endlessGamePanel));
  EXPECT_EQ(u.score, 0);
  EXPECT_TRUE(s.car().isGameOver) << "a home screen has no run going";
  EXPECT_TRUE(s.named("Stone").empty());
}

}  // namespace
}  // namespace ui_test
