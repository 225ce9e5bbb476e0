// The script runner against a small test scene: frame counts, taps, pointer
// holds, keys, probes, dumps, device switches and the autopilot seam.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "app/script_runner.h"
#include "case_names.h"
#include "engine/core/date.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/ui/query.h"
#include "engine/ui/ui.h"
#include "game/core/scenes.h"
#include "support/harness.h"
#include "test_scene.h"

namespace {

using nlohmann::json;

// Most tests here build a test::Harness over the small test scene, run script text through it, and
// check the result's ok, error and output lines against the world behind them. SetUp registers the
// scene before a test body can build its harness. Clicks, key presses and held frames are counted
// in static members of TestScene, outside any harness, so a test that plays several runs calls
// reset() between them. The table of bad scripts runs on a fixture derived from this one.
class Runner : public testing::Test {
 protected:
  void SetUp() override { test::TestScene::registerOnce(); }
  // The default seed gives tests the same random draws from run to run; only SeededRunsRepeat
  // passes other seeds.
  static test::Harness::Config scene(uint64_t seed = 1) {
    test::Harness::Config c;
    c.scene = test::TestScene::kIndex;
    c.seed = seed;
    return c;
  }
};

TEST_F(Runner, WaitAndFramesRunTheRightNumberOfFrames) {
  test::Harness h(scene());
  // The first dump shows frame 0, since no frame has run. Then 5 frames give 5, and wait 1 adds 60
  // for 65. wait 0 and frames 0 add none, while wait 0.01 is rounded up to one whole frame, giving
  // 66.
  auto r = h.run("dump\nframes 5\ndump\nwait 1\ndump\nwait 0\nframes 0\nwait 0.01\ndump");
  ASSERT_TRUE(r.ok) << r.error;
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 4u);
  std::vector<uint64_t> frames;
  for (auto& l : lines) frames.push_back(json::parse(l)["frame"].get<uint64_t>());
  EXPECT_EQ(frames, (std::vector<uint64_t>{0, 5, 65, 66}));
  // Compared with a tolerance because a sixtieth of a second has no exact binary form.
  EXPECT_NEAR(json::parse(lines[2])["time"].get<double>(), 65.0 / 60, 1e-9);
}

TEST_F(Runner, WaitCountsFrameTimeEvenWhenTheGameClockStands) {
  test::Harness h(scene());
  h.world().clock.timeScale = 0;  // paused game: the wait still ends
  h.seconds(1);
  json d = h.dump();
  // The frame number moves on while the game time stays at 0, so a wait measured on the game clock
  // would never end here.
  EXPECT_EQ(d["frame"], 60);
  EXPECT_EQ(d["time"], 0.0);
  EXPECT_EQ(d["timeScale"], 0.0);
}

TEST_F(Runner, TapPressesAndReleasesOverTheControl) {
  test::Harness h(scene());
  // No frames command follows the tap, so the click and the new status text must both be there as
  // soon as the tap is done.
  auto r = h.run("tap okBtn\ndump\nprobe status");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(test::TestScene::okClicks, 1);
  auto lines = r.lines();
  EXPECT_EQ(json::parse(lines[0])["frame"], 2);  // the press frame and the release frame
  EXPECT_EQ(json::parse(lines[1])["text"], "clicked 1");
  // The press was the UI's: it never counted as a held steering touch outside.
  EXPECT_FALSE(h.world().input.pointerHeld);
}

TEST_F(Runner, TapFollowsAParentChildPath) {
  test::Harness h(scene());
  // Two buttons are named innerBtn, one in each panel; the parent's name in the path decides which
  // is pressed, and the separate counters show that the other was left alone.
  ASSERT_TRUE(h.tap("otherPanel/innerBtn"));
  EXPECT_EQ(test::TestScene::otherPanelClicks, 1);
  EXPECT_EQ(test::TestScene::panelClicks, 0);
  ASSERT_TRUE(h.tap("panel/innerBtn"));
  // A path may begin further up the tree. This one reaches the same button as panel/innerBtn, so
  // the count goes to 2.
  ASSERT_TRUE(h.tap("Canvas/panel/innerBtn"));
  EXPECT_EQ(test::TestScene::panelClicks, 2);
  // A plain name takes the first in draw order.
  ASSERT_TRUE(h.tap("innerBtn"));
  EXPECT_EQ(test::TestScene::panelClicks, 3);
}

// A script that must fail, and the whole text of its error, compared for equality and not just
// searched for a phrase.
struct ScriptError {
  std::string script;
  std::string message;
};

