// The real window on a real X server: the built `skivo` started by xvfb-run
// with a script, as `scripts/play` starts it on a desktop. Skipped where
// xvfb-run is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "support/child_process.h"
#include "support/harness.h"
#include "support/live_child.h"
#include "support/shot_image.h"
#include "support/x_desktop.h"

namespace {

namespace fs = std::filesystem;

// xvfb-run on the PATH, or empty.
std::string findXvfbRun() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((fs::path(dir) / "xvfb-run").c_str(), X_OK) == 0) return (fs::path(dir) / "xvfb-run");
  return {};
}

using Outcome = test::ChildResult;

class OnXvfb : public testing::Test {
 protected:
  void SetUp() override {
    xvfbRun_ = findXvfbRun();
    if (xvfbRun_.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    dir_ = test::makeTempDir("skivo-xvfb-");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // skivo with a script on a fresh X server, SDL left to pick its real drivers.
  Outcome run(const std::string& script, std::vector<std::string> addEnv = {}) {
    std::ofstream(dir_ / "script.txt") << script;
    // -a takes the first free display from -n on: starting from one of our own keeps
    // two runs that start at the same moment (ctest -j) off the same number.
    const std::string first = std::to_string(100 + ::getpid() % 800);
    std::vector<std::string> args = {xvfbRun_, "-a", "-n", first, "-s", "-screen 0 1024x900x24 -nolisten tcp"};
    args.insert(args.end(), {SKIVO_BIN, "--data-dir", (dir_ / "data").string(), "--seed", "3", "--ads", "none",
                             "--script", (dir_ / "script.txt").string()});
    test::ChildRun child;
    child.args = std::move(args);
    child.dropEnv = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "DISPLAY=", "SKIVO_LOG="};
    child.addEnv = std::move(addEnv);
    return test::runChild(child, dir_);
  }

  std::string xvfbRun_;
  fs::path dir_;
};

TEST_F(OnXvfb, TheWindowOpensRunsTheGameAndDraws) {
  auto shot = dir_ / "window.png";
  Outcome r = run("frames 3\ndump\nwait 8\ntap homePlayBtn\nwait 1\ndump\nshot " + shot.string() + "\n");
  ASSERT_EQ(r.code, 0) << r.err;
  // A window of the default portrait size, drawn by a renderer of SDL's, shut down in order.
  EXPECT_NE(r.err.find("window: 450 x 800, drawing with"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("window: closing"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  std::istringstream lines(r.out);
  std::string first, second;
  ASSERT_TRUE(std::getline(lines, first) && std::getline(lines, second)) << r.out;
  EXPECT_EQ(nlohmann::json::parse(first)["frame"], 3);
  EXPECT_EQ(nlohmann::json::parse(second)["frame"], 3 + 480 + 2 + 60);
  // The frame as the window's player sees it: the window's pixel size, the run's art on it.
  test::ShotImage image(shot);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), 450);
  EXPECT_EQ(image.height(), 800);
  EXPECT_GT(image.distinctColours(), 200u);
}

TEST_F(OnXvfb, TheGamesOwnQuitClosesTheWindowCleanly) {
  Outcome r = run("wait 8\nkey tap escape\nwait 0.5\ntap exitYesBtn\nframes 30\ndump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << "the script went on after the game quit: " << r.out;
  EXPECT_NE(r.err.find("the game quit before the script ended"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("window: closing"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST_F(OnXvfb, AGamepadAloneGoesFromTheSplashToACrashAndBackHome) {
  // Only `pad` lines: the runner plugs a virtual controller into SDL, which the
  // game picks up as it would one plugged in by a player.
  Outcome r = run(R"(wait 8
pad tap a
wait 0.5
pad tap a
wait 1
dump
wait 10
dump
probe gameOverPanel
pad tap dpad-left
pad tap a
wait 1
probe HomeScreen
dump
pad tap b
wait 0.5
probe exitScreen
pad tap dpad-right
pad tap a
frames 30
dump
)");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("gamepad: Skivo virtual gamepad connected"), std::string::npos) << r.err;
  std::vector<nlohmann::json> lines;
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 6u) << r.out << "\n" << r.err;
  EXPECT_FALSE(lines[0]["car"]["isGameOver"].get<bool>()) << "A pressed play, then the start control";
  EXPECT_TRUE(lines[1]["car"]["isGameOver"].get<bool>()) << "nobody steered: the car crashed";
  EXPECT_TRUE(lines[2]["active"].get<bool>()) << "the game-over card is up";
  EXPECT_TRUE(lines[3]["active"].get<bool>()) << "left of retry is home, and A pressed it";
  EXPECT_EQ(lines[4]["score"], 0) << "home is a fresh scene";
  EXPECT_TRUE(lines[5]["active"].get<bool>()) << "B is the back key: the exit dialog";
  // Right of the dialog's safe answer is yes: the game quit before the last dump.
  EXPECT_NE(r.err.find("the game quit before the script ended"), std::string::npos) << r.err;
}

TEST_F(OnXvfb, AGamepadAloneOpensAndClosesTheStoreAndPausesAndResumesARun) {
  Outcome r = run(R"(wait 8
pad tap dpad-down
pad tap dpad-down
pad tap dpad-left
pad tap dpad-left
pad tap a
wait 1
probe storeScreen
pad tap b
wait 0.5
probe storeScreen
pad tap a
wait 0.5
pad tap a
wait 1
pad tap a
wait 0.5
dump
wait 1
dump
pad tap a
wait 3.5
dump
)");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<nlohmann::json> lines;
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 5u) << r.out << "\n" << r.err;
  EXPECT_TRUE(lines[0]["active"].get<bool>()) << "A on the store button opened the store";
  EXPECT_FALSE(lines[1]["exists"].get<bool>()) << "B closed it";
  EXPECT_TRUE(lines[2]["isPause"].get<bool>()) << "A in the run pressed the pause button";
  EXPECT_EQ(lines[2]["timeScale"], 0);
  EXPECT_EQ(lines[3]["car"]["y"], lines[2]["car"]["y"]) << "paused: the car stays";
  EXPECT_FALSE(lines[4]["isPause"].get<bool>()) << "A again: 3-2-1 and the run goes on";
  EXPECT_GT(lines[4]["car"]["y"].get<double>(), lines[3]["car"]["y"].get<double>());
}

}  // namespace

namespace {

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST_F(OnXvfb, TheWindowOpensWithTheSizePlaceAndFullScreenItWasLeftWith) {
  struct Case {
    const char* name;
    nlohmann::json saved;
    const char* logLine;
  } cases[] = {
      {"windowed",
       {{"x", 40}, {"y", 30}, {"width", 360}, {"height", 640}, {"display", 0}, {"fullscreen", false}},
       "window: 360 x 640, drawing"},
      {"full screen",
       {{"x", 40}, {"y", 30}, {"width", 360}, {"height", 640}, {"display", 0}, {"fullscreen", true}},
       "window: 360 x 640 (full screen), drawing"},
  };
  for (const Case& c : cases) {
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "window.json") << c.saved.dump();
    Outcome r = run("frames 3\n");
    ASSERT_EQ(r.code, 0) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.logLine), std::string::npos) << c.name << ": " << r.err;
    // Kept again at the close, the windowed place included while full screen.
    EXPECT_EQ(readJson(dir_ / "data" / "window.json"), c.saved) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "data" / "window.json.new"));
}

// Full screen, left at a place on no display: it opens full screen, centred,
// and what it keeps at the close opens full screen again at the next launch.
TEST_F(OnXvfb, AFullScreenWindowLeftOffTheScreenOpensFullScreenLaunchAfterLaunch) {
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "window.json")
      << R"({"x": -60000, "y": 60000, "width": 360, "height": 640, "display": 0, "fullscreen": true})";
  for (int launch = 1; launch <= 2; ++launch) {
    Outcome r = run("frames 3\n");
    ASSERT_EQ(r.code, 0) << "launch " << launch << ": " << r.err;
    EXPECT_NE(r.err.find("window: 360 x 640 (full screen), drawing"), std::string::npos)
        << "launch " << launch << ": " << r.err;
    EXPECT_EQ(r.err.find("out of range"), std::string::npos) << "launch " << launch << ": " << r.err;
    const nlohmann::json kept = readJson(dir_ / "data" / "window.json");
    EXPECT_EQ(kept["fullscreen"], true);
    // Centred on the 1024 x 900 screen.
    EXPECT_EQ(kept["x"], (1024 - 360) / 2) << kept.dump();
    EXPECT_EQ(kept["y"], (900 - 640) / 2) << kept.dump();
  }
}

