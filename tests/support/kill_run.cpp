/*
 * Plays the game as a child process, kills it at a chosen moment, then compares what survived on
 * disk with what it had printed. The printed numbers come from dump lines read one by one, so the
 * game may already be some frames past the last one when the signal lands. After the kill come
 * SQLite's own check of the file, a second short run on the same folder and a direct look at the
 * store. Each step needs the process before it to have ended, since they all share that folder.
 */
#include "kill_run.h"

#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <thread>

#include "content/economy_values.h"
#include "engine/platform/settings_store.h"
#include "live_child.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr uint64_t kMostFrames = 40000;  // the moment must come within this much play
constexpr int kStartCoins = 5000;        // enough to buy any car
constexpr int kBoughtCar = 2;

// Gets the game to where the moment can happen.
std::string prelude(KillMoment m) {
  const std::string pastLaunchAd = "wait 8\ntap adCloseBtn\nwait 1\n";
  switch (m) {
    case KillMoment::CoinVideoCountUp:
      // The first open of the dialog asks for a video; the second can show it.
      return pastLaunchAd + "tap earnCoinsBtn\ntap closeDialogBtn\nwait 1\ntap earnCoinsBtn\ntap watchVideoBtn\n";
    case KillMoment::Purchase:
      // The closing dump gives the one output line that killOnce waits for before it sends the buy
      // tap.
      return pastLaunchAd + "tap storeBtn\nwait 1\ndump\n";
    default:
      return "wait 8\nautopilot on\n";
  }
}

// Gives "ok" for a sound file, otherwise the first row of SQLite's findings or the reason there
// was none. It opens read-write because a killed writer can leave a journal behind, which SQLite
// may need to write the file to recover.
std::string integrity(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before the close. A failed open can still
    // leave a handle that needs closing.
    std::string why = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return why;
  }
  std::string result = "no answer";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  // The statement goes first: sqlite3_close refuses a connection with statements still open. The
  // column text has been copied into result by now.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return result;
}

}  // namespace

const char* momentName(KillMoment m) {
  switch (m) {
    case KillMoment::CoinPickup:
      return "coin pickup";
    case KillMoment::BestScore:
      return "best score";
    case KillMoment::CoinVideoCountUp:
      return "video count-up";
    case KillMoment::Purchase:
      return "purchase";
    case KillMoment::AnyFrame:
      return "any frame";
  }
  return "?";
}