// Deriving from Runner brings in its SetUp and scene(); the second base adds the table row.
class RunnerScriptError : public Runner, public testing::WithParamInterface<ScriptError> {};

TEST_P(RunnerScriptError, StopsTheScriptWithTheLine) {
  test::Harness h(scene());
  auto r = h.run(GetParam().script);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, GetParam().message);
  // The table's scripts end in "probe after". A probe answers with the name it was given even when
  // no such object exists, so the word in the output would prove that the script had gone on.
  EXPECT_EQ(r.out.find("after"), std::string::npos) << "commands after the error ran";
  EXPECT_EQ(test::TestScene::okClicks, 0);
}

const std::vector<ScriptError> kScriptErrors{
    ScriptError{"frames 1\n\n# missing\ntap nope\nprobe after", "line 4: tap nope: no active control so named"},
    ScriptError{"tap hiddenBtn\nprobe after", "line 1: tap hiddenBtn: no active control so named"},
    ScriptError{"tap lockedBtn\nprobe after", "line 1: tap lockedBtn: no active control so named"},
    ScriptError{"tap nope/okBtn\nprobe after", "line 1: tap nope/okBtn: no active control so named"},
    ScriptError{"hold left\ntap okBtn\nprobe after", "line 2: tap okBtn: the pointer is held; release it first"},
    ScriptError{"okBtn\nprobe after", "line 1: unknown command \"okBtn\""}};

// Named after the lines up to the one that fails ("tap hiddenBtn").
std::string failingLines(const ScriptError& e) { return e.script.substr(0, e.script.rfind("\nprobe after")); }

// failingLines cuts the trailing probe off, so a case is named by the commands that matter.
INSTANTIATE_TEST_SUITE_P(Table, RunnerScriptError, testing::ValuesIn(kScriptErrors),
                         test::caseNames(kScriptErrors, failingLines));

TEST_F(Runner, AutopilotOnWithoutAPlayerIsAnError) {
  test::Harness h(scene());
  auto r = h.run("frames 1\nautopilot on\nprobe after",
                 [](app::ScriptRunner& runner) { runner.setAutopilotMaker(nullptr); });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "line 2: autopilot unavailable");
  EXPECT_TRUE(r.out.empty());
}

TEST_F(Runner, HoldPutsThePointerOnThatHalfOutsideTheControls) {
  test::Harness h(scene());
  for (const char* side : {"left", "right"}) {
    // The same harness serves both sides, so without this the held frames of the left side would
    // add to the right side's and give 6 instead of 3.
    test::TestScene::reset();
    auto r = h.run(std::string("hold ") + side + "\nframes 3");
    ASSERT_TRUE(r.ok) << r.error;
    const eng::Input& in = h.world().input;
    EXPECT_TRUE(in.pointerHeld);
    // 360 is the middle of the canvas. The comparison covers both sides: for "right" both halves
    // of it must be false.
    EXPECT_EQ(in.pointer.x < 360, std::string(side) == "left") << side << " x=" << in.pointer.x;
    // The centre of the left half is covered by leftCover: the hold must land beside it.
    EXPECT_FALSE(eng::ui::isOverUi(h.world(), in.pointer)) << side;
    // Three frames give a count of 3, so the hold uses up no frame of its own and is already down
    // in the first one.
    EXPECT_EQ(test::TestScene::heldFrames, 3);
    ASSERT_TRUE(h.run("release\nframes 1").ok);
    EXPECT_FALSE(h.world().input.pointerHeld);
  }
  // Holding moves from one half to the other without a release.
  ASSERT_TRUE(h.run("hold left\nframes 1\nhold right\nframes 1").ok);
  EXPECT_GT(h.world().input.pointer.x, 360);
  EXPECT_TRUE(h.world().input.pointerHeld);
}

TEST_F(Runner, HoldUnderAModalPanelPressesThePanelNotAControl) {
  test::Harness h(scene());
  namespace ui = eng::ui;
  eng::GameObject& modal = ui::stretch(*h.world().find("Canvas"), "modal");
  // An image is no control, yet it catches the pointer over the whole canvas, so this half has no
  // point that is clear of the UI.
  ui::image(modal, "shade", ui::fill(), eng::Color{0, 0, 0, 0.5f});
  // Set 180 to the right of the centre and 200 wide, the button covers the middle of the right
  // half, x 440 to 640, so a hold aimed simply at that middle would press it.
  ui::button(modal, "modalBtn", ui::at(ui::Center, {180, 0}, {200, 200}), {});
  ASSERT_TRUE(h.run("hold right\nframes 1").ok);
  eng::Vec2 at = h.world().input.pointer;
  // raycast finds whatever graphic the pointer would hit, controlAt only a control; the pair tells
  // the shade from the button.
  auto& events = h.world().system<ui::EventSystem>();
  EXPECT_GT(at.x, 360);
  EXPECT_NE(events.raycast(at), nullptr);    // on the shade, as a finger would be
  EXPECT_EQ(events.controlAt(at), nullptr);  // but not on the dialog's button
  EXPECT_TRUE(h.run("release\nframes 1").ok);

  // Controls over every point of the half leave nowhere to hold.
  ui::button(modal, "wall", ui::fill(), {});
  auto r = h.run("frames 1\nhold left");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "line 2: hold: no point on the left half is free of controls");
}

