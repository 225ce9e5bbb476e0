/*
 * Plays scripts in the built game through runChild and parses each printed line as JSON. The
 * child's stream files and its data folder both live in dir_, so a second play() in one test
 * starts on the data the first one left, until TearDown removes it all.
 */
#include "headless_game.h"

#include "child_process.h"
#include "temp_dir.h"

namespace test {

void HeadlessGameTest::SetUp() { dir_ = makeTempDir(folderPrefix_); }

void HeadlessGameTest::TearDown() { std::filesystem::remove_all(dir_); }

std::vector<nlohmann::json> HeadlessGameTest::play(const std::string& script, const std::vector<std::string>& flags) {
  ChildRun child;
  child.args = {program_, "--headless", "--data-dir", (dir_ / "data").string()};
  child.args.insert(child.args.end(), flags.begin(), flags.end());
  child.args.insert(child.args.end(), {"--script", "-"});
  child.stdinText = script;
  child.dropEnv = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="};
  ChildResult r = runChild(child, dir_);
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<nlohmann::json> out;
  for (auto& line : r.lines()) out.push_back(nlohmann::json::parse(line));
  return out;
}

}  // namespace test
