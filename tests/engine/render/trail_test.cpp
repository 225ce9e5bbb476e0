// Trails: recording while moving, ageing out on game time, width and colour by age.
#include "tests/engine/render/recording_backend.h"

namespace rendertest {
namespace {

using eng::Color;
using eng::Vec3;

// Moves its object a fixed step every frame while the game runs.
class Mover : public eng::Component {
 public:
  Vec3 step{0, 0.2f, 0};
  void onUpdate() override {
    if (world().clock.timeScale > 0) object().translateWorld(step);
  }
};

class TrailTest : public RenderTest {
 protected:
  TrailTest() {
    car = &world.create("Trail");
    mover = &car->add<Mover>();
    trail = &car->add<eng::TrailRenderer>();
    trail->time = 1;
    trail->minVertexDistance = 0.1f;
    trail->startWidth = 0.5f;
    trail->endWidth = 0.1f;
    trail->colorGradient.keys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}};
  }
  DrawCall trailCall() {
    auto calls = backend->worldCalls();
    return calls.empty() ? DrawCall{} : calls.front();
  }
  eng::GameObject* car;
  Mover* mover;
  eng::TrailRenderer* trail;
};

TEST_F(TrailTest, RecordsWhileMovingAndAgesOut) {
  frame(30);
  // One point per frame (each step is farther than the minimum distance).
  EXPECT_EQ(trail->points().size(), 30u);
  EXPECT_EQ(trailCall().triangles(), 2u * 29u);

  mover->step = {0, 0.05f, 0};  // slower than the minimum distance: every other frame
  frame(10);
  EXPECT_EQ(trail->points().size(), 35u);

  mover->step = {0, 0, 0};
  runFor(1.0);
  frame();
  EXPECT_TRUE(trail->points().empty()) << "every point is older than the trail's time";
  EXPECT_TRUE(backend->worldCalls().empty());

  // Driving off again, the trail starts from where the car stood.
  const Vec3 stood = car->position();
  mover->step = {0.3f, 0, 0};
  frame();
  ASSERT_EQ(trail->points().size(), 2u);
  EXPECT_EQ(trail->points().front().position, stood);
  EXPECT_EQ(trailCall().triangles(), 2u);
}

TEST_F(TrailTest, WidthAndColourFollowAge) {
  frame(31);
  const auto call = trailCall();
  ASSERT_GE(call.vertices.size(), 4u);
  // The newest pair is at the car, full width and the gradient's start.
  const auto& headL = call.vertices[call.vertices.size() - 2];
  const auto& headR = call.vertices.back();
  EXPECT_NEAR((headL.pos - headR.pos).length(), 50, 0.1f);
  EXPECT_TRUE(eng::colorsMatch(headL.color, {1, 0, 0, 1}));
  // The oldest pair is half a second old: halfway along width and gradient.
  const float age = 30.0f / 60.0f;
  EXPECT_NEAR((call.vertices[0].pos - call.vertices[1].pos).length(), (0.5f - 0.4f * age) * 100, 0.5f);
  const Color oldest = call.vertices[0].color;
  EXPECT_NEAR(oldest.r, 1 - age, 0.01f);
  EXPECT_NEAR(oldest.b, age, 0.01f);
  EXPECT_NEAR(oldest.a, 1 - age, 0.01f);
  // The strip lies across the path: moving up, the pair is side by side.
  EXPECT_NEAR(headL.pos.y, headR.pos.y, 1e-3f);
}

TEST_F(TrailTest, StandsStillWhileTheGameIsPaused) {
  frame(20);
  const auto before = trail->points().size();
  world.clock.timeScale = 0;
  frame(120);
  EXPECT_EQ(trail->points().size(), before) << "points age on game time";
  world.clock.timeScale = 1;
  frame(90);
  EXPECT_EQ(trail->points().size(), 60u) << "one second's worth once time runs again";
}

TEST_F(TrailTest, HidingClearsSoItStartsAfreshWhereTheObjectComesBack) {
  frame(20);
  car->setActive(false);
  EXPECT_TRUE(trail->points().empty());
  car->setPosition({5, -3, 0});
  car->setActive(true);
  frame();
  ASSERT_EQ(trail->points().size(), 1u);
  EXPECT_NEAR(trail->points().front().position.x, 5, 1e-4f);
  // A single point is nothing to draw yet; no strip reaches back to the old place.
  for (auto& c : backend->worldCalls())
    for (auto& v : c.vertices) EXPECT_GT(v.pos.x, 700);
}

TEST_F(TrailTest, NotEmittingLetsTheTrailFadeAwayBehind) {
  frame(10);
  trail->emitting = false;
  frame(5);
  EXPECT_EQ(trail->points().size(), 10u);
  runFor(1.0);
  EXPECT_TRUE(trail->points().empty());
  trail->emitting = true;
  frame(3);
  trail->clear();
  EXPECT_TRUE(trail->points().empty());
}

TEST_F(TrailTest, ARedrawRecordsNothing) {
  frame(5);
  car->translateWorld({0, 3, 0});
  TriangleRecordingBackend shot;
  system().draw(shot);
  system().draw(shot);
  EXPECT_EQ(trail->points().size(), 5u);
}

}  // namespace
}  // namespace rendertest
