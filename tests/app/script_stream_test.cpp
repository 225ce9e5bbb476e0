// The runner reads its script as the game runs: a pipe drives the real game a
// line at a time, and a script without end plays on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/harness.h"
#include "support/live_child.h"

namespace {

// Starts the built game as a child process that reads its script from standard input, then sends
// commands and reads the answers while it runs. Closing the input ends the script, and the game
// must then exit with 0. Each test has its own temporary folder for the game's data and error
// output, removed afterwards.
class ScriptStream : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-stream-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::unique_ptr<test::LiveChild> start() {
    return std::make_unique<test::LiveChild>(
        std::vector<std::string>{SKIVO_BIN, "--headless", "--seed", "3", "--data-dir", (dir_ / "data").string(),
                                 "--script", "-"},
        dir_ / "stderr");
  }
  std::filesystem::path dir_;
};

TEST_F(ScriptStream, APipeDrivesTheGameALineAtATime) {
  auto game = start();
  ASSERT_TRUE(game->send("frames 2\ndump\n"));
  auto first = game->readLine();
  // The input is still open here, so a game that read its whole script before playing would give
  // no answer.
  ASSERT_TRUE(first) << "no answer while the pipe stays open";
  EXPECT_EQ(nlohmann::json::parse(*first)["frame"], 2);
  ASSERT_TRUE(game->send("frames 3\ndump\n"));
  auto second = game->readLine();
  ASSERT_TRUE(second);
  EXPECT_EQ(nlohmann::json::parse(*second)["frame"], 5);
  game->closeInput();
  EXPECT_EQ(game->wait(), 0);
}

TEST_F(ScriptStream, AScriptWithoutEndPlaysOn) {
  auto game = start();
  ASSERT_TRUE(game->send("autopilot on\n"));
  uint64_t lastFrame = 0;
  for (int batch = 0; batch < 20; ++batch) {
    std::string lines;
    // Two dumps for each frame make 200 answers a batch, all read before the next batch is sent.
    for (int i = 0; i < 100; ++i) lines += "frames 1\ndump\ndump\n";
    ASSERT_TRUE(game->send(lines));
    for (int i = 0; i < 200; ++i) {
      auto line = game->readLine();
      ASSERT_TRUE(line) << "batch " << batch;
      uint64_t frame = nlohmann::json::parse(*line)["frame"];
      // Not strictly greater, because the second dump repeats the frame of the first.
      EXPECT_GE(frame, lastFrame);
      lastFrame = frame;
    }
  }
  EXPECT_EQ(lastFrame, 2000u);
  game->closeInput();
  EXPECT_EQ(game->wait(), 0);
}

}  // namespace
