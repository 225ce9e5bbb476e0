// UI objects' world positions: the world point under them on the screen.
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

struct UnderCamera : UiWorld {
  Camera* camera = nullptr;
  void SetUp() override {
    UiWorld::SetUp();
    auto& cam = world.create("Main Camera");
    cam.tag = "MainCamera";
    cam.setPosition({2, -1, -10});
    camera = &cam.add<Camera>();
    camera->orthographicSize = 5;  // 10 world units over 1280 canvas units: 128 a unit
  }
};

TEST_F(UnderCamera, PositionIsTheWorldPointUnderThePivot) {
  // Pivot 1 unit right and 2 up of the canvas centre.
  auto& target = ui::anchored(*root, "coinTarget", ui::Center, {128, -256}, {50, 50});
  Vec3 p = target.position();
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);  // on the plane the game plays in

  // The same whatever the window, and it follows the camera.
  world.system<RenderSystem>().setBackend(std::make_shared<NullRenderBackend>(Vec2{1920, 1080}));
  camera->object().setPosition({-4, 6, -10});
  p = target.position();
  EXPECT_NEAR(p.x, -3, 1e-4);
  EXPECT_NEAR(p.y, 8, 1e-4);
}

TEST_F(UnderCamera, ChildOfAScaledObjectMovesWithIt) {
  auto& counter = ui::anchored(*root, "homeCoinObj", ui::TopLeft, {0, 0}, {256, 128});
  auto& marker = ui::anchored(counter, "marker", ui::BottomRight, {0, 0}, {1, 1});
  // Canvas (256, 128): 104 left and 512 up of the centre.
  EXPECT_NEAR(marker.position().x, 2 - 104.0f / 128, 1e-4);
  EXPECT_NEAR(marker.position().y, -1 + 512.0f / 128, 1e-4);
  counter.setLocalScale(2);  // about its top-left pivot: the marker moves to (512, 256)
  EXPECT_NEAR(marker.position().x, 2 + 152.0f / 128, 1e-4);
  EXPECT_NEAR(marker.position().y, -1 + 384.0f / 128, 1e-4);
}

TEST_F(UnderCamera, AnObjectUnderAPanelNeverShownIsPlacedByTheCanvasToo) {
  auto& panel = world.create("gameOverPanel", root);
  panel.add<ui::RectTransform>().stretch(0, 0, 0, 0);
  panel.setActive(false);  // hidden from the start: nothing under it has been created
  auto& label = world.create("goHighScoreText", &panel);
  label.add<ui::RectTransform>().place(ui::Center, {128, -256}, {50, 50});
  EXPECT_TRUE(label.isUi);
  Vec3 p = label.position();
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);
}

TEST_F(UiWorld, WithoutACameraTheDefaultViewIsAssumed) {
  auto& o = ui::anchored(*root, "o", ui::TopLeft, {0, 0}, {10, 10});
  Vec3 p = o.position();
  EXPECT_NEAR(p.x, -360.0f / 128, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
}

}  // namespace
}  // namespace uitest
