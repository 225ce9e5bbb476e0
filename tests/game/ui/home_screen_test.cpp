// What the endless scene does as it opens: the "Retry" shortcut straight to a
// ready run, the daily-spin button against the stored "OpenDate", and the
// screens the home screen opens from object templates.
#include <gtest/gtest.h>

#include "engine/core/date.h"
#include "engine/platform/settings.h"
#include "game/core/keys.h"
#include "game/endless/game_manager.h"
#include "support/ui_scene.h"

namespace ui_test {
namespace {

int retryKey() { return eng::Settings::get().getInt(game::keys::Retry, -1); }

void expectReadyRun(UiScene& s) {
  auto& u = s.ui();
  EXPECT_TRUE(game::isShown(u.endlessGamePanel));
  EXPECT_FALSE(game::isShown(u.HomeScreen));
  EXPECT_TRUE(game::isShown(u.playBtn)) << "the run waits for the start control";
  EXPECT_TRUE(game::GameManager::inst.get()->tunel) << "the road head is prepared";
  EXPECT_FALSE(u.isPlaying);
  EXPECT_TRUE(s.car().isGameOver);
  EXPECT_EQ(retryKey(), 0) << "the shortcut is taken once";
}

TEST(RetryShortcut, AReloadWithRetryOpensOnAReadyRunOnce) {
  UiScene s;
  eng::Settings::get().setInt(game::keys::Retry, 1);
  s.reloadHome();
  expectReadyRun(s);
  s.reloadHome();
  EXPECT_TRUE(game::isShown(s.ui().HomeScreen)) << "the next load shows the home screen again";
  EXPECT_FALSE(game::isShown(s.ui().endlessGamePanel));
  EXPECT_FALSE(game::GameManager::inst.get()->tunel);
}

TEST(RetryShortcut, ALaunchWithRetryStoredOpensOnAReadyRun) {
  // A game closed between the retry and the reload it asked for.
  PreparedStore store([] { eng::Settings::get().setInt(game::keys::Retry, 1); });
  UiScene s(store.config());
  expectReadyRun(s);
  ASSERT_TRUE(s.h.tap("playBtn"));
  s.stepFor(1.5);
  EXPECT_GT(s.ui().score, 0) << "the start control starts the run";
}

TEST(RetryShortcut, AnyOtherStoredValueShowsTheHomeScreen) {
  for (int stored : {0, 2, -1}) {
    SCOPED_TRACE(stored);
    UiScene s;
    eng::Settings::get().setInt(game::keys::Retry, stored);
    s.reloadHome();
    EXPECT_TRUE(game::isShown(s.ui().HomeScreen));
    EXPECT_FALSE(game::isShown(s.ui().endlessGamePanel));
  }
}

struct SpinCase {
  const char* name;
  std::optional<std::string> openDate;
  std::string today;
  bool shown;
};
// Failure messages name the case.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class DailySpinButton : public testing::TestWithParam<SpinCase> {};

TEST_P(DailySpinButton, ShowsWhenTodayDiffersFromTheStoredDate) {
  const SpinCase& c = GetParam();
  PreparedStore store([&c] {
    if (c.openDate) eng::Settings::get().setString(game::keys::OpenDate, *c.openDate);
  });
  UiScene::Config config = store.config();
  config.today = c.today;
  UiScene s(config);
  EXPECT_EQ(game::isShown(s.ui().dailySpinBtn), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Dates, DailySpinButton,
                         testing::Values(SpinCase{"FreshInstall", std::nullopt, "14/03/2025", true},
                                         SpinCase{"TakenToday", "14/03/2025", "14/03/2025", false},
                                         SpinCase{"TakenYesterday", "13/03/2025", "14/03/2025", true},
                                         SpinCase{"SameDayLastMonth", "14/02/2025", "14/03/2025", true},
                                         SpinCase{"SameDayLastYear", "14/03/2024", "14/03/2025", true},
                                         SpinCase{"DayAndMonthSwapped", "03/04/2025", "04/03/2025", true},
                                         SpinCase{"ADateAheadOfTheClock", "15/03/2025", "14/03/2025", true}),
                         [](const testing::TestParamInfo<SpinCase>& i) { return std::string(i.param.name); });

TEST(DailySpinButtonOverDays, AfterTheRewardItStaysHiddenUntilTheDateChanges) {
  UiScene::Config c;
  c.today = "31/12/2024";
  UiScene s(c);
  ASSERT_TRUE(game::isShown(s.ui().dailySpinBtn));
  // What the wheel does when it pays out.
  eng::Settings::get().setString(game::keys::OpenDate, eng::date::today());
  s.ui().CheckDailySpin();
  EXPECT_FALSE(game::isShown(s.ui().dailySpinBtn));
  s.reloadHome();
  EXPECT_FALSE(game::isShown(s.ui().dailySpinBtn)) << "the same day, later";
  auto r = s.h.run("today 01/01/2025");
  ASSERT_TRUE(r.ok) << r.error;
  s.reloadHome();
  EXPECT_TRUE(game::isShown(s.ui().dailySpinBtn)) << "a new day";
  EXPECT_EQ(s.h.probe("dailySpinBtn")["interactable"], true);
}

// The screens the home screen opens, each an instance of its template kept in a field.
struct ScreenCase {
  const char* name;
  const char* path;
  const char* field;
  void (game::UIManager::*open)();
  eng::Ref<eng::GameObject> game::UIManager::*kept;
};
// Failure messages name the case.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const ScreenCase kScreens[] = {
    {"Store", "Prefab/Screen/StoreScreen", "storeScreen", &game::UIManager::StoreActive, &game::UIManager::storeScreen},
    {"DailySpin", "Prefab/Screen/DailySpin", "dailySpinPanel", &game::UIManager::DailySpinActive,
     &game::UIManager::dailySpinPanel},
    {"MoreGames", "Prefab/Screen/MoreGamePanel", "moreGameScreen", &game::UIManager::MoreGameScreenOn,
     &game::UIManager::moreGameScreen},
    {"NotEnoughCoins", "Prefab/Screen/NotEnoughCoin", "notEnoughCoinScreen", &game::UIManager::EarnEasyCoins,
     &game::UIManager::notEnoughCoinScreen},
};

class OpenedScreen : public testing::TestWithParam<ScreenCase> {};

// Puts a builder (or, when empty, nothing) under a template path for one test and
// gives back what was there, so these cases do not hang on which screens are built.
class ScopedTemplate {
 public:
  ScopedTemplate(std::string path, eng::Builder build)
      : path_(std::move(path)), saved_(eng::Resources::get().builderAt(path_)) {
    eng::Resources::get().registerTemplate(path_, std::move(build));
  }
  ~ScopedTemplate() { eng::Resources::get().registerTemplate(path_, saved_); }

