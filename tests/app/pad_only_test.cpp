// A player with only a gamepad: every screen past the home screen and the
// endless game-over card opened, used and closed with nothing but the runner's
// `pad` lines, and where the focus starts on each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/ui/event_system.h"
#include "game/core/global.h"
#include "game/level/level_player_manager.h"
#include "support/endless_scene.h"
#include "support/home_folder.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"

namespace {

// The focused control's name, or "": a store card's buttons as CARD/NAME.
std::string focusedIn(eng::World& world) {
  auto* f = world.system<eng::ui::EventSystem>().focus().focused();
  if (!f) return "";
  auto* card = f->object().parent();
  const bool onCard = card && !card->name.empty() && std::isdigit(static_cast<unsigned char>(card->name[0]));
  return (onCard ? card->name + "/" : std::string()) + f->object().name;
}

class PadOnly : public testing::Test {
 protected:
  explicit PadOnly(test::Harness::Config config = {}) : scene_(config) {
    scene_.step();
    scene_.endSplash();
  }

  eng::ui::FocusNavigator& focus() { return scene_.world().system<eng::ui::EventSystem>().focus(); }
  std::string focused() { return focusedIn(scene_.world()); }
  // Runs pad lines (or any runner lines) and one more frame for what they opened.
  void pad(const std::string& lines) {
    test::Harness::RunResult r = scene_.h.run(lines + "\nframes 1\n");
    ASSERT_TRUE(r.ok) << r.error;
  }
  nlohmann::json probe(const std::string& name) { return scene_.h.probe(name); }
  bool shown(const std::string& name) { return probe(name)["active"] == true; }