TEST_F(Runner, ACoveredControlIsNeitherListedNorTapped) {
  test::Harness h(scene());
  namespace ui = eng::ui;
  eng::GameObject& modal = ui::stretch(*h.world().find("Canvas"), "modal");
  ui::image(modal, "shade", ui::fill(), eng::Color{0, 0, 0, 0.5f});
  ui::button(modal, "modalBtn", ui::at(ui::Center, {180, 0}, {200, 200}), {});
  // The scene's own buttons are still active under the shade, but a press could not reach them, so
  // they are left off the list.
  EXPECT_EQ(h.controls(), (std::vector<std::string>{"modalBtn"}));

  auto r = h.run("frames 1\ntap okBtn\nprobe after");
  EXPECT_FALSE(r.ok);
  // The message names what lies on top as parent/child, so the script's author can see which panel
  // to close first.
  EXPECT_EQ(r.error, "line 2: tap okBtn: covered by modal/shade");
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(test::TestScene::okClicks, 0) << "the press went through the shade";

  // Once the dialog closes, the same tap presses the control.
  modal.setActive(false);
  ASSERT_TRUE(h.tap("okBtn"));
  EXPECT_EQ(test::TestScene::okClicks, 1);
}

TEST_F(Runner, KeysAreSeenByComponents) {
  test::Harness h(scene());
  // A key tap runs both its press and its release, so the two counts are up without a frames
  // command after it.
  ASSERT_TRUE(h.run("key tap escape").ok);
  EXPECT_EQ(test::TestScene::backPresses, 1);
  EXPECT_EQ(test::TestScene::backReleases, 1);
  ASSERT_TRUE(h.run("key down escape\nframes 5").ok);
  EXPECT_TRUE(h.world().input.held(eng::Key::Back));
  // Five frames with the key down add one press, from 1 to 2: a press is counted when the key goes
  // down, not for as long as it is held.
  EXPECT_EQ(test::TestScene::backPresses, 2);
  ASSERT_TRUE(h.run("key up escape\nframes 1").ok);
  EXPECT_FALSE(h.world().input.held(eng::Key::Back));
  EXPECT_EQ(test::TestScene::backReleases, 2);
  ASSERT_TRUE(h.run("key down left\nframes 1").ok);
  EXPECT_TRUE(h.world().input.held(eng::Key::Left));
  EXPECT_FALSE(h.world().input.held(eng::Key::Right));
}

TEST_F(Runner, ProbeReportsTheObject) {
  test::Harness h(scene());
  // The whole answer is compared, so a member added to or dropped from the probe fails these
  // cases.
  struct Case {
    std::string name;
    json expected;
  };
  std::vector<Case> cases = {
      {"status", {{"name", "status"}, {"exists", true}, {"active", true}, {"text", "ready"}, {"interactable", false}}},
      {"okBtn", {{"name", "okBtn"}, {"exists", true}, {"active", true}, {"text", "OK"}, {"interactable", true}}},
      {"hiddenBtn",
       {{"name", "hiddenBtn"}, {"exists", true}, {"active", false}, {"text", nullptr}, {"interactable", true}}},
      {"lockedBtn",
       {{"name", "lockedBtn"}, {"exists", true}, {"active", true}, {"text", nullptr}, {"interactable", false}}},
      {"nope", {{"name", "nope"}, {"exists", false}, {"active", false}, {"text", nullptr}, {"interactable", false}}},
      {"otherPanel/innerBtn",
       {{"name", "otherPanel/innerBtn"}, {"exists", true}, {"active", true}, {"text", nullptr}, {"interactable", true}}},
      {"otherPanel/okBtn",
       {{"name", "otherPanel/okBtn"}, {"exists", false}, {"active", false}, {"text", nullptr}, {"interactable", false}}},
  };
  // For hiddenBtn, active is false while interactable is true: the latter is the control's own
  // setting, not whether it would respond now. An object without text reports null. A missing
  // object is no error; it gets the same members with exists false.
  for (auto& c : cases) EXPECT_EQ(h.probe(c.name), c.expected) << c.name;
}