TEST_F(OnXvfb, ADamagedWindowFileOpensTheDefaultWindowAndIsWrittenAfresh) {
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "window.json") << "{\"x\": 1, \"width\": ";
  Outcome r = run("frames 3\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("window: 450 x 800, drawing"), std::string::npos) << r.err;
  nlohmann::json kept = readJson(dir_ / "data" / "window.json");
  EXPECT_EQ(kept["width"], 450);
  EXPECT_EQ(kept["height"], 800);
  EXPECT_EQ(kept["fullscreen"], false);
}

}  // namespace

namespace {

// The frames the window presented, from its debug log.
std::set<long> presentedFrames(const std::string& log) {
  std::set<long> frames;
  const std::string mark = "window: presented frame ";
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
    frames.insert(std::stol(log.substr(at + mark.size())));
  return frames;
}

TEST_F(OnXvfb, AStillScreenIsNotPresentedAndEveryChangeIsOnScreenInItsFrame) {
  // The last frames of the splash and the first of the home screen, one shot
  // each; then a still second on the home screen; then the focus moved by a key
  // and a press on a control.
  std::string script = "frames 395\n";
  const int firstShot = 396, shots = 30;
  for (int i = 0; i < shots; ++i)
    script += "frames 1\nshot " + (dir_ / (std::to_string(firstShot + i) + ".png")).string() + "\n";
  script += "wait 8\nframes 60\ndump\nkey tap down\nframes 1\ndump\ntap dailySpinBtn\ndump\n";
  Outcome r = run(script, {"SKIVO_LOG=debug"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::set<long> presented = presentedFrames(r.err);
  ASSERT_FALSE(presented.empty()) << r.err;
  EXPECT_EQ(*presented.begin(), 1) << "the first frame is shown";

  // Every frame that looks different from the one before it is presented in that frame.
  int changes = 0;
  for (int frame = firstShot + 1; frame < firstShot + shots; ++frame) {
    if (test::slurp(dir_ / (std::to_string(frame - 1) + ".png")) ==
        test::slurp(dir_ / (std::to_string(frame) + ".png")))
      continue;
    ++changes;
    EXPECT_TRUE(presented.count(frame)) << "frame " << frame << " changed but was not presented";
  }
  EXPECT_GT(changes, 0) << "the splash hands over to the home screen in these frames";

  std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), 3u) << r.out;
  const long still = nlohmann::json::parse(lines[0])["frame"], keyed = nlohmann::json::parse(lines[1])["frame"],
             tapped = nlohmann::json::parse(lines[2])["frame"];
  EXPECT_EQ(presented.lower_bound(still - 59), presented.upper_bound(still))
      << "a still home screen presents no frame for a second";
  EXPECT_TRUE(presented.count(still + 1)) << "the focus ring moved in the key's frame";
  EXPECT_TRUE(presented.count(keyed + 1)) << "the pressed button shows in the press's frame";
  EXPECT_TRUE(presented.count(tapped)) << "the panel opened by the release shows in its frame";
}

}  // namespace

