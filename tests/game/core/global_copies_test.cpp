// Two or more copies of the game on one data folder: every coin either copy
// picks up stays counted, and the best score is the best either set.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/settings.h"
#include "game/core/global.h"
#include "support/temp_dir.h"

namespace {

using game::Global;

TEST(GlobalCopies, CoinsPickedUpByCopiesAtOnceAreAllCountedAndTheBestNeverFalls) {
  const test::TempDir temp("skivo-copies-");
  const std::filesystem::path& dir = temp.path();
  constexpr int kCopies = 3, kPickups = 600;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) < 0) _exit(3);
      if (!eng::Settings::open(dir)) _exit(2);
      for (int i = 1; i <= kPickups; ++i) {
        Global::addCoins(1);
        // The first copy runs a good game; the others keep reaching lower bests.
        Global::setHighScore(copy == 0 ? 1000 + i : i);
        eng::Settings::get().retryPending();
      }
      eng::Settings::close();
      _exit(0);
    }
    copies.push_back(pid);
  }
  close(go[0]);
  close(go[1]);
  for (pid_t pid : copies) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_TRUE(eng::Settings::open(dir));
  EXPECT_EQ(Global::coin(), kCopies * kPickups);
  EXPECT_EQ(Global::highScore(), 1000 + kPickups);
  eng::Settings::close();
}

}  // namespace