TEST_F(Runner, ProbeFollowsTheSceneAsItChanges) {
  test::Harness h(scene());
  h.world().find("okBtn")->setActive(false);
  json p = h.probe("okBtn");
  EXPECT_EQ(p["exists"], true);
  EXPECT_EQ(p["active"], false);
  // No frame is asked for between the destroy and the probe, so the object must count as gone at
  // once.
  h.world().destroy(h.world().find("status"));
  EXPECT_EQ(h.probe("status")["exists"], false);
}

TEST_F(Runner, ControlsListsTheRespondingControlsInDrawOrder) {
  test::Harness h(scene());
  auto r = h.run("controls");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.lines().size(), 1u);
  // The list gives plain names, not paths, so innerBtn stands there twice, once for each panel.
  // hiddenBtn and lockedBtn are absent because neither would respond to a tap.
  EXPECT_EQ(json::parse(r.lines()[0]),
            json::parse(R"(["okBtn","innerBtn","innerBtn","leftCover","urlBtn","quitBtn"])"));
  h.world().find("okBtn")->setActive(false);
  EXPECT_EQ(h.controls(), (std::vector<std::string>{"innerBtn", "innerBtn", "leftCover", "urlBtn", "quitBtn"}));
}

TEST_F(Runner, DumpIsOneLineWithEveryMember) {
  test::Harness h(scene());
  // The high score and the coins are read from the settings store, not from the scene, so a value
  // written here must turn up in the dump.
  eng::Settings::get().setInt("highScore", 321);
  ASSERT_TRUE(h.tap("urlBtn"));
  auto r = h.run("frames 8\ndump");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.lines().size(), 1u) << r.out;
  json d = json::parse(r.lines()[0]);
  for (const char* key : {"frame", "time", "timeScale", "scene", "score", "highScore", "coins", "isPause", "car",
                          "tags", "objects", "urls"})
    EXPECT_TRUE(d.contains(key)) << key;
  // The tap above took 2 frames, press and release, and the script adds 8.
  EXPECT_EQ(d["frame"], 10);
  EXPECT_EQ(d["scene"], test::TestScene::kIndex);
  EXPECT_EQ(d["timeScale"], 1.0);
  EXPECT_EQ(d["highScore"], 321);
  EXPECT_EQ(d["coins"], eng::Settings::get().getInt("Coin", 0));
  // This counts the objects tagged Coin in the scene; the coins member above is the stored number
  // and has nothing to do with it.
  EXPECT_EQ(d["tags"]["Coin"], 3);
  EXPECT_EQ(d["tags"]["Stone"], 1);
  EXPECT_EQ(d["objects"], h.world().liveCount());
  EXPECT_EQ(d["urls"], json::array({"https://example.test/page"}));
  // No car in this scene.
  EXPECT_TRUE(d["car"].is_null());
}

// The game's members: the endless home's car waiting to start; the level scene
// adds its level number and progress bar.
TEST_F(Runner, DumpHasTheGameMembersOfTheSceneOnShow) {
  // The loop variable hides the fixture's scene() function, so the config is filled in by hand
  // below.
  for (int scene : {game::scenes::kEndless, game::scenes::kLevel}) {
    SCOPED_TRACE(testing::Message() << "scene " << scene);
    test::Harness::Config c;
    c.scene = scene;
    test::Harness h(c);
    json d = h.dump();
    EXPECT_EQ(d["score"], 0);
    EXPECT_EQ(d["isPause"], false);
    ASSERT_TRUE(d["car"].is_object()) << d.dump();
    // A car that has not started yet reports isGameOver as true, so this flag alone does not mean
    // that a run was lost.
    EXPECT_EQ(d["car"]["isGameOver"], true);
    EXPECT_EQ(d["car"]["speed"], 3.0);
    // Equality checks both directions: the level scene must have the member and the endless scene
    // must not.
    EXPECT_EQ(d.contains("level"), scene == game::scenes::kLevel);
    EXPECT_EQ(d.contains("progressMax"), scene == game::scenes::kLevel);
  }
}

