// Where shapes are in the world: box and circle tests, rotation, lossy scale and
// offsets through the transform chain.
#include <cmath>
#include <limits>

#include "contacts_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

constexpr auto kBox = Collider::Shape::Box;
constexpr auto kCircle = Collider::Shape::Circle;

// An empty {} is a 1 by 1 box centred on the origin, so its sides lie 0.5 away. The table below
// uses designated initializers, which must follow the order of these fields.
struct Placed {
  Collider::Shape kind = kBox;
  Vec2 size{1, 1};  // a box's full size; a circle's radius is size.x
  // Scaled and turned with the object before it moves the shape. With offset 1 and scale 2 the
  // box's centre is at x = 2 and its right side at 3, so a circle of radius 0.1 at 2.9 touches it.
  Vec2 offset{};
  Vec3 pos{};  // local, under the holder below
  float rotZ = 0;
  // Applied along the object's own axes, before the turn: scale {3, 1} with rotZ 90 gives a box 3
  // tall, reaching y = 1.5. A circle stays round and takes the larger factor, so radius 0.5 with
  // {1, 3} becomes 1.5.
  Vec3 scale{1, 1, 1};
  // The object hangs under a holder with this transform.
  Vec3 holderPos{};
  float holderRotZ = 0;
  // A negative factor mirrors the child's position: x = 2 under -1 lands at x = -2.
  Vec3 holderScale{1, 1, 1};
};

// The radius travels in size.x; place() ignores size.y for a circle.
Placed circleAt(Vec3 pos, float radius) { return {.kind = kCircle, .size = {radius, 0}, .pos = pos}; }

