// The economy end to end: the built `skivo` binary run headless on scripts as a
// player would play them. Coins from the built-in player and coin videos buy a
// car that then shows at home and on the road; the daily wheel pays once per
// date; a car the balance cannot reach brings up the coin-video dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "support/headless_game.h"
#include "support/shot_image.h"

namespace {

using nlohmann::json;

class EconomyScripts : public test::HeadlessGameTest {
 protected:
  EconomyScripts() : HeadlessGameTest(SKIVO_BIN, "skivo-economy-") {}

  std::string shot(const std::string& name) { return (dir_ / name).string(); }
};

// Pixels of a box of a screenshot that are the cab's yellow, and the hatchback's red.
struct Paint {
  int yellow = 0, red = 0;
};
Paint paintIn(const std::string& file, int x, int y, int w, int h) {
  test::ShotImage img(file);
  EXPECT_TRUE(img.ok()) << file;
  Paint p;
  for (int j = y; img.ok() && j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      uint32_t c = img.at(i, j);
      int r = int(c >> 24), g = int(c >> 16 & 0xff), b = int(c >> 8 & 0xff);
      if (r > 225 && g > 165 && g < 220 && b < 100) ++p.yellow;  // #FFC62E
      if (r > 190 && g < 100 && b < 100) ++p.red;                // #E8423F
    }
  return p;
}
// Where the home screen's car badge and the waiting car of a run are on a shot.
Paint homeBadge(const std::string& file) { return paintIn(file, 270, 460, 180, 180); }
// The waiting car sits 1.6 units (160 px) below the middle of the view, 800 px down.
Paint carOnTheRoad(const std::string& file) { return paintIn(file, 325, 740, 70, 120); }

constexpr char kHomeAndRoadShots[] = R"(
shot @HOME
tap homePlayBtn
tap playBtn
wait 0.5
shot @ROAD
dump
)";

std::string withShots(std::string script, const std::string& home, const std::string& road) {
  script.replace(script.find("@HOME"), 5, home);
  script.replace(script.find("@ROAD"), 5, road);
  return script;
}

TEST_F(EconomyScripts, CoinsFromRunsAndVideosBuyTheCabWhichThenShowsAtHomeAndOnTheRoad) {
  // Before: car 0, red, in both places.
  auto before = play(withShots("wait 7.5\n" + std::string(kHomeAndRoadShots), shot("home0.png"), shot("road0.png")),
                     {"--seed", "3", "--ads", "none"});
  ASSERT_EQ(before.size(), 1u);
  EXPECT_GT(homeBadge(shot("home0.png")).red, 800);
  EXPECT_GT(carOnTheRoad(shot("road0.png")).red, 800);
  std::filesystem::remove_all(dir_ / "data");

  std::string script = R"(# the launch ad comes up over the splash
wait 2
tap adCloseBtn
wait 6
# a minute of runs with the built-in player at the wheel
tap homePlayBtn
autopilot on
wait 60
autopilot off
hold left
wait 4
release
wait 1.5
tap goHomeBtn
wait 1
dump
)";
  for (int i = 0; i < 5; ++i)
    script += "# a coin video from the earn-coins offer\ntap earnCoinsBtn\ntap watchVideoBtn\nwait 7\n";
  script += R"(dump
tap storeBtn
frames 1
tap 2/buyButton
probe 2/selectBtn
dump
tap 2/selectBtn
probe 2/currentUsing
tap closeStoreBtn
frames 1
)" + withShots(kHomeAndRoadShots, shot("home2.png"), shot("road2.png"));
  auto out = play(script, {"--seed", "3", "--ads", "fill=1,latency=0.5,reward=5"});
  ASSERT_EQ(out.size(), 6u);
  int fromRuns = out[0]["coins"];
  EXPECT_GT(fromRuns, 0) << "the built-in player picked up coins";
  EXPECT_EQ(out[1]["coins"], fromRuns + 5 * 50) << "five videos at 50 coins each";
  EXPECT_TRUE(out[2]["active"]) << "bought: the card offers to choose it";
  EXPECT_EQ(out[3]["coins"], fromRuns) << "the cab costs the five videos' 250";
  EXPECT_EQ(out[4]["text"], "IN USE");
  EXPECT_FALSE(out[5]["car"]["isGameOver"]) << "the run is under way";

  Paint home = homeBadge(shot("home2.png")), road = carOnTheRoad(shot("road2.png"));
  EXPECT_GT(home.yellow, 800);
  EXPECT_LT(home.red, home.yellow / 20);
  EXPECT_GT(road.yellow, 800);
  EXPECT_LT(road.red, road.yellow / 20);
}

constexpr char kSpin[] = R"(wait 7.5
probe dailySpinBtn
tap dailySpinBtn
frames 1
tap TurnButton1
wait 8
dump
probe backButton
tap backButton
frames 1
probe dailySpinBtn
)";