TEST_F(Runner, NetworkAndTodaySwitchTheDevice) {
  test::Harness h(scene());
  EXPECT_TRUE(h.device().networkReachable());
  ASSERT_TRUE(h.run("network off").ok);
  // Read through eng::Device::get(), the way to the device that does not go through the harness,
  // to show that the script switched the installed one.
  EXPECT_FALSE(eng::Device::get().networkReachable());
  ASSERT_TRUE(h.run("network on\ntoday 24/12/2030").ok);
  EXPECT_TRUE(eng::Device::get().networkReachable());
  EXPECT_EQ(eng::date::today(), "24/12/2030");
}

// A front end whose reachability is its own: it keeps no record either.
class FixedDevice : public eng::Device {
 public:
  void vibrate() override {}
  bool networkReachable() const override { return true; }
  void quit() override {}

 protected:
  bool launchUrl(const std::string&) override { return true; }
  bool copyToClipboard(const std::string&) override { return true; }
};

TEST_F(Runner, NetworkOnADeviceThatCannotBeSwitchedIsAnError) {
  test::Harness h(scene());
  // Installed after the harness is built, so that it replaces the harness's device.
  eng::Device::install(std::make_unique<FixedDevice>());
  // A page is opened first, so the empty urls list below means that no record was kept, not that
  // nothing was opened.
  ASSERT_TRUE(eng::Device::get().openUrl("https://example.test/page"));
  auto r = h.run("dump\nnetwork off\ndump");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "line 2: network: the device of this run cannot be switched");
  // The one line is from the dump before the error; the second dump did not run.
  ASSERT_EQ(r.lines().size(), 1u);
  const json d = json::parse(r.lines()[0]);
  EXPECT_EQ(d["urls"], json::array()) << "a device that keeps no record reports none";
  EXPECT_EQ(d["shares"], json::array());
  EXPECT_TRUE(eng::Device::get().networkReachable());
}

TEST_F(Runner, OfflineStartsUnreachable) {
  // Both values are set before the harness is built, so they hold from the start without a network
  // or today command.
  auto c = scene();
  c.offline = true;
  c.today = "01/02/2003";
  test::Harness h(c);
  EXPECT_FALSE(eng::Device::get().networkReachable());
  EXPECT_EQ(eng::date::today(), "01/02/2003");
}

TEST_F(Runner, TheGameQuittingEndsTheScript) {
  test::Harness h(scene());
  auto r = h.run("tap quitBtn\nframes 100\ndump");
  // Quitting is a normal end: the remaining commands are dropped and no error is reported.
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_EQ(h.world().clock.frame, 2u);  // the button fired on the release frame; nothing ran after it
}

// Counts its calls through pointers to the test's own variables, because the runner owns the pilot
// and the counts must outlive it. It presses Right in each frame and lets go in stop(), so a key
// still held afterwards shows that stop() was skipped.
class FakePilot : public app::Autopilot {
 public:
  explicit FakePilot(int* frames, int* stops) : frames_(frames), stops_(stops) {}
  void frame(eng::World&, eng::Input& input) override {
    ++*frames_;
    input.keyDown(eng::Key::Right);
  }
  void stop(eng::Input& input) override {
    ++*stops_;
    input.keyUp(eng::Key::Right);
  }

 private:
  int *frames_, *stops_;
};

TEST_F(Runner, TheAutopilotPlaysBeforeEachFrameWhileOn) {
  test::Harness h(scene());
  int frames = 0, stops = 0;
  // Only the frames between on and off reach the pilot: 5 and 1 make 6, without the 2 before and
  // the 3 after. The second "autopilot on" changes nothing; had it replaced the pilot by stopping
  // the first, there would be two stops.
  auto r = h.run("frames 2\nautopilot on\nframes 5\nautopilot on\nframes 1\nautopilot off\nframes 3",
                 [&](app::ScriptRunner& runner) {
                   runner.setAutopilotMaker([&] { return std::make_unique<FakePilot>(&frames, &stops); });
                 });
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(h.world().input.held(eng::Key::Right));
}

TEST_F(Runner, SeededRunsRepeat) {
  const std::string script = "frames 30\nhold left\nwait 1\nrelease\ntap okBtn\nwait 0.5\ndump\nprobe status";
  auto runWith = [&](uint64_t seed) {
    // The click count outlives a harness and shows in the status text, which the script probes;
    // left over from the first run, it could make equal runs look different.
    test::TestScene::reset();
    test::Harness h(scene(seed));
    auto r = h.run(script);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this lambda
    // returns a string.
    EXPECT_TRUE(r.ok) << r.error;
    return r.out;
  };
  std::string first = runWith(7), second = runWith(7), other = runWith(8);
  EXPECT_EQ(first, second);
  // The ticker's draws depend on the seed, so the coins tell the runs apart.
  EXPECT_NE(first, other);
}

}  // namespace
