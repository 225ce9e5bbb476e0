// Reports stay safe and exact when the callbacks destroy, hide or disable things.
#include "contacts_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

struct Cast {
  World& world;
  Collider &car, &wall, &coin;
};

struct Reaction {
  const char* name;
  std::function<void(Cast&)> act;  // run by the car's first listener at its first report
  Lines sameFrame, nextFrame;
};

void PrintTo(const Reaction& c, std::ostream* os) { *os << c.name; }

class DuringCallbacks : public Contacts, public ::testing::WithParamInterface<Reaction> {};

// The car (two listeners) begins to touch the wall and the coin in one frame; the
// wall and the coin do not touch each other.
TEST_P(DuringCallbacks, NoReportReachesOrComesFromWhatACallbackRemoved) {
  auto& car = circle("car", {0, 0}, 0.5f);
  listen(car.object());
  auto& wall = box("wall", {0.8f, 0});
  auto& coin = circle("coin", {-0.8f, 0}, 0.4f);
  Cast cast{world, car, wall, coin};
  bool fired = false;
  car.object().get<Listener>()->react = [&](Listener&, Collider&) {
    if (fired) return;
    fired = true;
    GetParam().act(cast);
  };
  EXPECT_EQ(step(), GetParam().sameFrame);
  EXPECT_EQ(step(), GetParam().nextFrame);
  EXPECT_EQ(step(), Lines{});
}

const Lines kAll{"car<wall", "car<wall", "wall<car", "car<coin", "car<coin", "coin<car"};

INSTANTIATE_TEST_SUITE_P(
    Reactions, DuringCallbacks,
    ::testing::Values(Reaction{"Nothing", [](Cast&) {}, kAll, {}},
                      Reaction{"DestroyOther",
                               [](Cast& c) { c.world.destroy(&c.wall.object()); },
                               {"car<wall", "car<coin", "car<coin", "coin<car"},
                               {}},
                      Reaction{"DestroyOwnObject", [](Cast& c) { c.world.destroy(&c.car.object()); }, {"car<wall"}, {}},
                      Reaction{"DestroyOwnCollider", [](Cast& c) { c.world.destroy(&c.car); }, {"car<wall"}, {}},
                      Reaction{"DisableOwnCollider", [](Cast& c) { c.car.setEnabled(false); }, {"car<wall"}, {}},
                      Reaction{"HideOwnObject", [](Cast& c) { c.car.object().setActive(false); }, {"car<wall"}, {}},
                      Reaction{"DisableOthersCollider",
                               [](Cast& c) { c.wall.setEnabled(false); },
                               {"car<wall", "car<coin", "car<coin", "coin<car"},
                               {}},
                      Reaction{"DestroyAThirdNotYetTold",
                               [](Cast& c) { c.world.destroy(&c.coin.object()); },
                               {"car<wall", "car<wall", "wall<car"},
                               {}},
                      // Off and on again while overlapping: a new start, reported at the next phase only.
                      Reaction{"ToggleOwnCollider",
                               [](Cast& c) {
                                 c.car.setEnabled(false);
                                 c.car.setEnabled(true);
                               },
                               {"car<wall"},
                               kAll},
                      Reaction{"SpawnAnOverlappingCollider",
                               [](Cast& c) {
                                 auto& o = c.world.create("spark");
                                 o.add<CircleCollider>(0.1f);
                               },
                               kAll,
                               {"car<spark", "car<spark"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Contacts, ACleanUpTriggerDestroysEverythingItTouchesInOneFrame) {
  // Like the trigger that trails below the road and removes passed border points.
  for (int i = 0; i < 20; ++i) box("point" + std::to_string(i), {i * 0.3f, 0}, {0.2f, 0.2f});
  auto& sweeper = box("sweeper", {3, 10}, {8, 1});
  sweeper.object().get<Listener>()->react = [&](Listener&, Collider& other) { world.destroy(&other.object()); };
  EXPECT_EQ(step(), Lines{});
  sweeper.object().setPosition({3, 0});
  // Each point (the older collider) hears first, then the sweeper, which destroys it.
  Lines expected;
  for (int i = 0; i < 20; ++i) {
    expected.push_back("point" + std::to_string(i) + "<sweeper");
    expected.push_back("sweeper<point" + std::to_string(i));
  }
  EXPECT_EQ(step(), expected);
  EXPECT_EQ(world.liveCount(), 1u);
  EXPECT_EQ(physics().colliderCount(), 1u);
}

}  // namespace