  test::EndlessScene scene_;
};

// From the play button, the pad's way to a button in the home screen's bottom row.
constexpr char kToStore[] = "pad tap dpad-down\npad tap dpad-down\npad tap dpad-left\npad tap dpad-left";
constexpr char kToWheel[] = "pad tap dpad-down\npad tap dpad-down\npad tap dpad-left";

TEST_F(PadOnly, TheCarStoreStartsOnTheFirstCarOnOfferAndBuysSelectsAndCloses) {
  game::Global::setCoin(300);
  pad(kToStore);
  ASSERT_EQ(focused(), "storeBtn") << "(the home screen's bottom row)";
  pad("pad tap a\nframes 2");
  ASSERT_TRUE(shown("storeScreen"));
  EXPECT_EQ(focused(), "1/buyButton") << "the first card with a button, not the dearest car";
  EXPECT_TRUE(focus().ringShown());
  // Browse: down the left column and back up the right one.
  pad("pad tap dpad-down");
  EXPECT_EQ(focused(), "3/buyButton");
  pad("pad tap dpad-left");
  EXPECT_EQ(focused(), "2/buyButton");
  pad("pad tap dpad-down");
  EXPECT_EQ(focused(), "4/buyButton");
  pad("pad tap dpad-right\npad tap dpad-up\npad tap dpad-up");
  EXPECT_EQ(focused(), "1/buyButton");
  pad("pad tap a");
  EXPECT_EQ(game::Global::coin(), 200) << "the second car bought";
  EXPECT_EQ(focused(), "1/selectBtn") << "the card's new button, where the buy button was";
  pad("pad tap a");
  EXPECT_TRUE(shown("1/currentUsing")) << "and driven";
  // The first car is the player's again by its select button.
  pad("pad tap dpad-left");
  EXPECT_EQ(focused(), "0/selectBtn");
  pad("pad tap a");
  EXPECT_TRUE(shown("0/currentUsing"));
  EXPECT_TRUE(shown("1/selectBtn"));
  // Up from the top row is the close button.
  pad("pad tap dpad-up");
  EXPECT_EQ(focused(), "closeStoreBtn");
  pad("pad tap a\nframes 2");
  EXPECT_FALSE(probe("storeScreen")["exists"]);
  EXPECT_EQ(focused(), "homePlayBtn");
}

TEST_F(PadOnly, ABuyWithTooFewCoinsOpensTheDialogOnItsSafeAnswer) {
  game::Global::setCoin(50);
  pad(kToStore);
  pad("pad tap a\nframes 2\npad tap dpad-down\npad tap dpad-up");
  ASSERT_EQ(focused(), "1/buyButton");
  pad("pad tap a\nframes 2");
  ASSERT_TRUE(shown("notEnoughCoinScreen"));
  EXPECT_EQ(focused(), "closeDialogBtn") << "the dialog's own answer, not the spot of the buy button";
  pad("pad tap a\nframes 2");
  EXPECT_FALSE(probe("notEnoughCoinScreen")["exists"]);
  EXPECT_EQ(focused(), "1/buyButton") << "the store's first car again";
  EXPECT_EQ(game::Global::coin(), 50);
}

TEST_F(PadOnly, BTakesTheStoreAwayAsTheCloseButtonDoes) {
  pad(kToStore);
  pad("pad tap a\nframes 2\npad tap b\nframes 2");
  EXPECT_FALSE(probe("storeScreen")["exists"]);
  EXPECT_EQ(focused(), "homePlayBtn");
  EXPECT_FALSE(shown("exitScreen")) << "one press closes one screen";
}

TEST_F(PadOnly, TheDailyWheelSpinsAndClosesByPad) {
  pad(kToWheel);
  pad("pad tap a\nwait 0.5");
  ASSERT_TRUE(shown("dailySpinPanel"));
  EXPECT_EQ(focused(), "TurnButton1");
  const int before = game::Global::coin();
  pad("pad tap a\nwait 8");
  EXPECT_GT(game::Global::coin(), before) << "the wheel turned and paid";
  EXPECT_EQ(focused(), "backButton") << "with the spin used, the close button is left";
  pad("pad tap a\nwait 1");
  EXPECT_FALSE(shown("dailySpinPanel"));
  EXPECT_EQ(focused(), "homePlayBtn");
}

TEST_F(PadOnly, TheSettingsTogglesFlipByPad) {
  pad("pad tap dpad-up\npad tap a");
  ASSERT_EQ(focused(), "musicBtn");
  const bool music = game::Global::musicOn(), vibrate = game::Global::vibrateOn();
  pad("pad tap a");
  EXPECT_NE(game::Global::musicOn(), music);
  pad("pad tap dpad-right");
  EXPECT_EQ(focused(), "vibrateBtn");
  pad("pad tap a");
  EXPECT_NE(game::Global::vibrateOn(), vibrate);
  pad("pad tap dpad-up");
  EXPECT_EQ(focused(), "closeSettingsBtn");
  pad("pad tap b");
  EXPECT_FALSE(shown("settingScreen"));
}

// In a run the D-pad steers and no ring shows; A (a gamepad's Start arrives as A)
// presses the pause button, and on the paused run the ring is on it to resume.
TEST_F(PadOnly, APausesARunAndResumesItAfterTheCountdown) {
  pad("pad tap a\npad tap a");
  scene_.carIgnoresContacts();
  pad("wait 1");
  ASSERT_FALSE(focus().ringShown());
  pad("pad tap a");
  EXPECT_EQ(scene_.h.dump()["isPause"], true) << "A paused the run";
  EXPECT_EQ(scene_.h.dump()["timeScale"], 0);
  EXPECT_EQ(focused(), "pauseBtnImg");
  EXPECT_TRUE(focus().ringShown()) << "the paused run shows where A goes";
  const double y = scene_.h.dump()["car"]["y"];
  pad("pad tap dpad-left\npad tap dpad-down\nwait 1");
  EXPECT_EQ(focused(), "pauseBtnImg") << "nothing else to go to";
  EXPECT_EQ(scene_.h.dump()["car"]["y"].get<double>(), y) << "paused: the car stays";
  pad("pad tap a\nwait 3.5");
  EXPECT_EQ(scene_.h.dump()["isPause"], false) << "3-2-1, and the run goes on";
  EXPECT_GT(scene_.h.dump()["car"]["y"].get<double>(), y);
  EXPECT_FALSE(focus().ringShown());
}

// B opens the exit dialog wherever the back key has nothing else to close, and
// its focus starts on the safe answer, which leaves everything as it was.
TEST_F(PadOnly, TheExitDialogStartsOnNoFromTheReadyRunAndFromARun) {
  pad("pad tap a");
  ASSERT_EQ(focused(), "playBtn");
  pad("pad tap b");
  ASSERT_TRUE(shown("exitScreen"));
  EXPECT_EQ(focused(), "exitNoBtn");
  pad("pad tap a");
  EXPECT_FALSE(shown("exitScreen"));
  EXPECT_EQ(focused(), "playBtn");
  pad("pad tap a");
  scene_.carIgnoresContacts();
  pad("wait 1\npad tap b");
  ASSERT_TRUE(shown("exitScreen"));
  EXPECT_EQ(focused(), "exitNoBtn");
  EXPECT_TRUE(focus().ringShown());
  pad("pad tap a\nwait 0.5");
  EXPECT_FALSE(shown("exitScreen"));
  EXPECT_FALSE(scene_.car().isGameOver) << "no: the run drives on";
  EXPECT_FALSE(focus().ringShown());
  // Yes from a run goes home.
  pad("pad tap b\npad tap dpad-right\npad tap a\nframes 2");
  EXPECT_TRUE(shown("HomeScreen"));
  EXPECT_EQ(focused(), "homePlayBtn");
}

}  // namespace

