// The web game's headless runner under node against the native binary: the
// same scripts on the same seeds print the same lines, byte for byte, and end
// with the same exit codes and errors. The web game is the one scripts/web
// builds; scripts/test names it in SKIVO_WEB_GAME (build/web/skivo.js), and
// without that variable the cases are skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "case_names.h"
#include "support/child_process.h"
#include "support/harness.h"

namespace {

struct WebCase {
  std::string name;
  std::vector<std::string> options;  // after --headless and --data-dir
  std::string script;                // fed on standard input, or named as a file
  bool fromFile = false;             // --script FILE instead of --script -
  int exitCode = 0;                  // what both runners end with
};

// The cases live beside the browser tests, which run the same scripts in the
// page: tests/web/scripts/parity/cases.json names each script and its options.
const std::filesystem::path kParityDir = SKIVO_WEB_PARITY_DIR;

std::vector<WebCase> loadCases() {
  std::ifstream in(kParityDir / "cases.json");
  std::vector<WebCase> cases;
  for (const auto& c : nlohmann::json::parse(in)) {
    const std::filesystem::path file = kParityDir / c.at("script").get<std::string>();
    std::ifstream script(file);
    if (!script) throw std::runtime_error("no script " + file.string());
    cases.push_back({c.at("name"), c.at("options"), std::string(std::istreambuf_iterator<char>(script), {}),
                     c.value("fromFile", false), c.value("exitCode", 0)});
  }
  return cases;
}
const std::vector<WebCase> kCases = loadCases();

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
