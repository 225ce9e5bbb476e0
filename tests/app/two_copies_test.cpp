// Two copies of the built game at once on one data folder, driven line by line
// as two players (or one player with two windows) would: purchases, the daily
// wheel, coin count-ups and level progress stay exact, whichever copy acts
// first, and the balance never goes below 0. A third connection to settings.db
// stands in for another program that holds the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/settings_store.h"
#include "support/live_child.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
constexpr char kToday[] = "05/06/2026";

// One running copy of the game: a script is sent and the lines it prints are read back.
class Copy {
 public:
  Copy(const std::filesystem::path& data, const std::filesystem::path& errFile, int seed,
       const std::string& ads = "fill=1,latency=0.5,reward=5")
      : err_(errFile),
        child_({SKIVO_BIN, "--headless", "--seed", std::to_string(seed), "--today", kToday, "--ads", ads, "--data-dir",
                data.string(), "--script", "-"},
               errFile) {}

  // Sends script and returns one parsed line per dump or probe in it.
  std::vector<json> run(const std::string& script) {
    std::vector<json> out;
    if (!child_.send(script)) {
      ADD_FAILURE() << "the copy stopped reading its script";
      return out;
    }
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("dump", 0) != 0 && line.rfind("probe ", 0) != 0) continue;
      auto got = child_.readLine();
      if (!got) {
        ADD_FAILURE() << "no answer to \"" << line << "\"";
        return out;
      }
      out.push_back(json::parse(*got));
    }
    return out;
  }
  // Ends the script; the exit code (the log's last lines go with a failure).
  int end() {
    child_.closeInput();
    const int code = child_.wait();
    if (code != 0) {
      std::ifstream in(err_);
      std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ADD_FAILURE() << "exit " << code << ": " << all.substr(all.size() > 2000 ? all.size() - 2000 : 0);
    }
    return code;
  }

 private:
  std::filesystem::path err_;
  test::LiveChild child_;
};

class TwoCopies : public testing::Test {
 protected:
  std::unique_ptr<Copy> launch(int seed, const std::string& ads = "fill=1,latency=0.5,reward=5") {
    return std::make_unique<Copy>(data(), dir_ / ("stderr" + std::to_string(++launched_)), seed, ads);
  }
  std::filesystem::path data() const { return dir_ / "data"; }
  std::unique_ptr<eng::SqliteSettingsStore> store() { return eng::SqliteSettingsStore::open(data()); }
  void prepare(int coins) {
    auto s = store();
    ASSERT_NE(s, nullptr);
    s->setInt("Coin", coins);
  }
  // The wheel's coins owed and not yet counted.
  int owed() { return store()->getInt("skivo.coinsToCount", 0); }

  test::TempDir dir_{"skivo-copies-"};
  int launched_ = 0;
};

// To the home screen: with ads on, past the launch ad over the splash; and a
// first coin offer, which has the network fetch a video for the next one.
constexpr char kHome[] = "wait 2\ntap adCloseBtn\nwait 6\ntap earnCoinsBtn\ntap closeDialogBtn\nwait 1\n";
constexpr char kHomeNoAds[] = "wait 8\n";
constexpr char kOpenStore[] = "wait 8\ntap storeBtn\nframes 1\nprobe 1/buyButton\n";

TEST_F(TwoCopies, CarsBoughtInTwoStoresOpenAtOnceAreBothKeptAndNoneIsPaidTwice) {
  prepare(1000);
  auto a = launch(1, "none"), b = launch(2, "none");
  ASSERT_EQ(a->run(kOpenStore).at(0)["active"], true);
  ASSERT_EQ(b->run(kOpenStore).at(0)["active"], true);
  // Each buys another car.
  ASSERT_EQ(a->run("tap 1/buyButton\nframes 1\nprobe 1/selectBtn\n").at(0)["active"], true);
  auto seen = b->run("tap 2/buyButton\nframes 1\nprobe 2/selectBtn\nprobe 1/selectBtn\nprobe balanceText\n");
  EXPECT_EQ(seen.at(0)["active"], true);
  EXPECT_EQ(seen.at(1)["active"], true) << "the other copy's car shows as owned here too";
  EXPECT_EQ(seen.at(2)["text"], "650");
  // Both buy the same car: one pays, the other finds it owned.
  ASSERT_EQ(a->run("tap 3/buyButton\nframes 1\nprobe 3/selectBtn\n").at(0)["active"], true);
  seen = b->run("tap 3/buyButton\nframes 1\nprobe 3/selectBtn\nprobe notEnoughCoinScreen\ndump\n");
  EXPECT_EQ(seen.at(0)["active"], true);
  EXPECT_EQ(seen.at(1)["exists"], false);
  EXPECT_EQ(seen.at(2)["coins"], 50);
  EXPECT_EQ(a->end(), 0);
  EXPECT_EQ(b->end(), 0);
  auto s = store();
  EXPECT_EQ(s->getInt("Coin"), 1000 - 100 - 250 - 600);
  std::string owned = s->getString("MasterBuyItem");
  for (char car : {'0', '1', '2', '3'}) EXPECT_NE(owned.find(car), std::string::npos) << owned;
  EXPECT_EQ(std::count(owned.begin(), owned.end(), '3'), 1) << owned;
}

