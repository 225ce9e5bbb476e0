// The web game's headless runner under node against the native binary: the
// same scripts on the same seeds print the same lines, byte for byte, and end
// with the same exit codes and errors. The web game is the one scripts/web
// builds; scripts/test names it in SKIVO_WEB_GAME (build/web/skivo.js), and
// without that variable the cases are skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "case_names.h"
#include "support/child_process.h"
#include "support/harness.h"

namespace {

struct WebCase {
  const char* name;
  std::vector<std::string> options;  // after --headless and --data-dir
  const char* script;                // fed on standard input, or written to a file
  bool fromFile = false;             // --script FILE instead of --script -
  int exitCode = 0;                  // what both runners end with
};

const std::vector<WebCase> kCases = {
    {"an endless run with the built-in player",
     {"--seed", "1"},
     "wait 8\nautopilot on\nwait 10\ndump\nwait 20\ndump\ncontrols\nwait 30\ndump\n"},
    {"the store and the daily wheel",
     {"--seed", "1", "--ads", "none", "--today", "03/04/2025"},
     "wait 7.5\ntap storeBtn\nframes 1\ndump\ntap 3/buyButton\nframes 1\nprobe closeDialogBtn\ntap closeDialogBtn\n"
     "tap closeStoreBtn\ntap dailySpinBtn\nframes 1\ntap TurnButton1\nwait 1.5\ndump\nwait 6\ndump\n",
     true},
    {"a level with the built-in player",
     {"--seed", "3"},
     "wait 8\ntap adCloseBtn\nwait 1\ntap levelModeBtn\nframes 2\nautopilot on\nwait 10\ndump\nwait 17.25\n"
     "autopilot off\nwait 1.2\ndump\n"},
    {"the launch ad, shown and closed",
     {"--seed", "5", "--ads", "fill=1,latency=1,reward=5"},
     "wait 2.5\ndump\nprobe adCloseBtn\ntap adCloseBtn\nframes 2\ndump\n"},
    {"a rewarded video watched to its end",
     {"--seed", "3", "--ads", "fill=1,latency=0.5,reward=5"},
     "wait 2.5\ntap adCloseBtn\nwait 6\ntap earnCoinsBtn\ntap closeDialogBtn\nwait 1.5\ntap earnCoinsBtn\n"
     "tap watchVideoBtn\nwait 2\ndump\nwait 5.5\ndump\ntap storeBtn\nframes 1\ndump\n"},
    // The runner's errors, thrown and caught inside the game: the same line and exit code.
    {"a bad script line", {"--seed", "1"}, "frames 2\ndump\nkey tap capslock\n", false, 1},
    {"a bad script file", {"--seed", "1"}, "wait 1\nwait one\n", true, 1},
};

std::string caseText(const WebCase& c) { return c.name; }

// node from PATH (the child is started without a shell); empty when there is none.
std::string nodeProgram() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    for (const char* name : {"node", "nodejs"}) {
      std::filesystem::path p = std::filesystem::path(dirs.substr(start, end - start)) / name;
      if (!dirs.substr(start, end - start).empty() && access(p.c_str(), X_OK) == 0) return p.string();
    }
    start = end + 1;
  }
  return {};
}

class WebRunner : public testing::TestWithParam<WebCase> {
 protected:
  void SetUp() override {
    const char* game = std::getenv("SKIVO_WEB_GAME");
    if (!game || !*game) GTEST_SKIP() << "no web game to run (scripts/test builds one and names it in SKIVO_WEB_GAME)";
    webGame_ = game;
    ASSERT_TRUE(std::filesystem::exists(webGame_)) << webGame_ << " is missing: run scripts/web build";
    node_ = nodeProgram();
    ASSERT_FALSE(node_.empty()) << "no node on PATH to run " << webGame_;
    dir_ = test::makeTempDir("skivo-web-");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // One run of the case by program (the native binary, or node with the web
  // game), in a data folder of its own.
  test::ChildResult run(std::vector<std::string> program, const std::string& tag) {
    const WebCase& c = GetParam();
    std::filesystem::path work = dir_ / tag;
    std::filesystem::create_directories(work);
    test::ChildRun child;
    child.args = std::move(program);
    child.args.insert(child.args.end(), {"--headless", "--data-dir", (work / "data").string()});
    child.args.insert(child.args.end(), c.options.begin(), c.options.end());
    if (c.fromFile) {
      std::ofstream(work / "script.txt") << c.script;
      child.args.insert(child.args.end(), {"--script", (work / "script.txt").string()});
    } else {
      child.args.insert(child.args.end(), {"--script", "-"});
      child.stdinText = c.script;
    }
    return test::runChild(child, work);
  }

  // What the runner says on stderr apart from the game's log lines ("[info] ...").
  static std::vector<std::string> errors(const std::string& err) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < err.size()) {
      size_t end = err.find('\n', start);
      if (end == std::string::npos) end = err.size();
      std::string line = err.substr(start, end - start);
      if (!line.empty() && line.front() != '[') out.push_back(line);
      start = end + 1;
    }
    return out;
  }

  std::string webGame_, node_;
  std::filesystem::path dir_;
};

TEST_P(WebRunner, UnderNodePrintsWhatTheNativeRunnerPrints) {
  test::ChildResult native = run({SKIVO_BIN}, "native");
  test::ChildResult web = run({node_, webGame_}, "node");
  ASSERT_EQ(native.code, GetParam().exitCode) << native.err;
  EXPECT_EQ(web.code, native.code) << web.err;
  EXPECT_EQ(web.out, native.out);
  EXPECT_EQ(errors(web.err), errors(native.err));
}

INSTANTIATE_TEST_SUITE_P(Cases, WebRunner, testing::ValuesIn(kCases), test::caseNames(kCases, caseText));

}  // namespace
