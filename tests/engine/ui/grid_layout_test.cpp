// A grid container places the children it is given at run time in rows of cells.
#include "engine/ui/grid_layout.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

TEST_F(UiWorld, AGridPlacesChildrenInRowsFromTheTopLeftBeforeTheyAreDrawn) {
  auto& box = ui::anchored(*root, "box", ui::TopLeft, {100, 200}, {500, 600});
  auto& grid = box.add<ui::GridLayout>();
  grid.cellSize = {200, 150};
  grid.spacing = {20, 10};
  grid.columns = 2;
  frame();
  // Children made after the grid, as a screen makes its cards; one anchored elsewhere on purpose.
  for (int i = 0; i < 5; ++i) ui::anchored(box, std::to_string(i), ui::BottomRight, {-7, -7}, {10, 10});
  frame();
  struct Cell {
    float x, y;
  };
  const Cell expected[] = {{100, 200}, {320, 200}, {100, 360}, {320, 360}, {100, 520}};
  for (int i = 0; i < 5; ++i) {
    ui::Rect r = ui::canvasRect(*box.child(size_t(i)));
    EXPECT_FLOAT_EQ(r.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(r.y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(r.w, 200) << i;
    EXPECT_FLOAT_EQ(r.h, 150) << i;
  }
}

}  // namespace
}  // namespace uitest
