// Camera conversions, the letterbox fit and the choice of the main camera.
#include "tests/engine/render/recording_backend.h"

namespace rendertest {
namespace {

using eng::Letterbox;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;

struct LetterboxCase {
  const char* name;
  Vec2 output;
  float scale;
  Vec2 offset;
};
void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.name; }

class LetterboxFit : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxFit, FitsTheCanvasCentredInsideTheOutput) {
  const auto& c = GetParam();
  Letterbox lb = Letterbox::fit(testcanvas::kSize, c.output);
  EXPECT_FLOAT_EQ(lb.scale, c.scale);
  expectNear(lb.offset, c.offset);
  // The game area never leaves the output and touches it on one axis at least.
  const auto area = lb.area();
  if (c.output.x > 0 && c.output.y > 0) {
    EXPECT_GE(area.x, 0);
    EXPECT_GE(area.y, 0);
    EXPECT_LE(area.x + area.w, c.output.x + 1e-3f);
    EXPECT_LE(area.y + area.h, c.output.y + 1e-3f);
    EXPECT_TRUE(std::fabs(area.w - c.output.x) < 1.01f || std::fabs(area.h - c.output.y) < 1.01f);
  }
  // Canvas and screen conversions invert each other.
  for (Vec2 p : {Vec2{0, 0}, Vec2{720, 1280}, Vec2{123.5f, 999}})
    expectNear(lb.screenToCanvas(lb.canvasToScreen(p)), p);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(LetterboxCase{"exact", {720, 1280}, 1, {0, 0}},
                                           LetterboxCase{"doubled", {1440, 2560}, 2, {0, 0}},
                                           LetterboxCase{"landscape", {1920, 1080}, 1080.0f / 1280, {656, 0}},
                                           LetterboxCase{"tallPhone", {720, 1600}, 1, {0, 160}},
                                           LetterboxCase{"square", {1000, 1000}, 1000.0f / 1280, {218, 0}},
                                           LetterboxCase{"narrow", {360, 1280}, 0.5f, {0, 320}},
                                           LetterboxCase{"minimised", {0, 0}, 1, {0, 0}}),
                         [](const auto& c) { return std::string(c.param.name); });

struct ViewCase {
  const char* name;
  Vec3 cameraAt;
  float size;
  float turnDeg;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class CameraConversions : public RenderTest, public ::testing::WithParamInterface<ViewCase> {
 protected:
  void SetUp() override {
    const auto& c = GetParam();
    cameraObject->setPosition(c.cameraAt);
    cameraObject->setRotation(Quat::aboutZ(c.turnDeg));
    camera->orthographicSize = c.size;
  }
};

TEST_P(CameraConversions, ViewportAndScreenRoundTrip) {
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, -2.25f, 0}, Vec3{-40, 75, 3}, Vec3{0.01f, 0.02f, -0.1f}}) {
    Vec3 vp = camera->worldToViewport(p);
    expectNear(camera->viewportToWorld(vp), p, 2e-3f);
    for (Vec2 out : {Vec2{720, 1280}, Vec2{1920, 1080}, Vec2{800, 2000}}) {
      Letterbox lb = Letterbox::fit(testcanvas::kSize, out);
      expectNear(camera->screenToWorld(camera->worldToScreen(p, lb), lb), p, 2e-3f);
    }
  }
  // And the other way round, from the viewport.
  for (Vec3 vp : {Vec3{0, 0, 10}, Vec3{1, 1, 0}, Vec3{0.25f, 0.8f, 4}})
    expectNear(camera->worldToViewport(camera->viewportToWorld(vp)), vp, 1e-4f);
}

TEST_P(CameraConversions, TheCameraPositionIsTheViewportCentreAtDepthZero) {
  expectNear(camera->worldToViewport(GetParam().cameraAt), {0.5f, 0.5f, 0});
}

