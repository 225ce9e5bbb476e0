// When pairs report: begin, stay, end and begin again; who hears and in what order;
// what leaves the contacts (disabled, hidden, destroyed) and what comes back.
#include "contacts_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

TEST_F(Contacts, APairReportsWhenItBeginsThenStaysQuietUntilItEndsAndBeginsAgain) {
  box("wall", {0, 0});
  auto& car = circle("car", {3, 0});
  GameObject& c = car.object();

  EXPECT_EQ(step(), Lines{});
  c.setPosition({0.9f, 0});  // into the wall
  EXPECT_EQ(step(), (Lines{"wall<car", "car<wall"}));
  EXPECT_TRUE(physics().overlapping(car, *world.find("wall")->get<Collider>()));
  c.setPosition({0.7f, 0.1f});  // deeper, still overlapping
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(step(), Lines{});
  c.setPosition({1.2f, 0});  // out, though within the fat boxes
  EXPECT_EQ(step(), Lines{});
  EXPECT_FALSE(physics().overlapping(car, *world.find("wall")->get<Collider>()));
  c.setPosition({0.8f, 0});
  EXPECT_EQ(step(), (Lines{"wall<car", "car<wall"}));
  c.setPosition({30, 0});  // far away: the pair is dropped altogether
  EXPECT_EQ(step(), Lines{});
  c.setPosition({0.8f, 0});
  EXPECT_EQ(step(), (Lines{"wall<car", "car<wall"}));
}

TEST_F(Contacts, EveryComponentOfBothObjectsHearsOnceWithTheOtherCollider) {
  auto& wall = box("wall", {0, 0});
  auto& car = circle("car", {0.5f, 0});
  auto& second = listen(car.object());  // two hearers on the car
  frame();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].hearer, wall.object().get<Listener>());
  EXPECT_EQ(reports[0].other, &car);
  EXPECT_EQ(reports[1].hearer, car.object().get<Listener>());
  EXPECT_EQ(reports[1].other, &wall);
  EXPECT_EQ(reports[2].hearer, &second);
  EXPECT_EQ(reports[2].other, &wall);
  EXPECT_EQ(wall.object().tag, "Untagged");
  EXPECT_EQ(reports[1].other->object().name, "wall");  // what game code reads: other.object().tag
}

TEST_F(Contacts, DisabledComponentsStillHearSoTheyCanWakeUpOnATouch) {
  box("wall", {0, 0});
  auto& car = circle("car", {0.5f, 0});
  car.object().get<Listener>()->setEnabled(false);
  EXPECT_EQ(step(), (Lines{"wall<car", "car<wall"}));
}

TEST_F(Contacts, ReportsOfAFrameComeInColliderCreationOrder) {
  // c overlaps a and b; a and b overlap each other too. All start together.
  box("a", {0, 0});
  box("b", {0.8f, 0});
  circle("c", {0.4f, 0.6f}, 0.3f);
  EXPECT_EQ(step(), (Lines{"a<b", "b<a", "a<c", "c<a", "b<c", "c<b"}));
  EXPECT_EQ(step(), Lines{});
}

TEST_F(Contacts, SeveralCollidersOnOneObjectPairSeparatelyButNeverWithEachOther) {
  auto& car = box("car", {0, 0});
  car.object().add<CircleCollider>(0.5f, Vec2{0, 1});  // overlaps the box: same object, no pair
  circle("coin", {0, 1.6f}, 0.2f);                     // touches only the circle
  box("stone", {0, 0.2f});                             // overlaps both of the car's colliders
  EXPECT_EQ(step(), (Lines{"car<stone", "stone<car", "car<coin", "coin<car", "car<stone", "stone<car"}));
}

TEST_F(Contacts, AnObjectAndItsDescendantsNeverPairButSiblingsDo) {
  auto& car = box("car", {0, 0});
  auto& wheel = object("wheel", {0, 0.5f}, &car.object());
  listen(wheel);
  wheel.add<CircleCollider>(0.3f);
  auto& light = object("light", {0, 0}, &wheel);  // grandchild
  listen(light);
  light.add<CircleCollider>(0.3f);
  auto& holder = world.create("points");
  auto& p1 = object("p1", {5, 0}, &holder);
  listen(p1);
  p1.add<BoxCollider>(Vec2{1, 1});
  auto& p2 = object("p2", {5.5f, 0}, &holder);
  listen(p2);
  p2.add<BoxCollider>(Vec2{1, 1});
  EXPECT_EQ(step(), (Lines{"p1<p2", "p2<p1"}));
  // Moving the whole car keeps it quiet; a stranger still touches every part.
  car.object().setPosition({0, 3});
  EXPECT_EQ(step(), Lines{});
  circle("stone", {0, 3.3f}, 0.1f);
  EXPECT_EQ(step(), (Lines{"car<stone", "stone<car", "wheel<stone", "stone<wheel", "light<stone", "stone<light"}));
}