struct Case {
  const char* name;
  Placed a, b;
  bool overlap;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Geometry : public Contacts, public ::testing::WithParamInterface<Case> {
 protected:
  // Both objects get a holder, even an identity one, so each case runs through a parent and child
  // transform. Both also get a listener, so an overlap is reported from both sides.
  Collider& place(const std::string& name, const Placed& p) {
    auto& holder = world.create(name + "Holder");
    holder.setLocalPosition(p.holderPos);
    holder.setLocalEulerAngles({0, 0, p.holderRotZ});
    holder.setLocalScale(p.holderScale);
    auto& o = world.create(name, &holder);
    o.setLocalPosition(p.pos);
    o.setLocalEulerAngles({0, 0, p.rotZ});
    o.setLocalScale(p.scale);
    listen(o);
    // The two collider pointers have no common type of their own; casting one to the base lets the
    // conditional convert the other.
    Collider* c = p.kind == kBox ? static_cast<Collider*>(&o.add<BoxCollider>(p.size))
                                 : &o.add<CircleCollider>(p.size.x);
    c->offset = p.offset;
    return *c;
  }
};

TEST_P(Geometry, OverlapFollowsTheWorldShapes) {
  const Case& k = GetParam();
  Collider& a = place("a", k.a);
  Collider& b = place("b", k.b);
  // "a" is placed first and so hears first. The direct query is then asked both ways round, since
  // its answer must not depend on argument order.
  EXPECT_EQ(step(), (k.overlap ? Lines{"a<b", "b<a"} : Lines{}));
  EXPECT_EQ(physics().overlapping(a, b), k.overlap);
  EXPECT_EQ(physics().overlapping(b, a), k.overlap);
}

// Distances sit close to the limit, so a small error in the maths flips a result. A unit box
// turned by 45 degrees reaches 0.707 along x, past the other box's side at 1.15 - 0.5 = 0.65;
// unturned it stops at 0.5. On the diagonal, a circle at {0.9, 0.9} is 0.566 from the box corner,
// more than its radius of 0.5, though their bounding boxes overlap.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Geometry,
    ::testing::Values(
        Case{"BoxesJustApart", {}, {.pos = {1.02f, 0}}, false},
        Case{"BoxesJustOverlapping", {}, {.pos = {0.98f, 0.98f}}, true},
        Case{"BoxTurned45ReachesWithItsCorner", {.rotZ = 45}, {.pos = {1.15f, 0}}, true},
        Case{"UnturnedBoxAtThatDistanceMisses", {}, {.pos = {1.15f, 0}}, false},
        Case{"BoxTurned45MissesAlongTheDiagonal", {.rotZ = 45}, {.pos = {0.9f, 0.9f}}, false},
        Case{"UnturnedBoxesMeetAlongTheDiagonal", {}, {.pos = {0.9f, 0.9f}}, true},
        Case{"CircleBesideABoxCornerMisses", {}, circleAt({0.9f, 0.9f}, 0.5f), false},
        Case{"CircleAgainstABoxSide", {}, circleAt({0.9f, 0}, 0.5f), true},
        Case{"CircleAgainstATurnedBoxCorner", {.rotZ = 45}, circleAt({1.15f, 0}, 0.5f), true},
        Case{"CirclesOverlapping", circleAt({0, 0}, 0.5f), circleAt({0.7f, 0.7f}, 0.5f), true},
        Case{"CirclesJustApart", circleAt({0, 0}, 0.5f), circleAt({0.72f, 0.72f}, 0.5f), false},
        Case{"ScaledBoxReaches", {.scale = {2, 2, 1}}, circleAt({1.1f, 0}, 0.2f), true},
        Case{"UnscaledBoxDoesNotReach", {}, circleAt({1.1f, 0}, 0.2f), false},
        Case{"ScaleOfTheHolderCounts", {.holderScale = {2, 2, 1}}, circleAt({1.1f, 0}, 0.2f), true},
        Case{"NonUniformScaleWidens", {.scale = {3, 1, 1}}, circleAt({1.6f, 0}, 0.2f), true},
        Case{"NonUniformScaleKeepsTheHeight", {.scale = {3, 1, 1}}, circleAt({0, 0.8f}, 0.2f), false},
        Case{"ScaledTurnedBox", {.rotZ = 90, .scale = {3, 1, 1}}, circleAt({0, 1.6f}, 0.2f), true},
        Case{"CircleRadiusTakesTheLargerScale",
             {.kind = kCircle, .size = {0.5f, 0}, .scale = {1, 3, 1}},
             circleAt({1.55f, 0}, 0.1f),
             true},
        Case{"OffsetIsScaled", {.offset = {1, 0}, .scale = {2, 2, 1}}, circleAt({2.9f, 0}, 0.1f), true},
        Case{"OffsetTurnsWithTheObject", {.offset = {1, 0}, .rotZ = 90}, circleAt({0, 1.45f}, 0.1f), true},
        Case{"TurnedOffsetLeavesItsOldPlace", {.offset = {1, 0}, .rotZ = 90}, circleAt({1.2f, 0}, 0.1f), false},
        Case{"OffsetThroughATurnedHolder",
             {.kind = kCircle, .size = {0.3f, 0}, .pos = {1, 0}, .holderPos = {5, 0}, .holderRotZ = 90},
             circleAt({5, 1.5f}, 0.3f),
             true},
        Case{"TurnedHolderMovesTheChildAway",
             {.kind = kCircle, .size = {0.3f, 0}, .pos = {1, 0}, .holderPos = {5, 0}, .holderRotZ = 90},
             circleAt({6, 0}, 0.3f),
             false},
        Case{"MirroredHolderMirrorsTheChild",
             {.pos = {2, 0}, .holderScale = {-1, 1, 1}},
             circleAt({-2, 0.3f}, 0.1f),
             true},
        Case{"MirroredChildLeavesItsUnmirroredPlace",
             {.pos = {2, 0}, .holderScale = {-1, 1, 1}},
             circleAt({2, 0}, 0.1f),
             false},
        Case{"MirroredOffset", {.offset = {1, 0}, .scale = {-1, 1, 1}}, circleAt({-1.4f, 0}, 0.1f), true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Contacts, ATransformThatIsNotANumberLeavesTheColliderOutWithAWarning) {
  std::vector<std::string> warnings;
  log::setSink([&](log::Level level, const std::string& line) {
    if (level == log::Level::Warn) warnings.push_back(line);
  });
  box("wall", {0, 0});
  auto& car = circle("car", {0.3f, 0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The car overlapped the wall where it was created, so silence in the next two frames comes from
  // the bad position alone.
  car.object().setPosition({nan, 0});
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(step(), Lines{});
  car.object().setPosition({0.3f, 0});
  // A finite position is enough to bring the collider back; nothing has to be enabled or added
  // again.
  EXPECT_EQ(step(), (Lines{"wall<car", "car<wall"}));
  // The sink holds a reference to the local vector, so it is removed before the ASSERT below,
  // which can leave the test early.
  log::setSink({});
  ASSERT_EQ(warnings.size(), 1u);  // once, not every frame
  EXPECT_NE(warnings[0].find("car"), std::string::npos);
}

}  // namespace