namespace {

// The game on an X server of the test's own, started straight (not through
// xvfb-run), so that it can be launched again and again on one screen and be
// signalled. With a window manager, its windows are framed and placed as on a
// desktop.
class OnADesktop : public testing::Test {
 protected:
  explicit OnADesktop(bool windowManager) : windowManager_(windowManager) {}
  void SetUp() override {
    dir_ = test::makeTempDir("skivo-desktop-");
    desktop_ = std::make_unique<test::XDesktop>(dir_, windowManager_);
    if (!desktop_->problem().empty()) GTEST_SKIP() << desktop_->problem();
  }
  void TearDown() override {
    desktop_.reset();
    fs::remove_all(dir_);
  }
  std::vector<std::string> gameArgs() const {
    return {SKIVO_BIN, "--data-dir", (dir_ / "data").string(), "--seed", "3", "--ads", "none", "--script", "-"};
  }
  std::vector<std::string> environment() const {
    return {desktop_->displayVariable(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
  }
  Outcome run(const std::string& script) {
    test::ChildRun child;
    child.args = gameArgs();
    child.stdinText = script;
    child.dropEnv = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "DISPLAY="};
    child.addEnv = environment();
    return test::runChild(child, dir_);
  }
  void save(const nlohmann::json& placement) {
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "window.json") << placement.dump();
  }
  nlohmann::json saved() const { return readJson(dir_ / "data" / "window.json"); }