// The level scene, reached from home by pad.
class PadOnlyLevel : public PadOnly {
 protected:
  explicit PadOnlyLevel(test::Harness::Config config = {}) : PadOnly(config) {}
  void toLevel() {
    pad("pad tap dpad-down\npad tap a\nwait 0.5");
    ASSERT_EQ(scene_.h.dump()["scene"], 1);
  }
  // The finish line under the car: the level is done next frame.
  void finish() {
    auto* car = game::LevelPlayerManager::inst.get();
    ASSERT_NE(car, nullptr);
    auto& line = scene_.world().create("Finish");
    line.tag = "LevelComplete";
    line.setPosition(car->object().position());
    line.add<eng::BoxCollider>(eng::Vec2{1, 1});
    pad("wait 1");
  }
};

TEST_F(PadOnlyLevel, FromHomeThroughACrashToTheStoreARetryAndBackHome) {
  toLevel();
  EXPECT_EQ(focused(), "lPlayBtn");
  pad("pad tap a\nwait 0.5");
  EXPECT_TRUE(scene_.h.dump()["car"]["isGameOver"] == false) << "A started the level";
  EXPECT_EQ(focused(), "") << "driving: no focus";
  pad("pad down dpad-left\nwait 5\npad up dpad-left\nwait 1.5");
  ASSERT_TRUE(shown("lGameOverScreen")) << "steered into the border";
  EXPECT_EQ(focused(), "levelRetryBtn");
  pad("pad tap dpad-down");
  EXPECT_EQ(focused(), "levelHomeBtn");
  pad("pad tap dpad-right");
  EXPECT_EQ(focused(), "levelStoreBtn");
  pad("pad tap a\nframes 2");
  ASSERT_TRUE(shown("storeScreen"));
  EXPECT_EQ(focused(), "1/buyButton");
  pad("pad tap b\nframes 2");
  EXPECT_FALSE(probe("storeScreen")["exists"]);
  EXPECT_EQ(focused(), "levelRetryBtn") << "back on the panel's main control";
  pad("pad tap a\nwait 0.5");
  EXPECT_EQ(focused(), "lPlayBtn") << "retry: the level again, ready to start";
  // B on the ready level asks to leave; no stays, yes goes home.
  pad("pad tap b");
  ASSERT_TRUE(shown("lExitScreen"));
  EXPECT_EQ(focused(), "exitNoBtn");
  pad("pad tap a");
  EXPECT_FALSE(shown("lExitScreen"));
  EXPECT_EQ(focused(), "lPlayBtn");
  pad("pad tap b\npad tap dpad-right\npad tap a\nwait 0.5");
  EXPECT_EQ(scene_.h.dump()["scene"], 0);
  EXPECT_EQ(focused(), "homePlayBtn");
}

