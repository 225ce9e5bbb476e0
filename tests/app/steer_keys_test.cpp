// End to end: on a desktop the first run's hint names the keys beside the
// halves of the screen (and the stick once a pad is plugged in), and A and D
// steer as the arrow keys do, through the built `skivo` binary.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "support/headless_game.h"

namespace {

class SteerKeys : public test::HeadlessGameTest {
 protected:
  SteerKeys() : HeadlessGameTest(SKIVO_BIN, "skivo-steer-keys-") {}

  std::vector<nlohmann::json> run(const std::string& script) { return play(script, {"--seed", "1", "--ads", "none"}); }
};

// The launch and the first run started, on a fresh data folder: the hint is up.
constexpr char kFirstRun[] = "wait 8\ntap homePlayBtn\ntap playBtn\nwait 1.2\n";

TEST_F(SteerKeys, TheHintNamesTheKeysAndThenTheStickOnceAPadIsPluggedIn) {
  auto out = run(std::string(kFirstRun) +
                 "probe steerHint\nprobe steerHint/Title\nprobe steerHint/Keys\n"
                 "pad down dpad-up\nframes 1\nprobe steerHint/Keys\npad up dpad-up\n");
  ASSERT_EQ(out.size(), 4u);
  EXPECT_TRUE(out[0]["active"]);
  EXPECT_EQ(out[1]["text"], "hold to steer");
  EXPECT_EQ(out[2]["text"], "or press \u2190 \u2192 (or A D)") << "a desktop has arrow keys";
  EXPECT_EQ(out[3]["text"], "or press \u2190 \u2192, or tilt the stick") << "a pad is plugged in";
}

TEST_F(SteerKeys, AAndDSteerAsTheArrowsDoAndEndTheHint) {
  struct Case {
    const char* key;
    double sign;  // the car's angle grows turning left
  } cases[] = {{"left", 1}, {"a", 1}, {"right", -1}, {"d", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string key = c.key;
    auto out = run(std::string(kFirstRun) + "dump\nkey down " + key + "\nframes 10\nkey up " + key +
                   "\ndump\nprobe steerHint\n");
    ASSERT_EQ(out.size(), 3u);
    // The angle is kept in [0, 360): a small right turn from 0 reads near 360.
    const double turned = std::remainder(out[1]["car"]["angle"].get<double>() - out[0]["car"]["angle"].get<double>(),
                                         360);
    EXPECT_GT(turned * c.sign, 5) << "turned " << turned << " degrees";
    EXPECT_FALSE(out[1]["car"]["isGameOver"]);
    EXPECT_FALSE(out[2]["active"]) << "steering by key ends the hint";
  }
}

}  // namespace