TEST_F(EconomyScripts, TheWheelPaysOnTwoDaysInARowAndNotTwiceOnTheSameDay) {
  auto first = play(kSpin, {"--seed", "8", "--ads", "none", "--today", "30/04/2026"});
  ASSERT_EQ(first.size(), 4u);
  EXPECT_TRUE(first[0]["active"]);
  int paid = first[1]["coins"];
  EXPECT_GE(paid, 20);
  EXPECT_LE(paid, 200);
  EXPECT_TRUE(first[2]["active"]) << "the count-up is over";
  EXPECT_FALSE(first[3]["active"]) << "no second spin today";

  // The next day, across a month's end.
  auto second = play(kSpin, {"--seed", "9", "--ads", "none", "--today", "01/05/2026"});
  ASSERT_EQ(second.size(), 4u);
  EXPECT_TRUE(second[0]["active"]);
  EXPECT_GE(second[1]["coins"].get<int>(), paid + 20);
  EXPECT_LE(second[1]["coins"].get<int>(), paid + 200);
  EXPECT_FALSE(second[3]["active"]);

  // The same day again, in a new session: the button stays away.
  auto again = play("wait 7.5\nprobe dailySpinBtn\ncontrols\ndump\n",
                    {"--seed", "9", "--ads", "none", "--today", "01/05/2026"});
  ASSERT_EQ(again.size(), 3u);
  EXPECT_FALSE(again[0]["active"]);
  auto controls = again[1].get<std::vector<std::string>>();
  EXPECT_EQ(std::count(controls.begin(), controls.end(), "dailySpinBtn"), 0);
  EXPECT_EQ(again[2]["coins"], second[1]["coins"]);
}

TEST_F(EconomyScripts, TheWheelClosedDuringItsCountUpKeepsWhatWasCountedAndNoMore) {
  // Seed 4 stops the wheel on 100 coins; the back key closes it 20 frames into the count-up.
  auto out = play(R"(wait 7.5
tap dailySpinBtn
frames 1
tap TurnButton1
wait 4.3
key tap escape
frames 1
probe dailySpinPanel
dump
wait 3
dump
)",
                  {"--seed", "4", "--ads", "none", "--today", "01/05/2026"});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_FALSE(out[0]["exists"]);
  int counted = out[1]["coins"];
  EXPECT_GT(counted, 0);
  EXPECT_LT(counted, 100);
  EXPECT_EQ(out[2]["coins"], counted) << "the rest of the prize is not paid";

  auto next = play("frames 1\ndump\nwait 7.5\nprobe dailySpinBtn\ndump\n",
                   {"--seed", "4", "--ads", "none", "--today", "01/05/2026"});
  ASSERT_EQ(next.size(), 3u);
  EXPECT_EQ(next[0]["coins"], counted) << "nor at the next launch";
  EXPECT_FALSE(next[1]["active"]) << "the day's spin was used";
  EXPECT_EQ(next[2]["coins"], counted);
}

// A coin video taken from the store's dialog, frame by frame: its 50 coins come
// in one a frame on 50 frames in a row, and the open store follows them.
TEST_F(EconomyScripts, ACoinVideoCountsItsFiftyCoinsInOneAFrameWhileTheStoreIsOpen) {
  std::string script = R"(wait 2
tap adCloseBtn
wait 6
tap storeBtn
frames 1
# the first dialog asks the network for a video; the second can offer it
tap 1/buyButton
tap closeDialogBtn
wait 1
tap 1/buyButton
tap watchVideoBtn
wait 4.5
)";
  for (int i = 0; i < 80; ++i) script += "frames 1\ndump\n";
  script += "probe balanceText\nprobe 1/buyButton\n";
  auto out = play(script, {"--seed", "2", "--ads", "fill=1,latency=0.5,reward=5"});
  ASSERT_EQ(out.size(), 82u);
  std::vector<int> gained;  // coins added in each frame
  for (size_t i = 1; i < 80; ++i) {
    ASSERT_EQ(out[i]["frame"].get<int>(), out[i - 1]["frame"].get<int>() + 1);
    gained.push_back(out[i]["coins"].get<int>() - out[i - 1]["coins"].get<int>());
  }
  EXPECT_EQ(out[0]["coins"], 0) << "the reward is still to come";
  EXPECT_EQ(out[79]["coins"], 50);
  auto first = std::find_if(gained.begin(), gained.end(), [](int g) { return g != 0; });
  ASSERT_NE(first, gained.end());
  ASSERT_GE(gained.end() - first, 50);
  EXPECT_EQ(std::vector<int>(first, first + 50), std::vector<int>(50, 1)) << "one coin on each of 50 frames";
  EXPECT_EQ(std::count(gained.begin(), gained.end(), 0), static_cast<long>(gained.size()) - 50);
  EXPECT_EQ(out[80]["text"], "50") << "the store's balance";
  EXPECT_TRUE(out[81]["active"]) << "the car is still for sale: a purchase is the player's";
}