TEST_F(PadOnlyLevel, TheCompletePanelsButtonsAreAllReachedAndNextLevelLoadsTheNext) {
  test::HomeFolder home;
  toLevel();
  pad("pad tap a\nwait 1");
  finish();
  ASSERT_TRUE(shown("levelCompleteScreen"));
  EXPECT_EQ(focused(), "nextLevelBtn");
  EXPECT_TRUE(focus().ringShown());
  pad("pad tap dpad-down");
  EXPECT_EQ(focused(), "levelStoreBtn");
  pad("pad tap dpad-left");
  EXPECT_EQ(focused(), "levelHomeBtn");
  pad("pad tap dpad-right\npad tap dpad-right");
  EXPECT_EQ(focused(), "levelShareBtn");
  pad("pad tap a");
  EXPECT_EQ(scene_.h.device().shares().size(), 1u) << "A on the share button shares";
  pad("pad tap dpad-up");
  EXPECT_EQ(focused(), "nextLevelBtn");
  pad("pad tap a\nwait 0.5");
  EXPECT_EQ(scene_.h.dump()["level"], 2);
  EXPECT_EQ(focused(), "lPlayBtn");
}

// With quick ads (the first crash loads a video): the launch ad, the continue
// offer on a later card and the level's double reward, all by pad. The runs
// themselves are driven by the built-in player; every press is the pad's.
class PadOnlyWithAds : public testing::Test {
 protected:
  static test::Harness::Config quickAds() {
    test::Harness::Config c;
    c.seed = 3;
    c.ads.fill = 1;
    c.ads.latency = 0.5;
    return c;
  }
  void pad(const std::string& lines) {
    test::Harness::RunResult r = h.run(lines + "\nframes 1\n");
    ASSERT_TRUE(r.ok) << r.error;
  }
  std::string focused() { return focusedIn(h.world()); }
  bool shown(const std::string& name) { return h.probe(name)["active"] == true; }
  // A run from the ready screen that crashes after `seconds` of good driving.
  void crashAfter(double seconds) {
    pad("pad tap a\nautopilot on\nwait " + std::to_string(seconds) +
        "\nautopilot off\npad down dpad-left\nwait 4\npad up dpad-left\nwait 1");
  }

  test::Harness h{quickAds()};
};

TEST_F(PadOnlyWithAds, TheLaunchAdTheContinueOfferAndItsVideoByPad) {
  pad("wait 1.8");
  ASSERT_TRUE(shown("InterstitialAd"));
  EXPECT_EQ(focused(), "adCloseBtn");
  pad("pad tap a\nwait 5.5");
  EXPECT_EQ(focused(), "homePlayBtn");
  pad("pad tap a");
  crashAfter(2);
  ASSERT_TRUE(shown("gameOverPanel"));
  pad("pad tap dpad-left\npad tap a\nwait 1");  // home
  ASSERT_EQ(focused(), "homePlayBtn");
  pad("pad tap a");
  crashAfter(7);
  ASSERT_TRUE(shown("gameOverContinue")) << "a video is ready and the run passed 50";
  const nlohmann::json crashed = h.dump();
  EXPECT_EQ(focused(), "retryBtn");
  pad("pad tap dpad-down");
  EXPECT_EQ(focused(), "gameOverContinue") << "the offer sits under the card";
  pad("pad tap a\nframes 2");
  EXPECT_TRUE(shown("RewardedVideoAd"));
  pad("wait 6");
  EXPECT_FALSE(h.probe("RewardedVideoAd")["exists"]) << "the video ran out and closed";
  pad("wait 3.5");
  const nlohmann::json after = h.dump();
  EXPECT_FALSE(after["car"]["isGameOver"]) << "the run goes on";
  EXPECT_GE(after["score"].get<int>(), crashed["score"].get<int>());
}

// A promotion service on 127.0.0.1 with three games and no icons.
class PromoService {
 public:
  PromoService() {
    nlohmann::json list = nlohmann::json::array();
    for (const char* id : {"com.tevra.roadrush", "com.tevra.coins", "com.tevra.sky"})
      list.push_back({{"nm", id}, {"ds", "A game."}, {"ic", std::string(id) + ".png"}, {"id", id}});
    server_.http().Post(kPath, [this, list](const httplib::Request&, httplib::Response& res) {
      res.set_content(nlohmann::json{{"url", server_.url("/icons/")}, {"list", list}}.dump(), "application/json");
    });
    server_.start();
  }
  std::string url() const { return server_.url(kPath); }

 private:
  static constexpr char kPath[] = "/rAdo/AdService/getGameAd.php";
  test::LocalHttpServer server_;
};

