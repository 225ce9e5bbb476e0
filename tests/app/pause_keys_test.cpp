// End to end: a paused run says so over the dimmed road, and P or the Pause key
// pause and resume it as the pause button does, through the built `skivo` binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/headless_game.h"
#include "support/shot_image.h"

namespace {

class PauseKeys : public test::HeadlessGameTest {
 protected:
  PauseKeys() : HeadlessGameTest(SKIVO_BIN, "skivo-pause-keys-") {}

  std::vector<nlohmann::json> run(const std::string& script) { return play(script, {"--seed", "1", "--ads", "none"}); }
};

// The launch, the run started and a second of driving.
constexpr char kDriving[] = "wait 8\ntap homePlayBtn\nwait 1\ntap playBtn\nwait 1\n";

TEST_F(PauseKeys, EitherKeyPausesWithTheOverlayAndResumesThroughTheCountdown) {
  for (const char* key : {"p", "pause"}) {
    SCOPED_TRACE(key);
    auto out = run(std::string(kDriving) + "probe pausedOverlay\nkey tap " + key +
                   "\nframes 1\ndump\nprobe pausedOverlay/Title\nprobe pausedOverlay/HowToGoOn\n"
                   "wait 1\ndump\nkey tap " +
                   key + "\nframes 1\nprobe pausedOverlay\nwait 3.5\ndump\nprobe pausedOverlay\n");
    ASSERT_EQ(out.size(), 8u);
    EXPECT_FALSE(out[0]["active"]) << "no overlay while driving";
    EXPECT_TRUE(out[1]["isPause"]);
    EXPECT_EQ(out[1]["timeScale"], 0);
    EXPECT_TRUE(out[2]["active"]);
    EXPECT_EQ(out[2]["text"], "PAUSED");
    EXPECT_NE(out[3]["text"].get<std::string>().find("Enter, P"), std::string::npos) << out[3]["text"];
    EXPECT_EQ(out[4]["score"], out[1]["score"]) << "the score stands still while paused";
    EXPECT_FALSE(out[5]["active"]) << "the overlay goes as the 3-2-1 begins";
    EXPECT_FALSE(out[6]["isPause"]) << "running again after the countdown";
    EXPECT_GT(out[6]["score"].get<int>(), out[1]["score"].get<int>());
    EXPECT_FALSE(out[7]["active"]);
  }
}

TEST_F(PauseKeys, TheKeyDoesNothingWhereThePauseButtonIsNot) {
  // On the home screen, during the 3-2-1 and under the exit dialog no pause comes of it.
  auto out = run(
      "wait 8\nkey tap p\nframes 1\ndump\n"
      "tap homePlayBtn\nwait 1\ntap playBtn\nwait 1\nkey tap p\nframes 1\nkey tap p\nwait 0.5\nkey tap p\nframes 1\n"
      "probe pausedOverlay\nwait 3\ndump\n"
      "key tap escape\nframes 1\nkey tap p\nframes 1\nprobe pausedOverlay\nprobe exitScreen\n");
  ASSERT_EQ(out.size(), 5u);
  EXPECT_FALSE(out[0]["isPause"]) << "home: nothing to pause";
  EXPECT_FALSE(out[1]["active"]) << "a press during the 3-2-1 does not pause again";
  EXPECT_FALSE(out[2]["isPause"]) << "the countdown ran out and the run goes on";
  EXPECT_FALSE(out[3]["active"]) << "under the exit dialog the key does nothing";
  EXPECT_TRUE(out[4]["active"]);
}

// The mean brightness of a band of a shot across the screen's width.
double brightness(const std::filesystem::path& file, int y, int h) {
  test::ShotImage img(file);
  EXPECT_TRUE(img.ok()) << file;
  double sum = 0;
  int n = 0;
  for (int j = y; img.ok() && j < y + h; ++j)
    for (int i = 0; i < img.width(); ++i, ++n) {
      const uint32_t c = img.at(i, j);
      sum += 0.2126 * double(c >> 24) + 0.7152 * double(c >> 16 & 0xff) + 0.0722 * double(c >> 8 & 0xff);
    }
  return n ? sum / n : 0;
}

TEST_F(PauseKeys, APausedRunDimsTheRoadAndEnterOrAGamepadsAGoesOn) {
  for (const char* resume : {"key tap enter", "pad tap a"}) {
    SCOPED_TRACE(resume);
    const auto driving = dir_ / "driving.png", paused = dir_ / "paused.png";
    auto out = run(std::string(kDriving) + "shot " + driving.string() + "\nkey tap p\nframes 1\nshot " +
                   paused.string() + "\nprobe pausedOverlay/HowToGoOn\n" + resume +
                   "\nframes 1\nprobe pausedOverlay\n"
                   "wait 3.5\ndump\n");
    ASSERT_EQ(out.size(), 3u);
    const std::string how = out[0]["text"];
    for (const char* way : {"Tap", "Enter", "A"}) EXPECT_NE(how.find(way), std::string::npos) << how;
    EXPECT_FALSE(out[1]["active"]) << "the overlay goes at once";
    EXPECT_FALSE(out[2]["isPause"]) << "running again after the countdown";
    // Below the overlay's words, where only the road and the grass are.
    const double lit = brightness(driving, 900, 200), dim = brightness(paused, 900, 200);
    EXPECT_LT(dim, lit * 0.75) << "the paused road is dimmed: " << dim << " against " << lit;
  }
}

}  // namespace
