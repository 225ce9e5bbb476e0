// What `skivo` does with its command line, in process: exit codes, and which
// stream gets help, version, errors and command output.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/run.h"
#include "app/script.h"
#include "support/harness.h"

namespace {

// Each test calls app::runApp in process through run(), which hands it string streams for input,
// output and error and returns the exit code with both texts as an Outcome. The tests then check
// the code and which of the two streams got text. Script errors are compared whole, "line N:
// message" and newline, so their wording and line counting are fixed here. Tests that need files
// make a temp directory and remove it themselves.
struct Outcome {
  int code;
  std::string out, err;
};

// The arguments start with the first option, without a program name. The default stdinText gives a
// script read from "-" an immediate end of input.
Outcome run(std::vector<std::string> args, const std::string& stdinText = "") {
  std::istringstream in(stdinText);
  std::ostringstream out, err;
  int code = app::runApp(args, in, out, err);
  return {code, out.str(), err.str()};
}

TEST(RunApp, HelpAndVersionGoToStdoutAndSucceed) {
  Outcome help = run({"--help"});
  EXPECT_EQ(help.code, app::kExitOk);
  // rfind from position 0 can match only at index 0, so this means "starts with"; anything else
  // gives npos.
  EXPECT_EQ(help.out.rfind("usage: skivo", 0), 0u) << help.out;
  EXPECT_TRUE(help.err.empty());
  Outcome version = run({"--version"});
  EXPECT_EQ(version.code, app::kExitOk);
  EXPECT_EQ(version.out, std::string("skivo ") + SKIVO_VERSION + "\n");
}

TEST(RunApp, ABadOptionIsAUsageErrorOnStderr) {
  Outcome o = run({"--headless", "--seed", "many"});
  EXPECT_EQ(o.code, app::kExitUsage);
  EXPECT_TRUE(o.out.empty());
  // The message must come first and quote the bad value; the usage text may follow anywhere after
  // it on the same stream.
  EXPECT_EQ(o.err.rfind("skivo: --seed \"many\"", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("usage: skivo"), std::string::npos);
}

TEST(RunApp, AScriptFileWithABadLineFailsBeforeTheGameRuns) {
  auto dir = test::makeTempDir();
  std::ofstream(dir / "bad.txt") << "wait 1\ndump\n\nteleport home\n";
  Outcome o = run({"--headless", "--data-dir", dir.string(), "--script", (dir / "bad.txt").string()});
  std::filesystem::remove_all(dir);
  EXPECT_EQ(o.code, app::kExitFailure);
  EXPECT_EQ(o.err, "line 4: unknown command \"teleport\"\n");
  EXPECT_TRUE(o.out.empty()) << "the dump on line 2 ran before the check";
}

// Standard input may be a pipe that a player or a test writes as the game runs:
// it is read a line at a time, so the lines before a bad one have run.
TEST(RunApp, AScriptOnStandardInputRunsUpToItsFirstBadLine) {
  auto dir = test::makeTempDir();
  Outcome o = run({"--headless", "--data-dir", dir.string(), "--script", "-"}, "wait 1\ndump\n\nteleport home\ndump\n");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(o.code, app::kExitFailure);
  EXPECT_EQ(o.err, "line 4: unknown command \"teleport\"\n");
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
}

TEST(RunApp, ALineLongerThanTheBoundIsAnErrorOfItsLine) {
  auto dir = test::makeTempDir();
  for (const std::string& name : {std::string("-"), (dir / "long.txt").string()}) {
    SCOPED_TRACE(name);
    const std::string text = "frames 1\n# " + std::string(app::script::kMaxLineLength, 'x') + "\ndump\n";
    std::ofstream(dir / "long.txt") << text;
    Outcome o = run({"--headless", "--data-dir", dir.string(), "--script", name}, name == "-" ? text : "");
    EXPECT_EQ(o.code, app::kExitFailure);
    EXPECT_EQ(o.err, "line 2: the line is longer than 4096 characters\n");
    EXPECT_TRUE(o.out.empty());
  }
  // A line of exactly the bound is fine.
  Outcome o = run({"--headless", "--data-dir", dir.string(), "--script", "-"},
                  "# " + std::string(app::script::kMaxLineLength - 2, 'x') + "\ndump\n");
  // Here "# " and 4094 more characters make 4096, the longest line allowed.
  EXPECT_EQ(o.code, app::kExitOk) << o.err;
  std::filesystem::remove_all(dir);
}

TEST(RunApp, AMissingScriptFileIsAFailure) {
  Outcome o = run({"--headless", "--script", "/nonexistent/skivo/script.txt"});
  EXPECT_EQ(o.code, app::kExitFailure);
  EXPECT_NE(o.err.find("cannot read the script /nonexistent/skivo/script.txt"), std::string::npos) << o.err;
}

TEST(RunApp, ADataDirThatCannotBeMadeIsAFailure) {
  auto dir = test::makeTempDir();
  // A regular file stands where a parent directory is needed, so creating "sub" below it has to
  // fail.
  std::ofstream(dir / "file") << "not a directory";
  Outcome o = run({"--headless", "--data-dir", (dir / "file" / "sub").string(), "--script", "-"}, "dump\n");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(o.code, app::kExitFailure);
  EXPECT_NE(o.err.find("cannot create the data directory"), std::string::npos) << o.err;
  EXPECT_TRUE(o.out.empty());
}

TEST(RunApp, HeadlessRunCreatesTheDataDirAndPrintsCommandOutput) {
  auto dir = test::makeTempDir();
  // Neither level exists yet, so the parent has to be created too.
  auto data = dir / "nested" / "data";
  Outcome o = run({"--headless", "--data-dir", data.string(), "--seed", "4", "--script", "-"},
                  "frames 3\ndump\ncontrols\n");
  EXPECT_EQ(o.code, app::kExitOk) << o.err;
  EXPECT_TRUE(std::filesystem::exists(data / "settings.db"));
  std::istringstream lines(o.out);
  std::string dump, controls, extra;
  std::getline(lines, dump);
  std::getline(lines, controls);
  // A failed third read shows that the two printing commands gave one line each and that "frames
  // 3" printed nothing.
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_EQ(nlohmann::json::parse(dump)["frame"], 3);
  EXPECT_TRUE(nlohmann::json::parse(controls).is_array());
  std::filesystem::remove_all(dir);
}

TEST(RunApp, ARuntimeErrorNamesItsLineAndKeepsEarlierOutput) {
  auto dir = test::makeTempDir();
  Outcome o = run({"--headless", "--data-dir", dir.string(), "--script", "-"},
                  "dump\n# next one is missing\ntap noSuchControl\ndump\n");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(o.code, app::kExitFailure);
  EXPECT_EQ(o.err, "line 3: tap noSuchControl: no active control so named\n");
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
}

}  // namespace
