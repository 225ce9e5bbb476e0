// The menus without a pointer: the focus that the arrow keys, Tab and a
// gamepad move, where it starts on each screen, and what Enter, Space and the
// gamepad's A press, all driven by the runner's own `key` and `pad` commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "support/endless_scene.h"
#include "support/home_folder.h"
#include "support/shot_image.h"
#include "support/temp_dir.h"

namespace {

// The two ways a player without a mouse moves and presses: keys, or a gamepad.
struct Device {
  const char* name;
  const char* left;
  const char* right;
  const char* up;
  const char* down;
  const char* press;
};
void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }
const Device kKeys{"keys", "key tap left", "key tap right", "key tap up", "key tap down", "key tap enter"};
const Device kPad{"pad",      "pad tap dpad-left", "pad tap dpad-right", "pad tap dpad-up", "pad tap dpad-down",
                  "pad tap a"};

// The first frame shows the launch splash; the home screen is under it.
void toHome(test::EndlessScene& scene) {
  scene.step();
  scene.endSplash();
}

void runScript(test::Harness& h, const std::string& script) {
  test::Harness::RunResult r = h.run(script);
  ASSERT_TRUE(r.ok) << r.error;
}

class Focus : public testing::TestWithParam<Device> {
 protected:
  void SetUp() override { toHome(scene_); }

  // The name of the focused control, or "" when nothing has the focus.
  std::string focused() {
    auto* f = scene_.world().system<eng::ui::EventSystem>().focus().focused();
    return f ? f->object().name : "";
  }
  bool ringShown() { return scene_.world().system<eng::ui::EventSystem>().focus().ringShown(); }
  void run(const std::string& script) { runScript(scene_.h, script + "\nframes 1\n"); }
  // A move on the device under test: "left", "right", "up", "down" or "press".
  void on(const std::string& what) {
    const Device& d = GetParam();
    const char* line = what == "left"    ? d.left
                       : what == "right" ? d.right
                       : what == "up"    ? d.up
                       : what == "down"  ? d.down
                                         : d.press;
    run(line);
  }

  test::EndlessScene scene_;
};

TEST_P(Focus, TheHomeScreenStartsOnPlayAndTheArrowsWalkItsControls) {
  // Each path starts again from the play button.
  struct Case {
    std::vector<std::string> moves;
    const char* lands;
  } cases[] = {
      {{}, "homePlayBtn"},
      {{"down"}, "levelModeBtn"},
      {{"down", "down"}, "earnCoinsBtn"},
      {{"down", "down", "left"}, "dailySpinBtn"},
      {{"down", "down", "left", "left"}, "storeBtn"},
      {{"down", "down", "left", "left", "left"}, "storeBtn"},  // nothing further left: it stays
      {{"down", "down", "right", "right"}, "rateBtn"},
      {{"down", "down", "up"}, "levelModeBtn"},
      {{"up"}, "settingsBtn"},
  };
  for (const Case& c : cases) {
    run("key tap escape\nkey tap enter");  // the exit dialog's safe answer closes it again
    // Back on the home screen the focus is on its main control.
    ASSERT_EQ(focused(), "homePlayBtn");
    std::string path;
    for (const std::string& m : c.moves) {
      on(m);
      path += m + " ";
    }
    EXPECT_EQ(focused(), c.lands) << "after " << path;
    EXPECT_TRUE(ringShown());
  }
}

TEST_P(Focus, PressingTheFocusedControlDoesWhatATapDoes) {
  on("press");  // play: a run is prepared, waiting for its start
  EXPECT_EQ(scene_.h.controls(), (std::vector<std::string>{"playBtn", "homeBtn"}));
  EXPECT_EQ(focused(), "playBtn") << "a ready run starts on its start control";
  on("right");
  EXPECT_EQ(focused(), "homeBtn");
  on("left");
  on("press");
  run("frames 2");
  EXPECT_FALSE(scene_.car().isGameOver) << "the start control started the run";
}

TEST_P(Focus, InARunTheArrowsSteerAndNoFocusIsShown) {
  on("press");
  on("press");
  scene_.carIgnoresContacts();
  run("frames 5");
  EXPECT_EQ(focused(), "");
  EXPECT_FALSE(ringShown());
  const double before = scene_.h.dump()["car"]["angle"];
  std::string hold = GetParam().left;
  hold.replace(hold.find("tap"), 3, "down");
  run(hold + "\nframes 20");
  EXPECT_GT(scene_.h.dump()["car"]["angle"].get<double>(), before + 5) << "the left input turned the car";
  EXPECT_EQ(focused(), "") << "and moved no focus";
}

