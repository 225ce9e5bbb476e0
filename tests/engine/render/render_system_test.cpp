// The frame's drawing: background, world by draw order with culling, layers.
#include "tests/engine/render/recording_backend.h"

namespace rendertest {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

class RenderSystemTest : public RenderTest {
 protected:
  eng::SpriteRenderer& spriteAt(Vec3 at, int order, Color tint, const char* name = "Sprite") {
    auto& o = world.create(name);
    o.setPosition(at);
    auto& r = o.add<eng::SpriteRenderer>(makeSprite("Sprite/Test", 100, 100), order);
    r.color = tint;
    return r;
  }
  // The tints of the world's draw calls, in drawing order.
  std::vector<Color> drawnTints() const {
    std::vector<Color> out;
    for (auto& c : backend->worldCalls()) out.push_back(c.color());
    return out;
  }
};

TEST_F(RenderSystemTest, BackgroundThenWorldBySortingOrderThenCreation) {
  const Color a{1, 0, 0}, b{0, 1, 0}, c{0, 0, 1}, d{1, 1, 0}, e{0, 1, 1};
  spriteAt({0, 0}, 5, a);
  spriteAt({1, 0}, -2, b);
  spriteAt({0, 1}, 5, c);  // same order as a, made later: over it
  spriteAt({-1, 0}, 0, d);
  auto& late = spriteAt({0, -1}, -2, e);
  camera->backgroundColor = Color::hex(0x336699);
  frame();

  ASSERT_FALSE(backend->calls.empty());
  // The camera background fills the whole game area first.
  const auto& bg = backend->calls.front();
  EXPECT_EQ(bg.texture, nullptr);
  EXPECT_EQ(bg.color(), camera->backgroundColor);
  expectNear(bg.vertices[0].pos, {0, 0});
  expectNear(bg.vertices[2].pos, {720, 1280});
  EXPECT_EQ(drawnTints(), (std::vector<Color>{b, e, d, a, c}));
  EXPECT_TRUE(backend->ended);

  // Draw order is read every frame.
  late.sortingOrder = 10;
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{b, d, a, c, e}));
}

TEST_F(RenderSystemTest, OnlyActiveEnabledLiveRenderersDraw) {
  auto& shown = spriteAt({0, 0}, 0, {1, 0, 0});
  auto& hidden = spriteAt({0, 0}, 0, {0, 1, 0});
  auto& disabled = spriteAt({0, 0}, 0, {0, 0, 1});
  auto& parent = world.create("Parent");
  auto& child = spriteAt({0, 0}, 0, {1, 1, 1});
  child.object().setParent(&parent);
  auto& doomed = spriteAt({0, 0}, 0, {0.5f, 0.5f, 0.5f});

  hidden.object().setActive(false);
  disabled.setEnabled(false);
  parent.setActive(false);
  world.destroy(&doomed.object());
  // Drawn before the end of the frame frees it: a destroyed object is gone at once.
  system().draw(*backend);
  EXPECT_EQ(drawnTints(), (std::vector<Color>{shown.color}));

  hidden.object().setActive(true);
  parent.setActive(true);
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{shown.color, hidden.color, child.color}));
}

TEST_F(RenderSystemTest, RenderersOutsideTheViewAreCulled) {
  // The view spans x in [-3.6, 3.6] and y in [-6.4, 6.4].
  spriteAt({0, 0}, 0, {1, 0, 0}, "inside");
  spriteAt({4.05f, 0}, 0, {0, 1, 0}, "overlapsTheRightEdge");  // half a unit wide: reaches 3.55
  spriteAt({4.2f, 0}, 0, {0, 0, 1}, "justOutside");
  spriteAt({0, 300}, 0, {1, 1, 0}, "farUpTheRoad");
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{{1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(system().lastFrameStats().drawn, 2u);
  EXPECT_EQ(system().lastFrameStats().culled, 2u);

  // The camera drives up the road: what was far is now in view and the start is not.
  cameraObject->setPosition({0, 300, -10});
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{{1, 1, 0}}));
}

TEST_F(RenderSystemTest, TurnedCameraCullsByWhatItSees) {
  // Turned a quarter, the view is 12.8 wide and 7.2 tall.
  cameraObject->setRotation(eng::Quat::aboutZ(90));
  spriteAt({6, 0}, 0, {1, 0, 0});
  spriteAt({0, 5}, 0, {0, 1, 0});
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{{1, 0, 0}}));
}

TEST_F(RenderSystemTest, LayersDrawOverTheWorldInTheirOrder) {
  spriteAt({0, 0}, 1000, {1, 0, 0});
  std::vector<int> order;
  std::vector<eng::Letterbox> seen;
  system().addLayer(200, [&](eng::RenderBackend&, const eng::Letterbox& lb) {
    order.push_back(200);
    seen.push_back(lb);
  });
  const int ui = system().addLayer(100, [&](eng::RenderBackend& b, const eng::Letterbox&) {
    order.push_back(100);
    b.fillRect({0, 0, 10, 10}, {0, 0, 1});
  });
  backend->size = {1440, 2560};
  frame();
  EXPECT_EQ(order, (std::vector<int>{100, 200}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].scale, 2);
  // The world's sprite comes before the UI's rectangle however high its order.
  auto calls = backend->worldCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].color(), (Color{1, 0, 0}));
  EXPECT_EQ(calls[1].color(), (Color{0, 0, 1}));

  system().removeLayer(ui);
  order.clear();
  frame();
  EXPECT_EQ(order, (std::vector<int>{200}));
}

