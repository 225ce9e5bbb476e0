// The clean-up triggers under the view and the self-destroying timers.
#include <gtest/gtest.h>

#include "endless_run.h"
#include "engine/physics/collider.h"
#include "game/endless/cleanup.h"
#include "game/run/coin_handler.h"

namespace endless_test {
namespace {

// Puts Handler on a bare object with a 4 by 1 box at the given point, so the handler is tested
// without the scene's own triggers around it.
template <class Handler>
eng::GameObject& trigger(eng::World& w, eng::Vec3 at) {
  auto& t = w.create("Trigger");
  t.setPosition(at);
  t.add<eng::BoxCollider>(eng::Vec2{4, 1});
  t.add<Handler>();
  return t;
}

TEST(CleanupTriggers, EachTriggerRemovesOnlyTheTagsItIsFor) {
  EndlessRun run;
  auto& w = run.world();
  // The two points are 100 units apart and the boxes 4 wide, so an object made at one point meets
  // only that handler.
  const eng::Vec3 borderTrigger{200, 0, 0}, coinTrigger{300, 0, 0};  // far from the car and the road
  trigger<game::DownBorderHandler>(w, borderTrigger);
  trigger<game::DownBorderHandler2>(w, coinTrigger);
  struct Case {
    const char* what;
    // Called twice a row, once for each trigger, so it has to build a new object each time.
    std::function<eng::GameObject*(eng::Vec3)> make;
    bool goesAtBorderTrigger, goesAtCoinTrigger;
  };
  auto& res = eng::Resources::get();
  auto fromTemplate = [&](const char* path) {
    // The path is captured by value because it is a parameter of the outer lambda and is gone by
    // the time the row runs.
    return [&w, &res, path](eng::Vec3 at) { return w.instantiate(res.templ(path), at, {}); };
  };
  auto taggedBox = [&w](const char* tag) {
    return [&w, tag](eng::Vec3 at) {
      auto& o = w.create(tag);
      o.tag = tag;
      o.setPosition(at);
      o.add<eng::BoxCollider>(eng::Vec2{0.5f, 0.5f});
      return &o;
    };
  };
  const Case cases[] = {
      {"border point", fromTemplate("Prefab/BorderPoint"), true, false},
      {"coin", fromTemplate("Prefab/Coin"), false, true},
      {"collected coin",
       [&](eng::Vec3 at) {
         // The flag is set before the first step, so the handler meets a coin already marked as
         // moving and must treat it like a plain one.
         auto* c = w.instantiate(res.templ("Prefab/Coin"), at, {});
         c->get<game::CoinHandler>()->coinMoving = true;
         return c;
       },
       false, true},
      {"stone", fromTemplate("Prefab/Stone"), false, true},
      {"road block", fromTemplate("Prefab/RoadBlock1"), false, false},
      {"Player", taggedBox("Player"), false, false},
      {"Untagged", taggedBox("Untagged"), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The references turn false once their objects are destroyed, which is how a removal is read
    // here without touching a dead pointer.
    eng::Ref<eng::GameObject> atBorder(c.make(borderTrigger)), atCoin(c.make(coinTrigger));
    run.step();
    EXPECT_EQ(!atBorder, c.goesAtBorderTrigger) << "under DownBorderHandler";
    EXPECT_EQ(!atCoin, c.goesAtCoinTrigger) << "under DownBorderHandler2";
    // Survivors are removed by hand, since the next row places its objects at the same two points.
    if (atBorder) w.destroy(atBorder.get());
    if (atCoin) w.destroy(atCoin.get());
    run.step();
  }
}

TEST(SelfDestroyingTimers, ObjectsLiveTheirDelayFromTheirFirstRun) {
  struct Case {
    const char* what;
    std::function<void(eng::GameObject&)> add;
    // The delay runs from frame 1, so at 60 frames a second 0.5 s is over in frame 31 and frame 30
    // is the last one alive. With 0 the loop below is skipped and the object must go in its first
    // frame.
    int lastFrameAlive;  // counted from the frame the object first runs in, as frame 1
  };
  const Case cases[] = {
      {"DestroyMe 0 s", [](eng::GameObject& o) { o.add<game::DestroyMe>().destroyTime = 0; }, 0},
      {"DestroyMe 0.5 s", [](eng::GameObject& o) { o.add<game::DestroyMe>().destroyTime = 0.5f; }, 30},
      {"DisableThis", [](eng::GameObject& o) { o.add<game::DisableThis>(); }, 240},
  };
  EndlessRun run;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& o = run.world().create("Timed");
    c.add(o);
    eng::Ref<eng::GameObject> ref(&o);
    for (int frame = 1; frame <= c.lastFrameAlive; ++frame) {
      run.step();
      ASSERT_TRUE(ref) << "gone in frame " << frame;
    }
    run.step();
    EXPECT_FALSE(ref) << "alive after frame " << c.lastFrameAlive + 1;
  }
}

TEST(SelfDestroyingTimers, AnObjectCreatedHiddenWaitsForItsFirstRun) {
  EndlessRun run;
  auto& o = run.world().create("Timed");
  // Hidden before the timer is added, so the timer cannot start on an active object. With a delay
  // of 0, a single counted frame among the five below would destroy it.
  o.setActive(false);
  o.add<game::DestroyMe>().destroyTime = 0;
  eng::Ref<eng::GameObject> ref(&o);
  run.step(5);
  EXPECT_TRUE(ref);
  o.setActive(true);
  run.step();
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace endless_test