TEST_F(Contacts, StaticCollidersReportWhenAMoverDrivesIntoThemOverFrames) {
  // A road of static borders; the car moves a little every frame as the game's does.
  for (int i = 0; i < 40; ++i) box("border" + std::to_string(i), {1.0f, i * 0.5f}, {0.2f, 0.2f});
  auto& car = circle("car", {0, 0}, 0.3f);
  struct Drive : Component {
    void onUpdate() override {
      object().translateWorld({0, 0.07f, 0});
      Vec3 p = object().position();
      if (p.y > 10 && p.x < 0.75f) object().translateWorld({0.03f, 0, 0});
    }
  };
  car.object().add<Drive>();
  std::vector<std::string> all;
  for (int f = 0; f < 400; ++f) {
    auto lines = step();
    all.insert(all.end(), lines.begin(), lines.end());
  }
  // From y = 10 the car drifts right until it rides along the line of borders, two
  // at a time at most: each border it meets reports exactly once, in road order.
  ASSERT_FALSE(all.empty());
  std::vector<int> met;
  for (size_t i = 0; i < all.size(); i += 2) {
    ASSERT_EQ(all[i].rfind("border", 0), 0u) << all[i];
    EXPECT_EQ(all[i + 1], "car<" + all[i].substr(0, all[i].find('<')));
    met.push_back(std::stoi(all[i].substr(6)));
  }
  for (size_t i = 1; i < met.size(); ++i) EXPECT_EQ(met[i], met[i - 1] + 1);
  EXPECT_GE(met.size(), 10u);
}

TEST_F(Contacts, AColliderCreatedAlreadyOverlappingReportsAtTheNextContactsPhase) {
  box("wall", {0, 0});
  frame();
  frame();
  // Created between frames, and again from a per-frame hook (after that frame's contacts).
  circle("coin", {0.2f, 0}, 0.1f);
  EXPECT_EQ(step(), (Lines{"wall<coin", "coin<wall"}));
  struct Spawner : Component {
    bool done = false;
    std::function<void()> spawn;
    void onUpdate() override {
      if (!done) spawn();
      done = true;
    }
  };
  auto& s = world.create("spawner").add<Spawner>();
  s.spawn = [&] { circle("stone", {-0.3f, 0}, 0.1f); };
  EXPECT_EQ(step(), Lines{});  // spawner starts; the stone appears after the contacts
  EXPECT_EQ(step(), (Lines{"wall<stone", "stone<wall"}));
}

TEST_F(Contacts, AShapeThatGrowsIntoANeighbourReports) {
  auto& a = box("a", {0, 0});
  auto& b = circle("b", {2, 0}, 0.5f);
  EXPECT_EQ(step(), Lines{});
  b.radius = 1.6f;  // a public field, as designers set it
  EXPECT_EQ(step(), (Lines{"a<b", "b<a"}));
  b.radius = 0.5f;
  a.size = {5, 1};  // shrink the circle, widen the box: still overlapping, no new report
  EXPECT_EQ(step(), Lines{});
  a.offset = {-3, 0};
  EXPECT_EQ(step(), Lines{});
  a.offset = {0, 0};
  EXPECT_EQ(step(), (Lines{"a<b", "b<a"}));
}

// Ways a collider leaves the contacts and comes back while still overlapping; on its
// return the pair begins again.
struct Absence {
  const char* name;
  std::function<void(Collider&)> leave, back;
};

void PrintTo(const Absence& c, std::ostream* os) { *os << c.name; }

class Leaving : public Contacts, public ::testing::WithParamInterface<Absence> {};

TEST_P(Leaving, AColliderAwayTakesPartInNothingAndReturningWhileOverlappingBeginsAgain) {
  box("wall", {0, 0});
  auto& car = circle("car", {0.5f, 0});
  ASSERT_EQ(step(), (Lines{"wall<car", "car<wall"}));
  GetParam().leave(car);
  EXPECT_EQ(physics().colliderCount(), 1u);
  car.object().setPosition({0.4f, 0});
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(step(), Lines{});
  GetParam().back(car);
  EXPECT_EQ(step(), (Lines{"wall<car", "car<wall"}));
  EXPECT_EQ(step(), Lines{});
}

GameObject& parentOf(Collider& c) { return *c.object().parent(); }

INSTANTIATE_TEST_SUITE_P(Ways, Leaving,
                         ::testing::Values(Absence{"ColliderDisabled", [](Collider& c) { c.setEnabled(false); },
                                                   [](Collider& c) { c.setEnabled(true); }},
                                           Absence{"ObjectHidden", [](Collider& c) { c.object().setActive(false); },
                                                   [](Collider& c) { c.object().setActive(true); }},
                                           Absence{"ParentHidden",
                                                   [](Collider& c) {
                                                     auto& holder = c.world().create("holder");
                                                     c.object().setParent(&holder);
                                                     holder.setActive(false);
                                                   },
                                                   [](Collider& c) { parentOf(c).setActive(true); }}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Contacts, AnInactiveObjectCreatedOverlappingReportsOnlyOnceShown) {
  box("wall", {0, 0});
  auto& hidden = object("coin", {0.3f, 0});
  hidden.setActive(false);
  listen(hidden);
  hidden.add<CircleCollider>(0.2f);
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(physics().colliderCount(), 1u);
  hidden.setActive(true);
  EXPECT_EQ(step(), (Lines{"wall<coin", "coin<wall"}));
}

TEST_F(Contacts, ObjectsDestroyedBeforeTheContactsPhaseTakePartInNothing) {
  // Destroyed in a first-run hook, which comes before the contacts of the same frame:
  // the object reads absent at once though it is freed only at the end of the frame.
  struct DestroyOnStart : Component {
    bool whole = true;
    void onStart() override {
      if (whole)
        world().destroy(&object());
      else
        world().destroy(object().get<Collider>());
    }
  };
  box("wall", {0, 0});
  circle("coin", {0.3f, 0}).object().add<DestroyOnStart>();
  auto& stone = circle("stone", {-0.3f, 0});
  stone.object().add<DestroyOnStart>().whole = false;  // only its collider goes
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(physics().colliderCount(), 1u);  // freed at the end of that frame
  EXPECT_EQ(step(), Lines{});
}

}  // namespace