TEST_F(TwoCopies, PurchasesWhileTheFileIsHeldChargeNothingAndGiveNothing) {
  prepare(100);
  auto a = launch(1, "none"), b = launch(2, "none");
  a->run(kOpenStore);
  b->run(kOpenStore);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data() / "settings.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string buy = "tap 1/buyButton\nframes 1\nprobe 1/buyButton\nprobe 1/selectBtn\nprobe balanceText\n";
  for (auto* copy : {a.get(), b.get()}) {
    auto seen = copy->run(buy);
    EXPECT_EQ(seen.at(0)["active"], true) << "the screen stays as it was";
    EXPECT_EQ(seen.at(1)["active"], false);
    EXPECT_EQ(seen.at(2)["text"], "100") << "nothing charged";
  }
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  a->run("wait 1\n");
  b->run("wait 1\n");
  for (auto* copy : {a.get(), b.get()}) {
    auto seen = copy->run("tap 1/buyButton\nframes 1\nprobe 1/selectBtn\ndump\n");
    EXPECT_EQ(seen.at(0)["active"], true);
    EXPECT_EQ(seen.at(1)["coins"], 0) << "one car bought, once";
  }
  EXPECT_EQ(a->end(), 0);
  EXPECT_EQ(b->end(), 0);
  EXPECT_EQ(store()->getInt("Coin", -1), 0);
  EXPECT_EQ(store()->getString("MasterBuyItem"), "01");
}

// A coin video's 50 coins count up one a frame; the runner runs no frame while
// it waits for its next line, so the count-up stops half-way until told on.
const std::string kVideoHalfCounted = std::string(kHome) +
                                      "tap earnCoinsBtn\ntap watchVideoBtn\nwait 4.5\nframes 45\ndump\n";

TEST_F(TwoCopies, ASecondLaunchDuringACountUpPaysTheRestOnceAndTheFirstStops) {
  prepare(230);
  auto a = launch(1);
  auto halfway = a->run(kVideoHalfCounted);
  const int counted = halfway.at(0)["coins"].get<int>() - 230;
  ASSERT_GT(counted, 0);
  ASSERT_LT(counted, 50);
  ASSERT_EQ(owed(), 50 - counted);
  auto b = launch(2);
  EXPECT_EQ(b->run("frames 2\ndump\n").at(0)["coins"], 280) << "the launch paid what was owed";
  EXPECT_EQ(a->run("wait 3\ndump\n").at(0)["coins"], 280) << "and the first copy counted no more";
  // The 250-coin car leaves 30 real coins, not fewer.
  auto seen = b->run(std::string(kHome) + "tap storeBtn\nframes 1\ntap 2/buyButton\nframes 1\ndump\n");
  EXPECT_EQ(seen.at(0)["coins"], 30);
  EXPECT_EQ(a->end(), 0);
  EXPECT_EQ(b->end(), 0);
  EXPECT_EQ(store()->getInt("Coin"), 30);
  EXPECT_EQ(owed(), 0);
}

TEST_F(TwoCopies, OnlyOneOfTwoCopiesSpinsTheWheelOnADayAndTheOtherShowsItUsed) {
  prepare(0);
  auto a = launch(4, "none"), b = launch(4, "none");
  const std::string open = std::string(kHomeNoAds) + "tap dailySpinBtn\nframes 1\nprobe TurnButton1\n";
  ASSERT_EQ(a->run(open).at(0)["active"], true);
  ASSERT_EQ(b->run(open).at(0)["active"], true);
  const int prize = a->run("tap TurnButton1\nwait 8\ndump\n").at(0)["coins"];
  EXPECT_GT(prize, 0);
  auto seen = b->run(
      "tap TurnButton1\nframes 1\nprobe TurnButton1\nprobe backButton\nprobe homeCoinText\nwait 8\ndump\n");
  EXPECT_EQ(seen.at(0)["active"], false) << "the wheel shows as used";
  EXPECT_EQ(seen.at(1)["active"], true) << "and can be closed";
  EXPECT_EQ(seen.at(2)["text"], std::to_string(prize)) << "the balance as the store holds it";
  EXPECT_EQ(seen.at(3)["coins"], prize) << "the day paid once";
  seen = b->run("tap backButton\nframes 1\nprobe dailySpinBtn\n");
  EXPECT_EQ(seen.at(0)["active"], false);
  EXPECT_EQ(a->end(), 0);
  EXPECT_EQ(b->end(), 0);
  EXPECT_EQ(store()->getInt("Coin"), prize);
}