TEST(PadOnlyMoreGames, TheEntriesAreReachedAndOpenedAndThePanelCloses) {
  PromoService service;
  test::Harness::Config c;
  c.ads.enabled = false;
  c.promoUrl = service.url();
  test::Harness h(c);
  auto pad = [&h](const std::string& lines) {
    test::Harness::RunResult r = h.run(lines + "\nframes 1\n");
    ASSERT_TRUE(r.ok) << r.error;
  };
  pad("wait 8\npad tap dpad-down\npad tap dpad-down\npad tap dpad-right");
  ASSERT_EQ(focusedIn(h.world()), "moreGamesBtn");
  pad("pad tap a");
  // The list comes over the network: frames with real time between them.
  auto listed = [&h] {
    auto controls = h.controls();
    return std::find(controls.begin(), controls.end(), "2") != controls.end();
  };
  for (int i = 0; i < 3000 && !listed(); ++i) {
    h.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(listed());
  pad("frames 2");
  EXPECT_EQ(focusedIn(h.world()), "closeMoreGamesBtn") << "the panel starts on its way out";
  pad("pad tap dpad-down");
  EXPECT_EQ(focusedIn(h.world()), "0");
  pad("pad tap dpad-down");
  EXPECT_EQ(focusedIn(h.world()), "1");
  pad("pad tap a");
  auto urls = h.dump()["urls"];
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_NE(urls[0].get<std::string>().find("id=com.tevra.coins"), std::string::npos) << urls;
  pad("pad tap dpad-down\npad tap dpad-down");
  EXPECT_EQ(focusedIn(h.world()), "privacyBtn") << "under the list";
  pad("pad tap b\nframes 2");
  EXPECT_FALSE(h.probe("moreGameScreen")["active"]);
  EXPECT_EQ(focusedIn(h.world()), "homePlayBtn");
}

TEST_F(PadOnlyWithAds, TheLevelsDoubleRewardIsReachedAndPaid) {
  pad("wait 1.8\npad tap a\nwait 5.5\npad tap a");
  crashAfter(2);  // the first crash loads a video
  pad("pad tap dpad-left\npad tap a\nwait 1\npad tap dpad-down\npad tap a\nwait 0.5");
  ASSERT_EQ(h.dump()["scene"], 1);
  pad("pad tap a\nautopilot on\nwait 3\nautopilot off");
  auto* car = game::LevelPlayerManager::inst.get();
  ASSERT_NE(car, nullptr);
  auto& line = h.world().create("Finish");
  line.tag = "LevelComplete";
  line.setPosition(car->object().position());
  line.add<eng::BoxCollider>(eng::Vec2{1, 1});
  pad("wait 1");
  ASSERT_TRUE(shown("levelCompleteCoinDouble")) << "a video is ready";
  EXPECT_EQ(focused(), "nextLevelBtn");
  pad("pad tap dpad-up");
  EXPECT_EQ(focused(), "levelCompleteCoinDouble");
  const int coins = h.dump()["coins"];
  pad("pad tap a\nframes 2");
  EXPECT_TRUE(shown("RewardedVideoAd"));
  pad("wait 7");
  EXPECT_GT(h.dump()["coins"].get<int>(), coins) << "the level's coins paid again";
  EXPECT_FALSE(shown("levelCompleteCoinDouble"));
  EXPECT_EQ(focused(), "nextLevelBtn");
}

TEST_F(PadOnlyLevel, BInALevelRunStopsItBehindTheExitDialogAndNoDrivesOn) {
  toLevel();
  pad("pad tap a\nwait 0.5");
  pad("pad tap b");
  ASSERT_TRUE(shown("lExitScreen"));
  EXPECT_EQ(focused(), "exitNoBtn");
  EXPECT_TRUE(focus().ringShown());
  const double y = scene_.h.dump()["car"]["y"];
  pad("wait 1");
  EXPECT_EQ(scene_.h.dump()["car"]["y"].get<double>(), y) << "stopped behind the dialog";
  pad("pad tap a\nwait 0.5");
  EXPECT_FALSE(shown("lExitScreen"));
  EXPECT_GT(scene_.h.dump()["car"]["y"].get<double>(), y);
  EXPECT_EQ(focused(), "") << "driving again";
}