// The first frame the store is drawn in (the one a screenshot right after opening it shows).
TEST_F(EconomyScripts, TheStoreOpensWithEveryCardNamedAndPriced) {
  const std::vector<std::pair<std::string, std::string>> cards = {
      {"HATCHBACK", ""}, {"SPORTS", "100"}, {"CAB", "250"}, {"JEEP", "600"}, {"RACER", "1200"}, {"VAN", "2500"}};
  std::string script = "wait 7.5\ntap storeBtn\nframes 1\n";
  for (size_t i = 0; i < cards.size(); ++i)
    script += "probe " + std::to_string(i) + "/CarName\nprobe " + std::to_string(i) + "/buyButton\n";
  auto out = play(script, {"--ads", "none"});
  ASSERT_EQ(out.size(), 2 * cards.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE("card " + std::to_string(i));
    EXPECT_EQ(out[2 * i]["text"], cards[i].first);
    if (i == 0) continue;  // in use: no price shown
    EXPECT_TRUE(out[2 * i + 1]["active"]);
    EXPECT_EQ(out[2 * i + 1]["text"], cards[i].second);
  }
}

TEST_F(EconomyScripts, ACarTheBalanceCannotReachBringsUpTheDialogOverTheStore) {
  auto out = play(R"(wait 7.5
tap storeBtn
frames 1
tap 5/buyButton
frames 1
probe notEnoughCoinScreen
probe notEnoughCoinScreen/Title
probe notEnoughCoinScreen/Message
probe closeDialogBtn
probe watchVideoBtn
dump
tap closeDialogBtn
frames 1
probe notEnoughCoinScreen
probe storeScreen
probe 5/buyButton
)",
                  {"--seed", "2", "--ads", "none"});
  ASSERT_EQ(out.size(), 9u);
  EXPECT_TRUE(out[0]["active"]);
  EXPECT_EQ(out[1]["text"], "NOT ENOUGH COINS!");
  EXPECT_EQ(out[2]["text"], "YOU DO NOT HAVE SUFFICIENT COINS TO BUY THIS CAR");
  EXPECT_EQ(out[3]["text"], "OK");
  EXPECT_FALSE(out[4]["interactable"]) << "no video to offer without an ad network";
  EXPECT_EQ(out[4]["text"], "VIDEO LOADING…") << "the button says why it cannot be pressed";
  EXPECT_EQ(out[5]["coins"], 0);
  EXPECT_FALSE(out[6]["exists"]);
  EXPECT_TRUE(out[7]["active"]) << "the store stays open";
  EXPECT_TRUE(out[8]["active"]) << "the car is still for sale";
}

// How a button's face reads on a shot: how coloured it is on average, and how
// far its pixels' brightness spreads (its caption and gloss against the face).
struct Look {
  double saturation = 0, brightnessSpread = 0;
};
Look lookIn(const std::string& file, int x, int y, int w, int h) {
  test::ShotImage img(file);
  EXPECT_TRUE(img.ok()) << file;
  double sat = 0, sum = 0, sumSq = 0;
  int n = 0;
  for (int j = y; img.ok() && j < y + h; ++j)
    for (int i = x; i < x + w; ++i, ++n) {
      const uint32_t c = img.at(i, j);
      const int r = int(c >> 24), g = int(c >> 16 & 0xff), b = int(c >> 8 & 0xff);
      sat += (std::max({r, g, b}) - std::min({r, g, b})) / 255.0;
      const double lum = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      sum += lum;
      sumSq += lum * lum;
    }
  if (n == 0) return {};
  const double mean = sum / n;
  return {sat / n, std::sqrt(std::max(0.0, sumSq / n - mean * mean))};
}

TEST_F(EconomyScripts, TheWatchButtonLooksDisabledUntilAVideoIsReady) {
  // The dialog opened before a video is loaded, then again once one is.
  auto out = play(
      "wait 8\ntap adCloseBtn\nwait 1\ntap storeBtn\nframes 1\ntap 3/buyButton\nframes 1\n"
      "probe watchVideoBtn\nshot " +
          shot("loading.png") +
          "\ntap closeDialogBtn\nwait 1.5\ntap 3/buyButton\nframes 1\nprobe watchVideoBtn\nshot " + shot("ready.png") +
          "\n",
      {"--seed", "1"});
  ASSERT_EQ(out.size(), 2u);
  ASSERT_FALSE(out[0]["interactable"]);
  EXPECT_EQ(out[0]["text"], "VIDEO LOADING\u2026");
  ASSERT_TRUE(out[1]["interactable"]);
  // The button's face, right of OK on the dialog.
  const Look loading = lookIn(shot("loading.png"), 350, 750, 270, 76);
  const Look ready = lookIn(shot("ready.png"), 350, 750, 270, 76);
  EXPECT_GT(ready.saturation, 0.2) << "the ready button is in full colour";
  EXPECT_LT(loading.saturation, ready.saturation * 0.7) << "washed out while it cannot be pressed";
  EXPECT_LT(loading.brightnessSpread, ready.brightnessSpread * 0.5) << "its caption and gloss faded too";
}

}  // namespace
