// Rect layout: anchors, pivot, stretch, nesting, scale and turn about the pivot.
#include "ui_fixture.h"

namespace uitest {
namespace {

struct RectCase {
  const char* what;
  // Anchors are fractions of the parent. The size is added to the span between the anchors, and
  // the position moves the pivot away from its reference point in that span. With equal anchors
  // the span is zero and size is the plain width and height.
  Vec2 anchorMin, anchorMax, pivot, position, size;
  ui::Rect expected;  // in canvas units
};

class RectInCanvas : public UiWorld, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectInCanvas, LandsWhereTheAnchorsAndPivotSay) {
  const RectCase& c = GetParam();
  auto& o = ui::object(*root, "o", {c.anchorMin, c.anchorMax, c.pivot, c.position, c.size});
  ui::Rect r = ui::canvasRect(o);
  EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
  EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
  EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.what;
  EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.what;
}

// In the case with insets, the width is 720 - 50 = 670. The reference point is the middle, 360,
// moved by 5 to 365, and taking off half the width gives x = 30. With the pivot apart from its
// anchor, y is 0 + 100 - 40 = 60, because a pivot of 1 hangs the whole height above the point.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectInCanvas,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {260, 590, 200, 100}},
        RectCase{"top-left corner, y grows down", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30, 100, 50}},
        RectCase{"bottom-right corner, moved in", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {600, 1200, 100, 50}},
        RectCase{"pivot apart from the anchor", {0.5f, 0}, {0.5f, 0}, {0, 1}, {0, 100}, {80, 40}, {360, 60, 80, 40}},
        RectCase{"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -10}, {-50, -100}, {30, 40, 670, 1180}},
        RectCase{"stretched across the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, {0, 0, 720, 120}},
        RectCase{
            "anchored to the middle band", {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {-20, 0}, {10, 320, 700, 640}}));

TEST_F(UiWorld, ChildrenLayOutInsideTheirParentsRect) {
  auto& panel = ui::anchored(*root, "panel", ui::TopLeft, {100, 200}, {400, 300});
  // The margins run left, top, right, bottom, so the width is 400 - 10 - 30 = 360 and the height
  // 300 - 20 - 40 = 240. The corner object then measures from inner's right edge at 470, not the
  // panel's at 500: 470 - 5 - 50 = 415.
  auto& inner = ui::stretch(panel, "inner", {10, 20, 30, 40});
  auto& corner = ui::anchored(inner, "corner", ui::BottomRight, {-5, -5}, {50, 50});
  EXPECT_EQ(ui::canvasRect(inner), (ui::Rect{110, 220, 360, 240}));
  EXPECT_EQ(ui::canvasRect(corner), (ui::Rect{415, 405, 50, 50}));
}

TEST_F(UiWorld, HelpersPlaceLikeTheirNamesSay) {
  // The row is inset by 20 at both ends, giving 720 - 40 = 680. The column hangs on the right
  // edge, 80 wide, and loses 100 at top and bottom.
  auto& top = ui::object(*root, "bar", ui::row(0, 10, 120, 20));
  auto& side = ui::object(*root, "side", ui::column(1, 0, 80, 100));
  EXPECT_EQ(ui::canvasRect(top), (ui::Rect{20, 10, 680, 120}));
  EXPECT_EQ(ui::canvasRect(side), (ui::Rect{640, 100, 80, 1080}));
}

TEST_F(UiWorld, RootCanvasCoversTheCanvasWhateverItsOwnRectSays) {
  // Both the placement and the scale are deliberately unsuitable; a root canvas has to ignore
  // them.
  root->get<ui::RectTransform>()->place(ui::Center, {50, 50}, {10, 10});
  root->setLocalScale(3);
  EXPECT_EQ(ui::canvasRect(*root), (ui::Rect{0, 0, 720, 1280}));
  // A canvas under a plain object is still a root.
  auto& holder = world.create("manager");
  auto& overlay = ui::canvas(world, "overlay", 5, &holder);
  EXPECT_TRUE(overlay.get<ui::Canvas>()->isRoot());
  EXPECT_EQ(ui::canvasRect(ui::stretch(overlay, "all")), (ui::Rect{0, 0, 720, 1280}));
}

TEST_F(UiWorld, ScaleAppliesAboutThePivotToTheWholeSubtree) {
  auto& counter = ui::anchored(*root, "counter", ui::TopLeft, {100, 100}, {200, 100});  // pivot at its top left
  auto& label = ui::stretch(counter, "label");
  // The top left corner stays put because the pivot is there, and 200 by 100 grows to 300 by 150.
  // The stretched label inherits the scale and must not apply it twice.
  counter.setLocalScale(1.5f);
  EXPECT_EQ(ui::canvasRect(counter), (ui::Rect{100, 100, 300, 150}));
  EXPECT_EQ(ui::canvasRect(label), (ui::Rect{100, 100, 300, 150}));
}

TEST_F(UiWorld, TurnIsCounterClockwiseOnScreenAboutThePivot) {
  auto& wheel = ui::anchored(*root, "wheel", ui::Center, {0, 0}, {200, 200});
  auto& marker = ui::anchored(wheel, "marker", ui::Right, {0, 0}, {10, 10});  // pivot on the right edge
  // Before the turn the marker's pivot is 100 to the right of the wheel's centre at (360, 640). A
  // quarter turn carries it 100 up, and since y grows downwards that is 540.
  EXPECT_NEAR(ui::layoutOf(marker).canvasPivot().x, 460, 1e-3);
  wheel.setLocalEulerAngles({0, 0, 90});
  Vec2 p = ui::layoutOf(marker).canvasPivot();
  EXPECT_NEAR(p.x, 360, 1e-3);
  EXPECT_NEAR(p.y, 540, 1e-3);  // the right edge turned to the top
}

TEST_F(UiWorld, StretchedChildFollowsAResizedParent) {
  auto& panel = ui::anchored(*root, "panel", ui::Center, {0, 0}, {400, 200});
  auto& bar = ui::stretch(panel, "bar", ui::Margins::all(10));
  // No frame runs between the resize and the check, so the child's rect must follow from the
  // parent's current size. The panel becomes 60 to 660 across, and insets of 10 give x 70 and
  // width 580.
  panel.get<ui::RectTransform>()->sizeDelta = {600, 300};
  EXPECT_EQ(ui::canvasRect(bar), (ui::Rect{70, 500, 580, 280}));
}

TEST(Affine2, InverseUndoesAndDegenerateMapsRefuse) {
  // Turn, uneven scale and shift are combined so that an inverse with its steps in the wrong order
  // would not bring the point back.
  ui::Affine2 m = ui::Affine2::about({10, 20}, 33, {2, 0.5f}) * ui::Affine2::translate({5, -7});
  ui::Affine2 inv;
  ASSERT_TRUE(m.invert(inv));
  Vec2 p = inv.apply(m.apply({123, -45}));
  EXPECT_NEAR(p.x, 123, 1e-3);
  EXPECT_NEAR(p.y, -45, 1e-3);
  // A zero x scale flattens the plane onto a line, which cannot be undone, so invert must return
  // false.
  EXPECT_FALSE(ui::Affine2::scale({0, 1}).invert(inv));
}

}  // namespace
}  // namespace uitest