  bool windowManager_;
  fs::path dir_;
  std::unique_ptr<test::XDesktop> desktop_;
};

class OnADesktopWithAWindowManager : public OnADesktop {
 protected:
  OnADesktopWithAWindowManager() : OnADesktop(true) {}
  void TearDown() override {
    cover_.reset();  // before its X server goes
    OnADesktop::TearDown();
  }
  // xdotool on this desktop: what a player does to the window through its frame.
  // Empty where it is not installed.
  std::string xdotoolProgram() const { return test::onPath("xdotool"); }
  test::ChildResult xdotool(const std::vector<std::string>& args) {
    test::ChildRun run;
    run.args = {xdotoolProgram()};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.dropEnv = {"DISPLAY="};
    run.addEnv = {desktop_->displayVariable()};
    fs::create_directories(dir_ / "xdotool");
    return test::runChild(run, dir_ / "xdotool");
  }
  // The game's window, found by its process; empty when xdotool finds none.
  std::string windowOf(pid_t pid) {
    const test::ChildResult found = xdotool({"search", "--sync", "--pid", std::to_string(pid)});
    return found.code == 0 ? found.out.substr(0, found.out.find('\n')) : "";
  }
  // Another program's window over the whole screen, in front of the game's: its
  // X window, empty when it did not come up.
  std::string coverTheScreen() {
    cover_ = std::make_unique<test::LiveChild>(
        std::vector<std::string>{test::onPath("xmessage"), "-name", "skivo-cover", "-geometry", "1024x900+0+0",
                                 "over the game"},
        dir_ / "cover-stderr", std::vector<std::string>{desktop_->displayVariable()});
    const test::ChildResult found = xdotool({"search", "--sync", "--classname", "skivo-cover"});
    const std::string window = found.code == 0 ? found.out.substr(0, found.out.find('\n')) : "";
    return !window.empty() && xdotool({"windowactivate", "--sync", window}).code == 0 ? window : "";
  }
  bool canCover() const { return !xdotoolProgram().empty() && !test::onPath("xmessage").empty(); }

  std::unique_ptr<test::LiveChild> cover_;
};

// The next line of the game's output as JSON, after the script lines sent first.
nlohmann::json dumpAfter(test::LiveChild& game, const std::string& script) {
  EXPECT_TRUE(game.send(script + "dump\n"));
  std::optional<std::string> line = game.readLine();
  return line ? nlohmann::json::parse(*line) : nlohmann::json();
}

// How often the game's log holds a line with mark.
size_t timesLogged(const std::string& log, const std::string& mark) {
  size_t times = 0;
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) ++times;
  return times;
}

// Runs the game a frame at a time until its log (in errFile) holds mark the
// given number of times: the frame in which it heard of it, or -1 if it never
// did. The window system tells each program in its own time; on a loaded
// machine the game may hear of a window moved over it a few frames after the
// move was made.
long frameOnceLogged(test::LiveChild& game, const fs::path& errFile, const std::string& mark, size_t times) {
  for (int frame = 0; frame < 600; ++frame) {
    const long at = dumpAfter(game, "frames 1\n").value("frame", -1L);
    if (at < 0) return -1;
    if (timesLogged(test::slurp(errFile), mark) >= times) return at;
  }
  return -1;
}

class OnABareDesktop : public OnADesktop {
 protected:
  OnABareDesktop() : OnADesktop(false) {}
};