TEST_P(Focus, TheGameOverCardStartsOnRetryWhichStartsANewRun) {
  on("press");
  on("press");
  scene_.crashNextFrame();
  run("wait 1.5");
  ASSERT_TRUE(game::isShown(scene_.ui().gameOverPanel));
  EXPECT_EQ(focused(), "retryBtn");
  EXPECT_TRUE(ringShown());
  on("left");
  EXPECT_EQ(focused(), "goHomeBtn");
  on("right");
  on("right");
  EXPECT_EQ(focused(), "forCoinBtn");
  on("left");
  on("press");
  run("frames 3");
  EXPECT_FALSE(game::isShown(scene_.ui().gameOverPanel));
  EXPECT_EQ(focused(), "playBtn") << "retry went straight to a new ready run";
}

TEST_P(Focus, TheGameOverCardsShareIsReachedAndPressedWithoutAPointer) {
  test::HomeFolder home;
  on("press");
  on("press");
  scene_.crashNextFrame();
  run("wait 1.5");
  ASSERT_EQ(focused(), "retryBtn");
  on("up");
  EXPECT_EQ(focused(), "shareBtn") << "the share sits above the row of buttons";
  on("press");
  ASSERT_EQ(scene_.h.device().shares().size(), 1u) << "the focused share was pressed";
  const std::string picture = scene_.h.device().shares()[0].picture;
  EXPECT_EQ(std::filesystem::path(picture).parent_path(), home.pictures());
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(focused(), "shareBtn") << "the focus stays where it was";
  EXPECT_TRUE(ringShown()) << "the ring, kept off the picture, is back on the screen";
  // Just above the button: the gold of the ring on the screen, the white card on the picture.
  const eng::ui::Rect button = eng::ui::canvasRect(*scene_.world().find("shareBtn"));
  const int x = int(button.x + button.w / 2), y = int(button.y - 6);
  const std::string shot = (home.pictures() / "screen.png").string();
  run("shot " + shot);
  auto isRingGold = [](uint32_t p) { return (p >> 24) > 230 && (p >> 16 & 0xff) > 190 && (p >> 8 & 0xff) < 120; };
  test::ShotImage screen(shot), pic(picture);
  ASSERT_TRUE(screen.ok() && pic.ok());
  EXPECT_TRUE(isRingGold(screen.at(x, y))) << std::hex << screen.at(x, y);
  EXPECT_FALSE(isRingGold(pic.at(x, y))) << std::hex << pic.at(x, y);
  on("down");
  EXPECT_EQ(focused(), "forCoinBtn");
}

TEST_P(Focus, TheExitDialogStartsOnItsSafeAnswer) {
  run("key tap escape");
  EXPECT_EQ(focused(), "exitNoBtn") << "the home screen under the dialog cannot take the focus";
  on("press");
  EXPECT_FALSE(game::isShown(scene_.ui().exitScreen));
  EXPECT_EQ(focused(), "homePlayBtn");
  run("key tap escape");
  on("right");
  EXPECT_EQ(focused(), "exitYesBtn");
  on("press");
  EXPECT_TRUE(scene_.world().quitRequested());
}

TEST_P(Focus, TheNotEnoughCoinsDialogStartsOnLater) {
  runScript(scene_.h, "tap storeBtn\nframes 2\ntap 1/buyButton\nframes 2");
  ASSERT_EQ(focused(), "closeDialogBtn");
  // No video is ready with the ads off: the watch button is locked, and the focus skips it.
  on("right");
  EXPECT_EQ(focused(), "closeDialogBtn");
  on("press");
  EXPECT_EQ(scene_.h.probe("notEnoughCoinScreen")["exists"], false) << "later closed the dialog";
  EXPECT_NE(focused(), "") << "the store under it has the focus again";
}

TEST_P(Focus, SettingsAndTheDailyWheelOpenAndCloseWithoutAPointer) {
  on("up");
  on("press");
  EXPECT_EQ(focused(), "musicBtn");
  on("press");
  EXPECT_EQ(scene_.h.dump()["isPause"], false);
  run("key tap tab\nkey tap tab");
  EXPECT_EQ(focused(), "closeSettingsBtn");
  on("press");
  EXPECT_EQ(focused(), "homePlayBtn");
}

INSTANTIATE_TEST_SUITE_P(ByKeysAndByGamepad, Focus, testing::Values(kKeys, kPad),
                         [](const testing::TestParamInfo<Device>& p) { return std::string(p.param.name); });

TEST(FocusByTab, TabVisitsEveryReachableControlInDrawOrderAndShiftTabGoesBack) {
  test::EndlessScene scene;
  toHome(scene);
  const std::vector<std::string> controls = scene.h.controls();
  const size_t n = controls.size();
  auto& focus = scene.world().system<eng::ui::EventSystem>().focus();
  ASSERT_EQ(focus.focused()->object().name, "homePlayBtn");
  const size_t at = std::find(controls.begin(), controls.end(), "homePlayBtn") - controls.begin();
  for (size_t i = 1; i <= n; ++i) {
    runScript(scene.h, "key tap tab");
    EXPECT_EQ(focus.focused()->object().name, controls[(at + i) % n]) << "tab " << i;
  }
  // Round the other way, Shift held, wrapping past the first control to the last.
  runScript(scene.h, "key down shift");
  for (size_t i = 1; i <= n; ++i) {
    runScript(scene.h, "key tap tab");
    EXPECT_EQ(focus.focused()->object().name, controls[(at + n * 2 - i) % n]) << "shift+tab " << i;
  }
  runScript(scene.h, "key up shift\nkey tap tab");
  EXPECT_EQ(focus.focused()->object().name, controls[(at + 1) % n]) << "Shift let go: forward again";
}

