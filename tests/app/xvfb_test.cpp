// The real window on a real X server: the built `skivo` started by xvfb-run
// with a script, as `scripts/play` starts it on a desktop. Skipped where
// xvfb-run is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "shot_image.h"
#include "support/harness.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// xvfb-run on the PATH, or empty.
std::string findXvfbRun() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((fs::path(dir) / "xvfb-run").c_str(), X_OK) == 0) return (fs::path(dir) / "xvfb-run");
  return {};
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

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
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string_view v(*e);
      if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("DISPLAY=", 0) != 0)
        env.emplace_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, (dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, (dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome r;
    int rc = posix_spawn(&pid, xvfbRun_.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << xvfbRun_ << ": " << strerror(rc);
      return r;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(dir_ / "stdout");
    r.err = slurp(dir_ / "stderr");
    return r;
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
