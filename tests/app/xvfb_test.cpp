// The real window on a real X server: the built `skivo` started by xvfb-run
// with a script, as `scripts/play` starts it on a desktop. Skipped where
// xvfb-run is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shot_image.h"
#include "support/child_process.h"
#include "support/harness.h"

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
  Outcome run(const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    // -a takes the first free display from -n on: starting from one of our own keeps
    // two runs that start at the same moment (ctest -j) off the same number.
    const std::string first = std::to_string(100 + ::getpid() % 800);
    std::vector<std::string> args = {xvfbRun_, "-a", "-n", first, "-s", "-screen 0 1024x900x24 -nolisten tcp"};
    args.insert(args.end(), {SKIVO_BIN, "--data-dir", (dir_ / "data").string(), "--seed", "3", "--ads", "none",
                             "--script", (dir_ / "script.txt").string()});
    test::ChildRun child;
    child.args = std::move(args);
    child.dropEnv = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "DISPLAY="};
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
