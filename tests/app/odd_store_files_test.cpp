// The real game on a settings.db that is not what it seems: damaged bytes, a
// named pipe, a file deleted or replaced while the game runs. The game starts,
// keeps the progress that can still be read, moves the odd file aside (never
// deleting it) and says so in its log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/platform/settings_store.h"
#include "support/child_process.h"
#include "support/live_child.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
constexpr int kPatienceMs = 60000;

class OddStoreFiles : public testing::Test {
 protected:
  fs::path data() const { return dir_ / "data"; }
  fs::path db() const { return data() / eng::SqliteSettingsStore::kFileName; }
  std::vector<std::string> args() const {
    return {SKIVO_BIN, "--headless", "--seed", "4", "--data-dir", data().string(), "--script", "-"};
  }
  // The entries of the data folder moved aside as damaged.
  std::vector<fs::path> movedAside() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(data()))
      if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) out.push_back(e.path());
    return out;
  }
  test::TempDir dir_{"skivo-odd-"};
};

TEST_F(OddStoreFiles, ANamedPipeWhereTheStoreBelongsIsMovedAsideAndTheGameStarts) {
  fs::create_directories(data());
  ASSERT_EQ(::mkfifo(db().c_str(), 0600), 0);
  test::LiveChild game(args(), dir_ / "stderr");
  ASSERT_TRUE(game.send("frames 2\ndump\n"));
  auto line = game.readLine(kPatienceMs);
  ASSERT_TRUE(line) << "the launch blocked on the pipe";
  EXPECT_EQ(json::parse(*line)["coins"], 0);
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);
  auto moved = movedAside();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(fs::symlink_status(moved[0]).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_regular_file(db()));
  EXPECT_NE(test::slurp(dir_ / "stderr").find("not a regular file"), std::string::npos);
}

}  // namespace