 private:
  std::string path_;
  eng::Builder saved_;
};

eng::GameObject* standInScreen(eng::World& w) { return &w.create("StandInScreen"); }

TEST_P(OpenedScreen, WithoutItsTemplateNothingOpensAndALineIsLogged) {
  const ScreenCase& c = GetParam();
  UiScene s;
  ScopedTemplate absent(c.path, {});
  auto& u = s.ui();
  const size_t children = u.object().childCount();
  const size_t objects = s.world().liveCount();
  LogLines log;
  (u.*c.open)();
  s.step(1);
  EXPECT_FALSE(u.*c.kept);
  EXPECT_EQ(u.object().childCount(), children);
  EXPECT_EQ(s.world().liveCount(), objects);
  EXPECT_TRUE(log.contains(c.path)) << "no log line names the missing template";
  // The home screen stays usable: its buttons are not hidden or blocked.
  EXPECT_TRUE(game::isShown(u.goMainObj));
  EXPECT_FALSE(game::isShown(u.noClickPanel));
  EXPECT_EQ(s.h.probe("homePlayBtn")["active"], true);
  // And the back key, finding nothing open, asks to exit.
  s.pressBack();
  EXPECT_TRUE(game::isShown(u.exitScreen));
}

TEST_P(OpenedScreen, WithItsTemplateAnInstanceOpensUnderTheControllerNamedAfterItsField) {
  const ScreenCase& c = GetParam();
  UiScene s;
  ScopedTemplate standIn(c.path, standInScreen);
  auto& u = s.ui();
  (u.*c.open)();
  auto* first = (u.*c.kept).get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), &u.object());
  EXPECT_EQ(first->name, c.field);
  // Opened again while open: a second instance, and the field keeps the newer one.
  (u.*c.open)();
  auto* second = (u.*c.kept).get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(first->destroyed());
}

INSTANTIATE_TEST_SUITE_P(Screens, OpenedScreen, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.name); });

TEST(HomeScreenOpening, ShowsTheStoredCoinsBestScoreAndSelectedCar) {
  PreparedStore store([] {
    eng::Settings::get().setInt(game::keys::Coin, 1234);
    eng::Settings::get().setInt(game::keys::HighScore, 987);
    eng::Settings::get().setInt(game::keys::MasterSelectItem, 3);
  });
  UiScene s(store.config());
  auto& u = s.ui();
  EXPECT_EQ(u.homeCoinText.get()->text, "1234");
  EXPECT_EQ(u.coinText.get()->text, "1234");
  EXPECT_EQ(u.goCoinText.get()->text, "1234");
  EXPECT_EQ(u.homeHighscoreText.get()->text, "987");
  ASSERT_TRUE(u.homePlayerImage.get()->sprite);
  EXPECT_EQ(u.homePlayerImage.get()->sprite->path, "Sprite/Car/3-thum");
  EXPECT_FALSE(u.scoreText.get()->object().activeSelf()) << "the run's score shows only in a run";
}

}  // namespace
}  // namespace ui_test