// What a copy owed: absent or damaged amounts pay nothing, and no stored amount
// takes the balance below what it was.
TEST_F(TwoCopies, AStoredNegativeOwedAmountPaysNothingAtLaunch) {
  for (int stored : {-20, INT_MIN}) {
    SCOPED_TRACE(stored);
    {
      auto s = store();
      s->setInt("Coin", 500);
      s->setInt("skivo.coinsToCount", stored);
    }
    auto a = launch(1, "none");
    EXPECT_EQ(a->run("frames 2\ndump\n").at(0)["coins"], 500);
    EXPECT_EQ(a->end(), 0);
    EXPECT_EQ(store()->getInt("Coin"), 500);
    EXPECT_EQ(owed(), 0);
  }
}

// Both copies at once, unsynchronised: each watches coin videos, spins the
// wheel of the same day and buys what it can, one of them launched while the
// other counts. Every coin is accounted for and none is spent twice.
TEST_F(TwoCopies, BuyingSpinningAndCountingAtOnceAddsUpExactly) {
  constexpr int kStart = 400, kVideos = 3;
  prepare(kStart);
  // The same seed: whichever copy gets the day's spin, it stops on the same prize.
  auto a = launch(6);
  ASSERT_EQ(a->run(kVideoHalfCounted).size(), 1u);
  auto b = launch(6);
  // A player's session; the balance seen at every step.
  auto session = [](Copy& copy, const std::string& start) {
    std::vector<json> seen = copy.run(start);
    auto more = [&](const std::string& script) {
      auto out = copy.run(script);
      seen.insert(seen.end(), out.begin(), out.end());
      return out;
    };
    for (int i = 0; i < kVideos; ++i) more("tap earnCoinsBtn\ntap watchVideoBtn\nwait 7\ndump\n");
    // The other copy may have spun the day already: the wheel then opens used.
    auto offer = copy.run("probe dailySpinBtn\n");
    if (!offer.empty() && offer[0]["active"] == true) {
      auto wheel = copy.run("tap dailySpinBtn\nframes 1\nprobe TurnButton1\n");
      if (!wheel.empty() && wheel[0]["active"] == true) more("tap TurnButton1\nwait 8\ndump\n");
      more("tap backButton\nframes 1\n");
    }
    more("tap storeBtn\nframes 1\n");
    for (int car = 1; car <= 5; ++car) {
      // A car this copy has seen bought (by either copy) has no price to press any more.
      auto card = copy.run("probe " + std::to_string(car) + "/buyButton\n");
      if (card.empty() || card[0]["active"] != true) continue;
      auto out = more("tap " + std::to_string(car) + "/buyButton\nframes 1\nprobe notEnoughCoinScreen\ndump\n");
      if (out.size() == 2 && out[0]["exists"] == true) more("tap closeDialogBtn\nframes 1\n");
    }
    more("tap closeStoreBtn\nframes 1\ndump\n");
    return seen;
  };
  std::vector<json> seenB;
  std::thread other([&] { seenB = session(*b, std::string(kHome) + "dump\n"); });
  std::vector<json> seenA = session(*a, "wait 2\ndump\n");  // its first video closes
  other.join();
  EXPECT_EQ(a->end(), 0);
  EXPECT_EQ(b->end(), 0);
  for (const auto* seen : {&seenA, &seenB}) {
    for (const json& line : *seen) {
      if (line.contains("coins")) {
        EXPECT_GE(line["coins"].get<int>(), 0) << line.dump();
      }
    }
  }
  // A coin count-up cut short by the end of a session is paid at the next launch.
  auto last = launch(6);
  EXPECT_EQ(last->run("frames 2\ndump\n").size(), 1u);
  EXPECT_EQ(last->end(), 0);
  EXPECT_EQ(owed(), 0);

  auto s = store();
  const bool spun = s->getString("OpenDate") == kToday;
  int prize = 0;
  if (spun) {  // the prize of the day's stop: the same for both copies, paid once
    auto alone = std::make_unique<Copy>(dir_ / "alone", dir_ / "stderr-alone", 6, "none");
    prize = alone->run(std::string(kHomeNoAds) + "tap dailySpinBtn\nframes 1\ntap TurnButton1\nwait 8\ndump\n")
                .at(0)["coins"];
    EXPECT_EQ(alone->end(), 0);
    EXPECT_GT(prize, 0);
  }
  const int prices[] = {0, 100, 250, 600, 1200, 2500};
  int spent = 0;
  const std::string owned = s->getString("MasterBuyItem");
  for (int car = 1; car <= 5; ++car) {
    const auto n = std::count(owned.begin(), owned.end(), char('0' + car));
    EXPECT_LE(n, 1) << owned;
    spent += n ? prices[car] : 0;
  }
  const int videos = 1 + 2 * kVideos;
  EXPECT_EQ(s->getInt("Coin") + spent, kStart + 50 * videos + prize) << "owned " << owned;
  EXPECT_GE(s->getInt("Coin"), 0);
  EXPECT_GT(spent, 0);
}

}  // namespace
