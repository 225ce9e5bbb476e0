// The obstacle generator's placement table. Its draws come from the engine's
// random source; a copy of that source taken just before a call tells which
// draws the call gets (d, then e, then i, then c when the row needs it), so
// every row can be checked against what the call really placed.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "content/obstacle_placement.h"
#include "endless_run.h"
#include "game/core/tags.h"

namespace endless_test {
namespace {

// The templates the generator places, replaced by plain markers named after
// their field so that each placement tells which one it is.
void useMarkers(game::GameManager& gm) {
  auto marker = [](const char* name, const char* tag) {
    return eng::Template("", [name, tag](eng::World& w) {
      auto& o = w.create(name);
      o.tag = tag;
      return &o;
    });
  };
  gm.coin = marker("coin", game::tags::Coin);
  gm.stone = marker("stone", game::tags::Stone);
  gm.stoneL = marker("stoneL", game::tags::Stone);
  gm.stoneR = marker("stoneR", game::tags::Stone);
  gm.roadBlock1 = marker("roadBlock1", game::tags::Platform);
  gm.roadBlock2 = marker("roadBlock2", game::tags::Platform);
}

struct Placed {
  std::string obstacle;  // "" when none
  int obstaclePoint = -1;
  int coinPoint = -1;  // -1 when no coin
  bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << "{obstacle " << (p.obstacle.empty() ? "none" : p.obstacle) << " at P" << p.obstaclePoint << ", coin at P"
            << p.coinPoint << "}";
}

struct Draws {
  int d, e, i;
  std::optional<int> c;
};

const game::PlacementTable& table() { return content::obstaclePlacement(); }

// The marker name of a piece, as useMarkers names them.
std::string markerOf(game::Piece piece) {
  switch (piece) {
    case game::Piece::Stone:
      return "stone";
    case game::Piece::StoneL:
      return "stoneL";
    case game::Piece::StoneR:
      return "stoneR";
    case game::Piece::RoadBlock1:
      return "roadBlock1";
    case game::Piece::RoadBlock2:
      return "roadBlock2";
    case game::Piece::None:
      break;
  }
  return "";
}

const game::PlacementChoice& choiceFor(const Draws& x) { return table().row(x.d)[static_cast<size_t>(x.i - 1)]; }
bool dropsCoin(const Draws& x) { return x.e == table().dropWhen; }

// What the game's table says a call with these draws places.
Placed expectedFor(const Draws& x) {
  const game::PlacementChoice& pick = choiceFor(x);
  Placed p{markerOf(pick.obstacle), pick.obstacle == game::Piece::None ? -1 : pick.obstaclePoint, -1};
  switch (pick.coin) {
    case game::CoinRule::LoneAtPoint:
      p.coinPoint = pick.coinPoint;
      break;
    case game::CoinRule::AtPoint:
      if (!dropsCoin(x)) p.coinPoint = pick.coinPoint;
      break;
    case game::CoinRule::ByDraw:
      if (!dropsCoin(x)) p.coinPoint = *x.c == 1 ? 1 : 0;
      break;
  }
  return p;
}

// The draws the next call will get from a source in this state.
Draws nextDraws(eng::Random source, int spawnPoints) {
  Draws x{};
  x.d = source.range(0, spawnPoints);
  x.e = source.range(0, table().dropDraws);
  x.i = source.range(1, static_cast<int>(table().row(x.d).size()) + 1);
  if (choiceFor(x).coin == game::CoinRule::ByDraw && !dropsCoin(x)) x.c = source.range(0, 2);
  return x;
}

class PlacementTable : public testing::Test {
 protected:
  void SetUp() override {
    run.start();
    run.stopObstacleChain();
    run.carIgnoresContacts();
    run.keepRoadHeadInRange();
    run.stepFor(0.5);
    useMarkers(run.gm());
    // A turned road head, so that the rotation placements take is its own.
    run.tunel().setRotation(eng::Quat::aboutZ(25));
  }

  eng::GameObject& spawnGroup() { return *run.tunel().child(2); }

  // Calls the generator once and reads back what it placed, checking where and how.
  Placed callOnce() {
    std::set<const eng::GameObject*> before;
    for (auto* o : run.world().liveObjects()) before.insert(o);
    run.gm().GenerateDeficulty();
    Placed out;
    int count = 0;
    for (auto* o : run.world().liveObjects()) {
      if (before.count(o)) continue;
      ++count;
      int point = -1;
      for (size_t k = 0; k < spawnGroup().childCount(); ++k)
        if (o->position() == spawnGroup().child(k)->position()) point = static_cast<int>(k);
      EXPECT_LT(eng::angleBetween(o->rotation(), run.tunel().rotation()), 1e-3f) << o->name;
      if (o->name == "coin") {
        EXPECT_EQ(out.coinPoint, -1) << "two coins in one call";
        EXPECT_EQ(o->parent(), nullptr) << "coins have no parent";
        out.coinPoint = point;
      } else {
        EXPECT_TRUE(out.obstacle.empty()) << "two obstacles in one call";
        EXPECT_EQ(o->parent(), run.gm().Obstacles.get()) << o->name;
        out.obstacle = o->name;
        out.obstaclePoint = point;
      }
      run.world().destroy(o);
    }
    EXPECT_GE(count, 1);
    return out;
  }

