// The border builders drop a "Border" collider object every 0.08 s where they
// stand, from the moment the road starts, as long as the run is live.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "trail_run.h"

namespace trail_test {
namespace {

// Border points dropped since the last look.
class Drops {
 public:
  explicit Drops(game::GameManager& gm) : parent_(*gm.pointsParent.get()) { look(); }
  std::vector<eng::GameObject*> look() {
    std::vector<eng::GameObject*> fresh;
    std::set<const eng::GameObject*> now;
    for (auto* p : parent_.children()) {
      now.insert(p);
      if (!seen_.count(p)) fresh.push_back(p);
    }
    seen_ = std::move(now);
    return fresh;
  }

 private:
  eng::GameObject& parent_;
  std::set<const eng::GameObject*> seen_;
};

// Which border builder stands where the point was dropped; null for neither.
game::TrailRendererScript* dropperOf(TrailRun& run, const eng::GameObject& point) {
  for (bool right : {true, false}) {
    auto& b = run.border(right);
    if (eng::distance(point.position(), b.object().position()) < 1e-4f &&
        eng::angleBetween(point.rotation(), b.object().rotation()) < 1e-2f)
      return &b;
  }
  return nullptr;
}

TEST(BorderDrops, TheFirstComeWithTheStartThenOneEvery0_08sFromEachBorder) {
  TrailRun run;
  run.prepare();
  // A road head turned to 30° that stays on that heading, so that the drops' rotation shows.
  run.road().object().setRotation(eng::Quat::aboutZ(30));
  run.road().angels = {30};
  const eng::Vec3 rightAt = run.border(true).object().position(), leftAt = run.border(false).object().position();
  Drops drops(run.gm());
  run.h.tap("playBtn");
  run.carIgnoresContacts();
  const double startedAt = run.world().clock.time;

  // In the start frame, one from each border, where the borders stood as the road started.
  auto first = drops.look();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->tag, "Border");
  for (auto* p : first) {
    EXPECT_TRUE(eng::distance(p->position(), rightAt) < 1e-4f || eng::distance(p->position(), leftAt) < 1e-4f);
    EXPECT_NEAR(p->eulerAngles().z, 30, 1e-2f);
  }

  // Then every 0.08 s: each drop in the first frame at or past its due time, from both borders.
  int due = 1;
  while (run.world().clock.time - startedAt < 2.0) {
    run.step();
    const double t = run.world().clock.time - startedAt;
    const bool expected = t >= 0.08 * due - 1e-6;
    auto fresh = drops.look();
    ASSERT_EQ(fresh.size(), expected ? 2u : 0u) << t << " s after the start";
    if (!expected) continue;
    ++due;
    std::set<game::TrailRendererScript*> from;
    for (auto* p : fresh) from.insert(dropperOf(run, *p));
    EXPECT_EQ(from, (std::set<game::TrailRendererScript*>{&run.border(true), &run.border(false)})) << t;
  }
  EXPECT_EQ(due, 26);  // 0.08 s to 2.0 s
}

TEST(BorderDrops, WhileTheLeaderWaitsTheBordersStandStillAndKeepDroppingOnTheSameSpot) {
  TrailRun run;
  run.start();
  run.carIgnoresContacts();
  run.stepFor(0.5);
  run.road().distenceForRemove = 0;  // the car is always too far behind now
  run.world().tweens.stopAll();      // and no turn still under way swings the borders round
  run.step();
  Drops drops(run.gm());
  const eng::Vec3 right = run.border(true).object().position(), left = run.border(false).object().position();
  const size_t rightPairs = run.border(true).left().size(), leftPairs = run.border(false).left().size();
  int dropped = 0;
  for (int frame = 0; frame < 60; ++frame) {
    run.step();
    for (auto* p : drops.look()) {
      ++dropped;
      EXPECT_TRUE(p->position() == right || p->position() == left);
    }
  }
  EXPECT_GE(dropped, 2 * 12);  // twelve or thirteen drops a second from each
  EXPECT_LE(dropped, 2 * 13);
  EXPECT_EQ(run.border(true).object().position(), right);
  EXPECT_EQ(run.border(true).left().size(), rightPairs);
  EXPECT_EQ(run.border(false).left().size(), leftPairs);
}

TEST(BorderDrops, NoneWhileTheRunIsHalted) {
  struct Case {
    const char* name;
    std::function<void(TrailRun&)> halt;
    bool drops;
  };
  const Case cases[] = {
      {"running", [](TrailRun&) {}, true},
      {"crashed",
       [](TrailRun& r) {
         r.crashNextFrame();
         r.step();
         r.carIgnoresContacts();
       },
       false},
      {"counting down after a pause",
       [](TrailRun& r) {
         r.ui().PauseGame();
         r.ui().PauseGame();
       },
       false},
      {"road paused", [](TrailRun& r) { r.road().pausing = true; }, false},
      {"UIManager paused", [](TrailRun& r) { r.ui().isPause = true; }, false},
      {"car stopped", [](TrailRun& r) { r.car().isGameOver = true; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrailRun run;
    run.start();
    run.carIgnoresContacts();
    run.stepFor(0.5);
    c.halt(run);
    Drops drops(run.gm());
    size_t dropped = 0;
    for (int frame = 0; frame < 60; ++frame) {
      run.step();
      dropped += drops.look().size();
    }
    EXPECT_EQ(dropped > 0, c.drops) << dropped;
    EXPECT_TRUE(run.border(true).isInvoking("InstiateBorderCollider"));
    EXPECT_TRUE(run.border(false).isInvoking("InstiateBorderCollider"));
  }
}

}  // namespace
}  // namespace trail_test