TEST_F(OnADesktopWithAWindowManager, TheWindowOpensWhereItWasLeftLaunchAfterLaunch) {
  const nlohmann::json left = {{"x", 40},       {"y", 30},      {"width", 360},
                               {"height", 640}, {"display", 0}, {"fullscreen", false}};
  save(left);
  for (int launch = 1; launch <= 3; ++launch) {
    Outcome r = run("frames 3\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(saved(), left) << "launch " << launch << ": the window's frame put where its inside was";
  }
  // Placed by the window manager on a first launch, then left there.
  fs::remove(dir_ / "data" / "window.json");
  ASSERT_EQ(run("frames 3\n").code, 0);
  const nlohmann::json first = saved();
  ASSERT_EQ(run("frames 3\n").code, 0);
  EXPECT_EQ(saved(), first);
}

TEST_F(OnADesktopWithAWindowManager, AHiddenWindowKeepsItsFramesUndrawnAndDrawsEveryOneOnceShownAgain) {
  if (xdotoolProgram().empty()) GTEST_SKIP() << "minimising or covering the window needs xdotool";
  // Two ways out of sight: minimised, and wholly covered by another program's window.
  struct Way {
    const char* name;
    std::function<void(const std::string& window)> hide;
    std::function<void(const std::string& window)> show;
  };
  const Way ways[] = {
      {"minimised",
       [&](const std::string& w) {
         ASSERT_EQ(xdotool({"windowminimize", "--sync", w}).code, 0);
       },
       [&](const std::string& w) {
         ASSERT_EQ(xdotool({"windowactivate", "--sync", w}).code, 0);
       }},
      {"covered", [&](const std::string&) { ASSERT_FALSE(coverTheScreen().empty()); },
       [&](const std::string&) { cover_.reset(); }},  // the other program closes
  };
  for (const Way& way : ways) {
    if (std::string(way.name) == "covered" && !canCover()) continue;  // no other program to cover it with
    std::vector<std::string> env = environment();
    env.push_back("SKIVO_LOG=debug");
    fs::remove(dir_ / "stderr");
    test::LiveChild game(gameArgs(), dir_ / "stderr", env);
    auto dump = [&](const std::string& script) { return dumpAfter(game, script); };

    const nlohmann::json shown = dump("frames 3\n");
    ASSERT_TRUE(shown.contains("frame")) << way.name << ": " << test::slurp(dir_ / "stderr");
    const std::string window = windowOf(game.pid());
    ASSERT_FALSE(window.empty()) << way.name;
    way.hide(window);
    if (HasFatalFailure()) return;
    // The splash's spinner turns on every frame: a window that showed would present each one.
    const nlohmann::json hidden = dump("wait 1\n");
    // Shown again while it runs the next stretch.
    ASSERT_TRUE(game.send("wait 4\n"));
    way.show(window);
    if (HasFatalFailure()) return;
    const nlohmann::json again = dump("");
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << way.name;

    const std::string err = test::slurp(dir_ / "stderr");
    const long a = shown["frame"], b = hidden["frame"], c = again["frame"];
    ASSERT_EQ(b - a, 60) << way.name << ": " << err;
    ASSERT_EQ(c - b, 240) << way.name << ": " << err;
    EXPECT_NEAR(hidden["time"].get<double>() - shown["time"].get<double>(), 1.0, 1e-9)
        << way.name << ": every frame out of sight is a step of 1/60 s";
    const std::set<long> presented = presentedFrames(err);
    // The frame after the first dump was set going before the window went out of sight.
    EXPECT_EQ(presented.upper_bound(a + 1), presented.upper_bound(b)) << way.name << ": drawn out of sight";
    auto first = presented.upper_bound(b);
    ASSERT_NE(first, presented.end()) << way.name << ": shown again, the window draws: " << err;
    EXPECT_LE(*first, c) << way.name;
    for (long f = *first; f <= c; ++f)
      EXPECT_TRUE(presented.count(f)) << way.name << ": frame " << f << " of the spinner not shown";
  }
}

TEST_F(OnADesktopWithAWindowManager, ACoveredWindowPartlyUncoveredOrRaisedIsDrawnInTheNextFrame) {
  if (!canCover()) GTEST_SKIP() << "covering the window needs xdotool and xmessage";
  std::vector<std::string> env = environment();
  env.push_back("SKIVO_LOG=debug");
  const fs::path errFile = dir_ / "stderr";
  test::LiveChild game(gameArgs(), errFile, env);
  auto dump = [&](const std::string& script) { return dumpAfter(game, script); };
  const std::string coveredMark = "window: wholly covered", shownMark = "window: not wholly covered";

  const nlohmann::json shown = dump("frames 3\n");
  ASSERT_TRUE(shown.contains("frame")) << test::slurp(errFile);
  const std::string window = windowOf(game.pid());
  ASSERT_FALSE(window.empty());
  const std::string over = coverTheScreen();
  ASSERT_FALSE(over.empty());
  struct Step {
    std::vector<std::string> xdotool;  // what the player does next to the other window
    bool showing;                      // whether the game can be seen after it
  } steps[] = {
      {{"windowmove", "--sync", over, "600", "0"}, true},  // moved half off the game
      {{"windowmove", "--sync", over, "0", "0"}, false},   // back over all of it
      {{"windowactivate", "--sync", window}, true},        // the game brought to the front
  };
  const long coveredAt = frameOnceLogged(game, errFile, coveredMark, 1);
  ASSERT_GE(coveredAt, 0) << "the game never heard it was covered: " << test::slurp(errFile);
  // The splash's spinner turns on every frame: a window that showed would present each one.
  const nlohmann::json covered = dump("wait 1\n");
  std::vector<long> heard;  // the frame in which the game heard of each step
  size_t timesCovered = 1, timesShown = 0;
  for (const Step& step : steps) {
    ASSERT_EQ(xdotool(step.xdotool).code, 0) << step.xdotool[0];
    const std::string& mark = step.showing ? shownMark : coveredMark;
    heard.push_back(frameOnceLogged(game, errFile, mark, step.showing ? ++timesShown : ++timesCovered));
    ASSERT_GE(heard.back(), 0) << "the game never heard of " << step.xdotool[0] << ": " << test::slurp(errFile);
    if (!step.showing) dump("wait 1\n");
  }
  const long last = dump("frames 10\n")["frame"];
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);

  const std::string err = test::slurp(errFile);
  const long b = covered["frame"];
  ASSERT_EQ(b - coveredAt, 60) << err;
  const std::set<long> presented = presentedFrames(err);
  EXPECT_EQ(presented.upper_bound(coveredAt), presented.upper_bound(b)) << "a covered window draws nothing: " << err;
  EXPECT_TRUE(presented.count(heard[0])) << "half uncovered, the window is drawn in the next frame: " << err;
  EXPECT_EQ(presented.upper_bound(heard[1]), presented.upper_bound(heard[1] + 60))
      << "covered again, the window draws nothing: " << err;
  for (long f = heard[2]; f <= last; ++f)
    EXPECT_TRUE(presented.count(f)) << "uncovered, frame " << f << " of the spinner is shown: " << err;
}

