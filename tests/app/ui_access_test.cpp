// What `probe` says of a control's interactable state, against what a press finds.
#include <gtest/gtest.h>

#include "app/ui_access.h"
#include "engine/core/engine.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/query.h"
#include "tests/engine/render/test_canvas.h"

namespace {

namespace ui = eng::ui;

TEST(ProbeInteractable, ALockingGroupCountsOnlyWhileEnabled) {
  testcanvas::World world;
  auto& canvas = ui::canvas(world, "Canvas");
  auto& panel = world.create("panel", &canvas);
  ui::makeUi(panel).stretch(0, 0, 0, 0);
  auto& group = panel.add<ui::CanvasGroup>();
  // The button's own setting is left alone, so a refusal below can come only from the group above
  // it.
  group.interactable = false;
  auto& button = ui::button(panel, "okBtn", ui::at(ui::Center, {0, 0}, {200, 100}), {});
  world.frame(eng::World::kHeadlessStep);

  EXPECT_FALSE(app::ui::isInteractable(button.object()));
  EXPECT_FALSE(ui::responds(world, button.object()));

  // The group's interactable stays false; switching the component off is the one change, so both
  // answers turn true only if a disabled group is passed over.
  group.setEnabled(false);
  world.frame(eng::World::kHeadlessStep);
  EXPECT_TRUE(app::ui::isInteractable(button.object()));
  EXPECT_TRUE(ui::responds(world, button.object()));
}

}  // namespace