  // Runs seeded calls, each checked against the table; returns how often each
  // (d, i, coin dropped, c) combination came up and how often a lone coin went to P2.
  std::map<std::tuple<int, int, bool, int>, int> sweep(int calls, int* loneCoinsAtP2) {
    std::map<std::tuple<int, int, bool, int>, int> seen;
    const int n = static_cast<int>(spawnGroup().childCount());
    for (int s = 1; s <= calls; ++s) {
      eng::Random::setRunSeed(static_cast<uint64_t>(s));
      const Draws draws = nextDraws(eng::Random::engine(), n);
      const Placed placed = callOnce();
      EXPECT_EQ(placed, expectedFor(draws)) << "seed " << s << ": d " << draws.d << ", e " << draws.e << ", i "
                                            << draws.i << ", c " << draws.c.value_or(-1);
      ++seen[{draws.d, draws.i, dropsCoin(draws), draws.c.value_or(-1)}];
      if (placed.obstacle.empty() && placed.coinPoint == 2) ++*loneCoinsAtP2;
    }
    return seen;
  }

  EndlessRun run;
};

// Every row of the table for d = 0 to 4, each with e = 2 and without.
TEST_F(PlacementTable, FiveSpawnPointsCoverRowsZeroToFourAndNeverTheFifth) {
  ASSERT_EQ(spawnGroup().childCount(), 5u);
  int loneCoinsAtP2 = 0;
  auto seen = sweep(1500, &loneCoinsAtP2);
  ASSERT_EQ(table().rows.size(), 5u);
  std::set<std::tuple<int, int, bool, int>> rows;
  for (int d = 0; d <= 4; ++d)
    for (int i = 1; i <= static_cast<int>(table().row(d).size()); ++i)
      for (bool e2 : {false, true}) {
        if (table().row(d)[static_cast<size_t>(i - 1)].coin == game::CoinRule::ByDraw && !e2) {
          rows.insert({d, i, e2, 0});
          rows.insert({d, i, e2, 1});
        } else {
          rows.insert({d, i, e2, -1});
        }
      }
  for (const auto& row : rows) EXPECT_GT(seen[row], 0) << "row d " << std::get<0>(row) << ", i " << std::get<1>(row);
  EXPECT_EQ(seen.size(), rows.size());
  EXPECT_EQ(loneCoinsAtP2, 0) << "only d = 5 places a lone coin at P2";
}

TEST_F(PlacementTable, ASixthSpawnPointAddsTheRowsForFiveAndMore) {
  run.world().create("P5", &spawnGroup()).setLocalPosition({0, 1.0f, 0});
  int loneCoinsAtP2 = 0;
  auto seen = sweep(1500, &loneCoinsAtP2);
  for (auto row : {std::tuple{5, 1, false, -1}, {5, 1, true, -1}, {5, 2, true, -1}, {5, 2, false, 0}, {5, 2, false, 1}})
    EXPECT_GT(seen[row], 0) << "row d 5, i " << std::get<1>(row);
  EXPECT_GT(loneCoinsAtP2, 0);
}

// A call places nothing while the run is halted or the road head is waiting for
// the car. A head within one step of its reach is in its stop-and-go, not waiting.
TEST(PlacementGate, NothingIsPlacedWhilePausedCrashedOrTheRoadHeadIsOutOfRange) {
  struct Case {
    const char* name;
    std::function<void(EndlessRun&)> setUp;
    bool places;
  };
  const Case cases[] = {
      {"running", [](EndlessRun&) {}, true},
      {"paused", [](EndlessRun& r) { r.ui().PauseGame(); }, false},
      {"crashed",
       [](EndlessRun& r) {
         r.crashNextFrame();
         r.step();
       },
       false},
      {"road head exactly at the trimming distance",
       [](EndlessRun& r) { r.road().distenceForRemove = r.road().myDistenceFromPlayer; }, true},
      {"road head just beyond it",
       [](EndlessRun& r) { r.road().distenceForRemove = std::nextafter(r.road().myDistenceFromPlayer, 0.0f); }, true},
      {"road head almost a step beyond it",
       [](EndlessRun& r) { r.road().distenceForRemove = r.road().myDistenceFromPlayer - r.road().advance() * 0.99f; },
       true},
      {"road head farther out",
       [](EndlessRun& r) { r.road().distenceForRemove = r.road().myDistenceFromPlayer - r.road().advance() * 1.01f; },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EndlessRun run;
    run.start();
    run.stopObstacleChain();
    run.carIgnoresContacts();
    run.stepFor(0.5);
    c.setUp(run);
    PlacementWatch placements(run.world());
    for (int call = 0; call < 20; ++call) run.gm().GenerateDeficulty();
    EXPECT_EQ(placements.look().any(), c.places);
  }
}

}  // namespace
}  // namespace endless_test