KillReport killOnce(const std::string& exe, const fs::path& work, KillMoment moment, uint64_t seed) {
  KillReport r;
  // The same seed and moment give the same choices: seed 1 with Purchase, value 3, starts from
  // 7922. How far the game gets before the signal still varies.
  std::mt19937_64 rng(seed * 7919 + uint64_t(moment));
  const fs::path data = work / ("data-" + std::to_string(seed) + "-" + std::to_string(int(moment)));
  fs::remove_all(data);
  {
    // The inner block drops this store before the game opens the same folder.
    auto s = eng::SqliteSettingsStore::open(data);
    if (!s) return {0, 0, 0, 0, 0, "cannot make the data folder"};
    s->setInt("Coin", kStartCoins);
  }
  const std::vector<std::string> args = {exe,          "--headless",
                                         "--seed",     std::to_string(seed),
                                         "--ads",      "fill=1,latency=0.1,reward=0.5",
                                         "--data-dir", data.string(),
                                         "--script",   "-"};
  // From 1 to 49, so the trigger is always short of the full 50 coins. All three numbers are drawn
  // whatever the moment, which keeps the sequence the same for each.
  const int killAtCount = 1 + int(rng() % 49);   // coins into the count-up
  const int bestOver = 30 + int(rng() % 400);    // a best score above this
  const uint64_t anyFrame = 600 + rng() % 5000;  // a frame of play
  // -1 means no dump has been read yet.
  int baseCoins = -1, lastCoins = -1;
  {
    LiveChild game(args, work / "killed.stderr");
    if (!game.send(prelude(moment))) return {0, 0, 0, 0, 0, "the game did not take its script"};
    bool killed = false;
    if (moment == KillMoment::Purchase) {
      // The store is open: press buy and kill the game a moment later, before,
      // during or after it stores the purchase.
      if (!game.readLine()) return {0, 0, 0, 0, 0, "the store did not open"};
      game.send("tap " + std::to_string(kBoughtCar) + "/buyButton\nframes 1\n");
      // Up to 2999 microseconds. No dump is parsed on this path, so the printed fields stay 0 and
      // the later check works from kStartCoins.
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
      game.signal(SIGKILL);
      killed = true;
    }
    while (!killed) {
      // Sixteen frames are requested at once so that the game need not wait for the test between
      // frames. The next batch goes out only after all sixteen lines are read, which bounds how
      // far it can run ahead.
      std::string ahead;
      for (int i = 0; i < 16; ++i) ahead += "frames 1\ndump\n";
      if (!game.send(ahead))
        return {r.killedAfterFrame, r.printedCoins, r.printedBest, 0, 0, "the game stopped reading"};
      for (int i = 0; i < 16 && !killed; ++i) {
        auto line = game.readLine();
        if (!line) return {r.killedAfterFrame, r.printedCoins, r.printedBest, 0, 0, "the game stopped printing"};
        json d = json::parse(*line);
        r.killedAfterFrame = d["frame"];
        r.printedCoins = d["coins"];
        r.printedBest = d["highScore"];
        if (baseCoins < 0) baseCoins = r.printedCoins;
        bool now = false;
        switch (moment) {
          case KillMoment::CoinPickup:
            // Needs an earlier dump to compare with: balances 5000, 5000, 5001 trigger at the
            // third.
            now = lastCoins >= 0 && r.printedCoins > lastCoins;
            break;
          case KillMoment::BestScore:
            now = r.printedBest > bestOver;
            break;
          case KillMoment::CoinVideoCountUp:
            // With a base of 5000 and killAtCount 20, the first dump showing 5020 or more
            // triggers.
            now = r.printedCoins - baseCoins >= killAtCount;
            break;
          case KillMoment::Purchase:
            break;
          case KillMoment::AnyFrame:
            now = r.killedAfterFrame >= anyFrame;
            break;
        }
        lastCoins = r.printedCoins;
        if (now) {
          game.signal(SIGKILL);
          killed = true;
        }
        if (r.killedAfterFrame > kMostFrames)
          return {r.killedAfterFrame, r.printedCoins, r.printedBest, 0, 0, "the moment never came"};
      }
    }
    // SIGKILL is 9, so 137 is expected. Any other value means the game ended in some other way and
    // the run proves nothing about a kill.
    if (game.wait() != 128 + SIGKILL) return {r.killedAfterFrame, r.printedCoins, r.printedBest, 0, 0, "not killed"};
  }

  // Done before the restart, so that the game has had no chance to change the file first.
  if (std::string check = integrity(data / "settings.db"); check != "ok") {
    r.problem = "integrity check: " + check;
    return r;
  }
  LiveChild again({exe, "--headless", "--ads", "none", "--data-dir", data.string(), "--script", "-"},
                  work / "restarted.stderr");
  again.send("frames 1\ndump\n");
  // With its input ended after two commands, the game has nothing more to run, and the wait below
  // can finish.
  again.closeInput();
  auto line = again.readLine();
  if (again.wait() != 0 || !line) {
    r.problem = "the game did not start again";
    return r;
  }
  json d = json::parse(*line);
  r.coinsAfter = d["coins"];
  r.bestAfter = d["highScore"];
  auto store = eng::SqliteSettingsStore::open(data);
  const bool owned = store &&
                     store->getString("MasterBuyItem", "0").find(std::to_string(kBoughtCar)) != std::string::npos;
  const int price = content::values::kCarPrices[kBoughtCar];
  auto lost = [&](const std::string& what) { r.problem = what; };
  if (r.bestAfter < r.printedBest)
    lost("best score " + std::to_string(r.printedBest) + " fell to " + std::to_string(r.bestAfter));
  switch (moment) {
    case KillMoment::CoinVideoCountUp:
      // The reward must be whole even though the kill came partway: a base of 5000 killed at 5020
      // must come back as 5050.
      if (r.coinsAfter != baseCoins + 50)
        lost("the video paid " + std::to_string(r.coinsAfter - baseCoins) + " of its 50 coins");
      break;
    case KillMoment::Purchase:
      // Car and payment must be stored together or not at all: either 5000 coins and no car, or
      // 5000 less the price and the car.
      if (r.coinsAfter + (owned ? price : 0) != kStartCoins)
        lost(std::string(owned ? "the car is owned" : "the car is not owned") + " and the balance is " +
             std::to_string(r.coinsAfter));
      break;
    default:
      // Only a lower bound, because the game may have counted more coins after the last line read
      // here.
      if (r.coinsAfter < r.printedCoins)
        lost("coins " + std::to_string(r.printedCoins) + " fell to " + std::to_string(r.coinsAfter));
  }
  // The early returns above skip this and leave the data folder in place.
  fs::remove_all(data);
  return r;
}

}  // namespace test