TEST_F(OnADesktopWithAWindowManager, ARunUnderAnotherWindowPausesThoughTheGameKeepsTheKeyboard) {
  if (!canCover()) GTEST_SKIP() << "covering the window needs xdotool and xmessage";
  test::LiveChild game(gameArgs(), dir_ / "stderr", environment());
  ASSERT_TRUE(dumpAfter(game, "frames 3\n").contains("frame")) << test::slurp(dir_ / "stderr");
  const std::string window = windowOf(game.pid());
  ASSERT_FALSE(window.empty());
  ASSERT_FALSE(coverTheScreen().empty());
  // The keys go to the game again, its window still under the other one.
  ASSERT_EQ(xdotool({"windowfocus", "--sync", window}).code, 0);
  const nlohmann::json run = dumpAfter(game, "wait 8\ntap homePlayBtn\ntap playBtn\nautopilot on\nframes 30\n");
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);
  EXPECT_EQ(run["isPause"], true) << "a run nobody can see does not drive on: " << run.dump();
}

TEST_F(OnADesktopWithAWindowManager, AStillScreenResizedIsPresentedAtItsNewSizeInTheNextFrame) {
  if (xdotoolProgram().empty()) GTEST_SKIP() << "resizing the window needs xdotool";
  std::vector<std::string> env = environment();
  env.push_back("SKIVO_LOG=debug");
  test::LiveChild game(gameArgs(), dir_ / "stderr", env);

  // Past the splash, then a still second on the home screen.
  const nlohmann::json still = dumpAfter(game, "wait 8\nframes 60\n");
  ASSERT_TRUE(still.contains("frame")) << test::slurp(dir_ / "stderr");
  const std::string window = windowOf(game.pid());
  ASSERT_FALSE(window.empty());
  // The player drags the window's corner while the game waits for its next frame.
  ASSERT_EQ(xdotool({"windowsize", "--sync", window, "360", "640"}).code, 0);
  const fs::path shot = dir_ / "resized.png";
  const nlohmann::json resized = dumpAfter(game, "frames 1\nshot " + shot.string() + "\n");
  const nlohmann::json settled = dumpAfter(game, "frames 60\n");
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);

  const std::string err = test::slurp(dir_ / "stderr");
  const long s = still["frame"], r = resized["frame"], later = settled["frame"];
  ASSERT_EQ(r, s + 1) << err;
  ASSERT_EQ(later, r + 60) << err;
  const std::set<long> presented = presentedFrames(err);
  EXPECT_EQ(presented.lower_bound(s - 59), presented.upper_bound(s)) << "a still home screen presents nothing";
  EXPECT_TRUE(presented.count(r)) << "the first frame after the resize is on screen: " << err;
  EXPECT_NE(err.find("window: presented frame " + std::to_string(r) + " at 360 x 640 px"), std::string::npos)
      << "and at the window's new size: " << err;
  EXPECT_EQ(presented.lower_bound(later - 29), presented.upper_bound(later))
      << "at its new size the home screen is still again";
  // The frame as the player now sees it: the window's new pixel size, the home screen on it.
  test::ShotImage image(shot);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), 360);
  EXPECT_EQ(image.height(), 640);
  EXPECT_GT(image.distinctColours(), 200u);
}