INSTANTIATE_TEST_SUITE_P(Views, CameraConversions,
                         ::testing::Values(ViewCase{"origin", {0, 0, -10}, 5, 0},
                                           ViewCase{"farUpTheRoad", {12.5f, 340, -10}, 6.4f, 0},
                                           ViewCase{"small", {-3, 2, -1}, 0.5f, 0},
                                           ViewCase{"turned", {4, -7, -10}, 8, 30}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(RenderTest, ViewportRunsLeftToRightAndBottomToTopWithDepthFromTheCamera) {
  // The camera at (0, 0, -10) sees 6.4 up and down and 3.6 to each side.
  expectNear(camera->worldToViewport({0, 0, 0}), {0.5f, 0.5f, 10});
  expectNear(camera->worldToViewport({-3.6f, -6.4f, 0}), {0, 0, 10});
  expectNear(camera->worldToViewport({3.6f, 6.4f, 2}), {1, 1, 12});
}

TEST_F(RenderTest, ViewportBottomEdgeIsWhereTheRoadTrimmingMeasures) {
  // For a camera at (cx, cy) with size S the viewport's bottom row maps to
  // (cx - S*aspect + 2*S*aspect*vx, cy - S) at any depth.
  const float aspect = 720.0f / 1280.0f;
  for (Vec3 cam : {Vec3{0, 0, -10}, Vec3{2.5f, 118, -10}, Vec3{-7, -3, -5}})
    for (float s : {5.0f, 6.4f, 9.0f})
      for (float vx : {0.0f, 0.3f, 1.0f}) {
        cameraObject->setPosition(cam);
        camera->orthographicSize = s;
        Vec3 p = camera->viewportToWorld({vx, 0, 10});
        expectNear(p, {cam.x - s * aspect + 2 * s * aspect * vx, cam.y - s, cam.z + 10});
      }
  // The game's own steps: a car at the camera's column lands on the bottom edge.
  cameraObject->setPosition({1, 50, -10});
  camera->orthographicSize = 6.4f;
  Vec3 vp = camera->worldToViewport({1.5f, 52, 0});
  Vec3 p = camera->viewportToWorld({eng::clamp01(vp.x), eng::clamp01(-vp.y), vp.z});
  expectNear(p, {1.5f, 50 - 6.4f, 0});
}

TEST_F(RenderTest, ScreenPointsGoThroughTheLetterbox) {
  // 100 px per unit on the exact canvas, origin at the centre.
  expectNear(camera->worldToScreen({1, 2, 0}), {460, 440, 10});
  expectNear(camera->worldToScreen({-3.6f, 6.4f, 0}), {0, 0, 10});
  // A landscape window: bars left and right, 84.375 px per unit.
  auto wide = std::make_shared<TriangleRecordingBackend>(Vec2{1920, 1080});
  system().setBackend(wide);
  expectNear(camera->worldToScreen({0, 0, 0}), {656 + 303.75f, 540, 10});
  expectNear(camera->worldToScreen({1, 0, 0}), {656 + 303.75f + 84.375f, 540, 10});
  // A pointer in the left bar lies left of the view.
  EXPECT_LT(camera->screenToWorld({10, 540, 10}).x, -3.6f);
}

TEST_F(RenderTest, TurnedCameraTurnsTheView) {
  cameraObject->setRotation(Quat::aboutZ(90));
  // Turned a quarter to the left, the camera's "up" is world -x.
  expectNear(camera->worldToViewport({-6.4f, 0, 0}), {0.5f, 1, 10});
  expectNear(camera->worldToScreen({-1, 0, 0}), {360, 540, 10});
}

TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirstActive) {
  auto& other = world.create("Other");
  auto& second = other.add<eng::Camera>();
  EXPECT_EQ(system().mainCamera(), camera) << "tagged, though not the only one";

  cameraObject->tag = "Untagged";
  EXPECT_EQ(system().mainCamera(), camera) << "the first made wins without a tag";
  other.tag = "MainCamera";
  EXPECT_EQ(system().mainCamera(), &second) << "a later camera with the tag wins";

  other.setActive(false);
  EXPECT_EQ(system().mainCamera(), camera) << "a hidden camera does not count";
  camera->setEnabled(false);
  EXPECT_EQ(system().mainCamera(), nullptr);
  other.setActive(true);
  EXPECT_EQ(system().mainCamera(), &second);

  world.destroy(&other);
  EXPECT_EQ(system().mainCamera(), nullptr) << "destroyed reads as absent at once";
}

TEST(MainCamera, FoundWhileItsSceneIsStillBeingBuilt) {
  testcanvas::World world;
  eng::Camera* seen = nullptr;
  eng::Camera* made = nullptr;
  world.build([&](eng::World& w) {
    auto& o = w.create("Main Camera");
    o.tag = "MainCamera";
    made = &o.add<eng::Camera>();
    // A layout's later objects may look for the camera before any hook has run.
    seen = w.system<eng::RenderSystem>().mainCamera();
    return &o;
  });
  EXPECT_EQ(seen, made);
  EXPECT_EQ(world.system<eng::RenderSystem>().mainCamera(), made);
}

}  // namespace
}  // namespace rendertest
