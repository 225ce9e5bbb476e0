#pragma once
// A test that plays the built game headless as a child process, in a folder of
// its own, on scripts as a player would play them, and reads back what the
// runner prints: one JSON object a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

class HeadlessGameTest : public testing::Test {
 protected:
  // `program` is the built game; the test's folder is made under the temporary
  // folder with a name that starts with `folderPrefix`.
  HeadlessGameTest(std::string program, std::string folderPrefix)
      : program_(std::move(program)), folderPrefix_(std::move(folderPrefix)) {}
  void SetUp() override;
  void TearDown() override;

  // Runs `program --headless --data-dir <folder>/data FLAGS --script -` with the
  // script on its standard input and none of the environment's display or sound
  // drivers. The run must end with 0. Returns the output lines, each parsed.
  std::vector<nlohmann::json> play(const std::string& script, const std::vector<std::string>& flags);

  std::filesystem::path dir_;

 private:
  std::string program_, folderPrefix_;
};

}  // namespace test
