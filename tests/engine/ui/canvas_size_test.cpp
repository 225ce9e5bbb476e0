// The canvas size a world is set up with is the one the letterbox, the camera,
// the UI layout and the pointer all use.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/ui/event_system.h"
#include "engine/ui/query.h"
#include "engine/ui/ui.h"
#include "tests/engine/render/test_canvas.h"

using namespace eng;

namespace {

// A 480 x 640 canvas (wider than the game's) on a 720 x 1280 output and window:
// 1.5 output pixels a canvas unit, with 160-pixel bars above and below.
TEST(CanvasSize, AnotherCanvasSizeChangesTheLetterboxTheViewAndTheUi) {
  testcanvas::World world({480, 640});
  auto& render = world.system<RenderSystem>();
  render.setBackend(std::make_shared<NullRenderBackend>(Vec2{720, 1280}));
  const Letterbox lb = render.letterbox();
  EXPECT_FLOAT_EQ(lb.scale, 1.5f);
  EXPECT_FLOAT_EQ(lb.offset.x, 0);
  EXPECT_FLOAT_EQ(lb.offset.y, 160);
  EXPECT_FLOAT_EQ(lb.area().w, 720);
  EXPECT_FLOAT_EQ(lb.area().h, 960);

  // The camera's view takes the canvas's shape: 5 units up and down, 3.75 across.
  auto& cameraObject = world.create("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.setPosition({0, 0, -10});
  auto& camera = cameraObject.add<Camera>();
  camera.orthographicSize = 5;
  EXPECT_FLOAT_EQ(camera.aspect(), 0.75f);
  EXPECT_NEAR(camera.worldToViewport({3.75f, 5, 0}).x, 1, 1e-6f);
  const Vec3 corner = camera.worldToScreen({3.75f, -5, 0});
  EXPECT_NEAR(corner.x, 720, 1e-3f);
  EXPECT_NEAR(corner.y, 1120, 1e-3f);

  // The UI is laid out in the canvas's own units, and the window maps onto them.
  auto& root = ui::canvas(world, "canvas");
  EXPECT_EQ(ui::canvasRect(root), (ui::Rect{0, 0, 480, 640}));
  int clicks = 0;
  auto& corner40 = ui::button(root, "corner", ui::at(ui::BottomRight, {0, 0}, {40, 40}), {}, [&] { ++clicks; });
  EXPECT_EQ(ui::canvasRect(corner40.object()), (ui::Rect{440, 600, 40, 40}));
  const Vec2 centre = ui::windowCentre(world, corner40.object());
  EXPECT_FLOAT_EQ(centre.x, 690);
  EXPECT_FLOAT_EQ(centre.y, 1090);

  auto tap = [&](Vec2 at) {
    world.input.pointerDown(at);
    world.frame(World::kHeadlessStep);
    world.input.pointerUp(at);
    world.frame(World::kHeadlessStep);
  };
  tap({700, 1260});  // where the corner is on a 720 x 1280 canvas: the bar below the game here
  EXPECT_EQ(clicks, 0);
  tap(centre);
  EXPECT_EQ(clicks, 1);
}

TEST(CanvasSize, SettingUpWithoutOneOrWithAnUnusableOneIsAClearError) {
  World bare;
  EXPECT_THROW(ui::makeUi(bare.create("panel")), std::logic_error);  // UI needs a canvas to lay out on
  EXPECT_THROW(bare.system<RenderSystem>(), std::logic_error);
  EXPECT_THROW(canvasSizeOf(bare), std::logic_error);

  for (Vec2 bad : {Vec2{0, 1280}, Vec2{720, -1}, Vec2{std::numeric_limits<float>::infinity(), 1280},
                   Vec2{720, std::numeric_limits<float>::quiet_NaN()}}) {
    World world;
    EXPECT_THROW(world.addSystem<RenderSystem>(bad), std::invalid_argument) << bad.x << " x " << bad.y;
    EXPECT_EQ(world.findSystem<RenderSystem>(), nullptr);
  }

  testcanvas::World once;
  EXPECT_THROW(once.addSystem<RenderSystem>(Vec2{360, 640}), std::logic_error);
  EXPECT_EQ(once.system<RenderSystem>().canvasSize(), testcanvas::kSize);
}

}  // namespace
