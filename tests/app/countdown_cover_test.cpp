// End to end: the back key during a 3-2-1 asks the exit question over the
// counter, not under it, whether the count resumes a paused run or a continued
// one, through the built `skivo` binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/continue_offer_script.h"
#include "support/headless_game.h"
#include "support/shot_image.h"

namespace {

class CountdownCover : public test::HeadlessGameTest {
 protected:
  CountdownCover() : HeadlessGameTest(SKIVO_BIN, "skivo-countdown-cover-") {}
};

// Pixels of the counter's gold (#FFC93A) in the exit card's text, between its
// ribbon and its buttons, where the big digit stands.
int goldInExitCardText(const std::string& file) {
  test::ShotImage img(file);
  EXPECT_TRUE(img.ok()) << file;
  int gold = 0;
  for (int y = 520; img.ok() && y < 690; ++y)
    for (int x = 100; x < 620; ++x) {
      uint32_t c = img.at(x, y);
      int r = int(c >> 24), g = int(c >> 16 & 0xff), b = int(c >> 8 & 0xff);
      if (r > 225 && g > 170 && g < 225 && b < 110) ++gold;
    }
  return gold;
}

TEST_F(CountdownCover, TheExitQuestionIsDrawnOverTheCounter) {
  struct Case {
    const char* name;
    std::string toCountdown;  // from launch to half a second into a 3-2-1
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {"resume after a pause",
       "wait 8\ntap homePlayBtn\nwait 1\ntap playBtn\nwait 1\nkey tap p\nframes 1\nkey tap p\nwait 0.5\n",
       {"--seed", "1", "--ads", "none"}},
      {"continue after a crash",
       std::string(test::kLaunchAndFirstCrash) + test::kRunPastFifty + "tap gameOverContinue\nwait 5.5\n",
       {"--seed", "1", "--ads", "fill=1,latency=0.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir_ / "exit.png").string();
    auto out = play(
        c.toCountdown + "probe CountDownText\nkey tap escape\nframes 1\nprobe exitScreen\nshot " + file + "\n",
        c.flags);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_TRUE(out[0]["active"]) << "the 3-2-1 is under way";
    ASSERT_TRUE(out[1]["active"]) << "the exit question is up";
    EXPECT_EQ(goldInExitCardText(file), 0) << "the counter's digit shows through the exit card";
  }
}

}  // namespace
