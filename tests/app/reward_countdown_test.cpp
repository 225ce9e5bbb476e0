// End to end: the rewarded video's countdown label, through the built `skivo`
// binary, for the seconds an --ads setting may give, however many.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/headless_game.h"

namespace {

class RewardCountdown : public test::HeadlessGameTest {
 protected:
  RewardCountdown() : HeadlessGameTest(SKIVO_BIN, "skivo-reward-countdown-") {}
};

// From launch: the launch ad closed, then the coin video opened from the home
// screen's free-coins dialog (opened twice: the first opening starts the load).
constexpr char kCoinVideo[] =
    "wait 1.5\ntap adCloseBtn\nwait 7\ntap earnCoinsBtn\nframes 2\ntap closeDialogBtn\nframes 3\n"
    "tap earnCoinsBtn\nframes 2\ntap watchVideoBtn\nframes 10\nprobe rewardCountdown\n";

TEST_F(RewardCountdown, ALongVideoCountsDownFromAWholePositiveNumber) {
  for (const char* reward : {"5", "1e7", "1e12", "1e300"}) {
    SCOPED_TRACE(reward);
    auto out = play(kCoinVideo, {"--seed", "1", "--ads", std::string("fill=1,latency=0,reward=") + reward});
    ASSERT_EQ(out.size(), 1u);
    ASSERT_TRUE(out[0]["active"]) << "the video is up";
    const std::string text = out[0]["text"];
    const std::string lead = "Reward in ";
    ASSERT_EQ(text.rfind(lead, 0), 0u) << text;
    const std::string number = text.substr(lead.size());
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << text;
    EXPECT_NE(number.front(), '0') << text;
  }
}

}  // namespace