TEST(FocusOnTheSplash, TheTurningSpinnerAndCarAloneDoNotHaveTheControlsHitTestedAgain) {
  test::EndlessScene scene;
  scene.step();
  auto& focus = scene.world().system<eng::ui::EventSystem>().focus();
  const auto before = focus.reachWorkedOut();
  scene.stepFor(4);  // the splash is still up and opaque: its spinner and car turn every frame
  EXPECT_LE(focus.reachWorkedOut() - before, 2u) << "worked out again on every one of 240 frames";
  EXPECT_EQ(focus.focused(), nullptr) << "the splash covers every control";
}

TEST(FocusRing, APointerPressHidesTheRingUntilTheNextKey) {
  test::EndlessScene scene;
  toHome(scene);
  auto& focus = scene.world().system<eng::ui::EventSystem>().focus();
  EXPECT_TRUE(focus.ringShown());
  runScript(scene.h, "hold left\nframes 1\nrelease\nframes 1");
  EXPECT_FALSE(focus.ringShown());
  runScript(scene.h, "key tap down\nframes 1");
  EXPECT_TRUE(focus.ringShown());
  EXPECT_EQ(focus.focused()->object().name, "levelModeBtn");
}

}  // namespace

namespace {

// With the local ad network filling at once: the launch ad is closed and the
// banner comes up along the foot of the screen (ten seconds after the splash).
class FocusWithTheBanner : public testing::Test {
 protected:
  void SetUp() override {
    runScript(h_, "wait 3\ntap adCloseBtn\nwait 16");
    const auto controls = h_.controls();
    ASSERT_NE(std::find(controls.begin(), controls.end(), "Creative"), controls.end()) << "the banner takes taps";
  }
  std::string focused() {
    auto* f = h_.world().system<eng::ui::EventSystem>().focus().focused();
    return f ? f->object().name : "";
  }
  // Where Tab (or Shift+Tab) takes the focus, once round the screen and one more.
  std::vector<std::string> tabRound(bool back) {
    std::vector<std::string> visited;
    if (back) runScript(h_, "key down shift");
    for (size_t i = 0; i <= h_.controls().size(); ++i) {
      runScript(h_, "key tap tab");
      visited.push_back(focused());
    }
    if (back) runScript(h_, "key up shift");
    return visited;
  }
  test::Harness h_;
};

TEST_F(FocusWithTheBanner, NeitherTabNorTheArrowsEverLandOnTheBanner) {
  auto screens = [&](const char* where) {
    for (bool back : {false, true}) {
      auto visited = tabRound(back);
      EXPECT_EQ(std::count(visited.begin(), visited.end(), "Creative"), 0) << where << (back ? ", Shift+Tab" : ", Tab");
    }
    for (int i = 0; i < 4; ++i) {
      runScript(h_, "key tap down");
      EXPECT_NE(focused(), "Creative") << where << ", down " << i + 1;
    }
  };
  EXPECT_EQ(focused(), "homePlayBtn");
  screens("home screen");
  runScript(h_, "tap homePlayBtn\ntap playBtn\nwait 6");  // nobody steers: the car soon crashes
  ASSERT_EQ(h_.probe("gameOverPanel")["active"], true);
  screens("game-over card");
  EXPECT_TRUE(h_.dump()["urls"].empty()) << "no key press followed the banner";
}

TEST_F(FocusWithTheBanner, DuringTheResumeCountdownNoControlHoldsTheFocusAndEnterOpensNothing) {
  runScript(h_, "tap homePlayBtn\ntap playBtn\nautopilot on\nwait 1\nautopilot off\ntap pauseBtnImg\nframes 2");
  ASSERT_EQ(h_.dump()["timeScale"], 0);
  runScript(h_, "tap pauseBtnImg\nframes 2");  // 3, 2, 1 ...
  EXPECT_EQ(focused(), "");
  EXPECT_FALSE(h_.world().system<eng::ui::EventSystem>().focus().ringShown());
  runScript(h_, "key tap enter\nkey tap space\nkey tap tab\nkey tap enter\nkey tap space");
  EXPECT_EQ(focused(), "");
  runScript(h_, "wait 3");
  const auto d = h_.dump();
  EXPECT_TRUE(d["urls"].empty()) << d["urls"];
  EXPECT_EQ(d["isPause"], false) << "the count ran out and the run went on";
}

}  // namespace