TEST_F(OnABareDesktop, ASavedSizeLargerThanTheScreenOpensNoLargerThanTheScreen) {
  struct Case {
    int width, height;
    const char* logLine;
  } cases[] = {
      {16385, 640, "window: 1024 x 640, drawing"},  // beyond what SDL makes at all
      {3000, 5000, "window: 1024 x 900, drawing"},
  };
  for (const Case& c : cases) {
    save({{"x", 0}, {"y", 0}, {"width", c.width}, {"height", c.height}, {"display", 0}, {"fullscreen", false}});
    Outcome r = run("frames 3\n");
    ASSERT_EQ(r.code, 0) << c.width << " x " << c.height << ": " << r.err;
    EXPECT_NE(r.err.find(c.logLine), std::string::npos) << r.err;
    EXPECT_LE(saved()["width"].get<int>(), 1024);
    EXPECT_LE(saved()["height"].get<int>(), 900);
  }
}

TEST_F(OnABareDesktop, TheTerminalClosingOrATerminationClosesTheWindowAsAQuitDoes) {
  for (int sig : {SIGTERM, SIGHUP}) {
    const std::string name = sig == SIGTERM ? "SIGTERM" : "SIGHUP";
    fs::remove(dir_ / "data" / "window.json");
    test::LiveChild game(gameArgs(), dir_ / "stderr", environment());
    ASSERT_TRUE(game.send("frames 3\ndump\nwait 600\n"));
    ASSERT_TRUE(game.readLine()) << name << ": " << test::slurp(dir_ / "stderr");
    game.signal(sig);
    EXPECT_EQ(game.wait(), 0) << name;
    const std::string err = test::slurp(dir_ / "stderr");
    EXPECT_NE(err.find("window: closing"), std::string::npos) << name << ": " << err;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "window.json")) << name << ": the window's place was kept";
  }
}

}  // namespace