TEST_F(RenderSystemTest, ARendererOverALayerDrawsBetweenItAndTheNextOne) {
  const Color plain{1, 0, 0}, overUi{0, 1, 0}, ui{0, 0, 1}, ads{1, 1, 1};
  spriteAt({0, 0}, 50, overUi).overLayer = 150;
  spriteAt({1, 0}, 900, plain);  // however high its order, the plain one stays under the layers
  system().addLayer(200, [&](eng::RenderBackend& b, const eng::Letterbox&) { b.fillRect({0, 0, 10, 10}, ads); });
  system().addLayer(100, [&](eng::RenderBackend& b, const eng::Letterbox&) { b.fillRect({0, 0, 10, 10}, ui); });
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{plain, ui, overUi, ads}));

  // Above every layer, it draws last; the camera background still comes first.
  spriteAt({0, 1}, 0, overUi).overLayer = 1000;
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{plain, ui, overUi, ads, overUi}));
}

TEST_F(RenderSystemTest, ARendererUnderAPartDrawsInsideTheLayerThatDrawsInParts) {
  const Color plain{1, 0, 0}, game{0, 0, 1}, between{0, 1, 0}, banner{1, 1, 0}, after{0, 1, 1}, ads{1, 1, 1};
  auto& mid = spriteAt({0, 0}, 50, between);
  mid.overLayer = 101;
  mid.underPart = 900;
  spriteAt({1, 0}, 0, after).overLayer = 101;  // no part: after the whole layer
  spriteAt({0, 1}, 0, plain);
  system().addLayer(200, [&](eng::RenderBackend& b, const eng::Letterbox&) { b.fillRect({0, 0, 10, 10}, ads); });
  // A layer of two parts, as the UI draws a game canvas and then the banner's.
  system().addLayer(100, [&](eng::RenderBackend& b, const eng::Letterbox&) {
    system().drawWorldUnderPart(0);
    b.fillRect({0, 0, 10, 10}, game);
    system().drawWorldUnderPart(900);
    b.fillRect({0, 0, 10, 10}, banner);
  });
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{plain, game, between, banner, after, ads}));

  // A layer that never asks still gets it, after all of it.
  mid.underPart = 1000;
  frame();
  EXPECT_EQ(drawnTints(), (std::vector<Color>{plain, game, banner, between, after, ads}));
}

TEST_F(RenderSystemTest, DrawingStaysInsideTheLetterboxedArea) {
  backend->size = {1920, 1080};
  spriteAt({0, 0}, 0, {1, 0, 0});
  camera->backgroundColor = Color::hex(0x6DBE5C);
  frame();
  EXPECT_EQ(backend->clear, camera->backgroundColor) << "the bars take the scene's colour";
  for (auto& c : backend->calls) {
    EXPECT_FLOAT_EQ(c.clip.x, 656);
    EXPECT_FLOAT_EQ(c.clip.w, 607.5f);
    EXPECT_FLOAT_EQ(c.clip.h, 1080);
  }
  EXPECT_EQ(backend->clip.w, 0) << "the clip is lifted at the end of the frame";
}

TEST_F(RenderSystemTest, WithoutACameraOnlyTheLayersDraw) {
  world.destroy(cameraObject);
  spriteAt({0, 0}, 0, {1, 0, 0});
  int layers = 0;
  system().addLayer(100, [&](eng::RenderBackend&, const eng::Letterbox&) { ++layers; });
  system().letterboxColor = Color::hex(0x123456);
  frame();
  EXPECT_TRUE(backend->calls.empty());
  EXPECT_EQ(layers, 1);
  EXPECT_EQ(backend->clear, system().letterboxColor) << "the bars, with no scene colour to take";
  EXPECT_TRUE(backend->ended);
}

TEST_F(RenderSystemTest, ARedrawShowsTheSameFrameOnAnotherTarget) {
  spriteAt({1, 1}, 0, {1, 0, 0});
  frame();
  TriangleRecordingBackend shot({1440, 2560});
  system().draw(shot);
  ASSERT_EQ(shot.calls.size(), backend->calls.size());
  // The same picture at twice the size.
  for (size_t i = 0; i < shot.calls.size(); ++i)
    for (size_t v = 0; v < shot.calls[i].vertices.size(); ++v)
      expectNear(shot.calls[i].vertices[v].pos, backend->calls[i].vertices[v].pos * 2);
  EXPECT_EQ(backend->frames, 1) << "the frame's own back end is left alone";
}

}  // namespace
}  // namespace rendertest
