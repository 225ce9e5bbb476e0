// A row of buttons stays centred, and one that is hidden leaves no hole.
#include "engine/ui/row_layout.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

TEST_F(UiWorld, ARowCentresItsShownChildrenAndClosesUpWhenOneIsHidden) {
  auto& box = ui::anchored(*root, "row", ui::TopLeft, {100, 200}, {500, 100});
  box.add<ui::RowLayout>().spacing = 20;
  const float widths[] = {100, 60, 100};
  for (int i = 0; i < 3; ++i) ui::anchored(box, std::to_string(i), ui::TopLeft, {0, 0}, {widths[i], 80});
  struct Case {
    bool middleShown;
    float lefts[3];  // canvas x of each child's left edge; the middle one's only when shown
  };
  // The row is 500 wide from x 100: its centre is at 350.
  for (const Case& c :
       {Case{true, {350 - 150, 350 - 150 + 120, 350 - 150 + 200}}, Case{false, {350 - 110, 0, 350 + 10}}}) {
    box.child(1)->setActive(c.middleShown);
    frame();
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && !c.middleShown) continue;
      ui::Rect r = ui::canvasRect(*box.child(size_t(i)));
      EXPECT_FLOAT_EQ(r.x, c.lefts[i]) << "child " << i << (c.middleShown ? "" : ", the middle one hidden");
      EXPECT_FLOAT_EQ(r.y, 210) << i;  // 80 high, centred in 100
      EXPECT_FLOAT_EQ(r.w, widths[i]) << i;
    }
  }
}

}  // namespace
}  // namespace uitest
