// A list longer than its window: stacked from the top, clipped to the window,
// and scrolled by the wheel, a drag and the up and down keys.
#include "engine/ui/scroll_view.h"

#include "engine/ui/draw.h"
#include "engine/ui/query.h"
#include "engine/ui/walk.h"

#include "ui_fixture.h"

namespace uitest {
namespace {

// A window 400 high at the top-left of the canvas holding ten 100-high rows
// 20 apart (1180 high in all), each a button counting its clicks.
struct ScrollList : UiWorld {
  GameObject* window = nullptr;
  GameObject* content = nullptr;
  ui::ScrollRect* scroll = nullptr;
  int clicks[10] = {};

  void SetUp() override {
    UiWorld::SetUp();
    window = &ui::anchored(*root, "Window", ui::TopLeft, {0, 100}, {600, 400});
    window->add<ui::Image>(Color(1, 1, 1, 0));
    window->add<ui::RectMask>();
    content = &ui::anchored(*window, "Content", ui::Top, {0, 0}, {600, 0});
    auto& list = content->add<ui::VerticalLayout>();
    list.spacing = 20;
    for (int i = 0; i < 10; ++i) counter(*content, "row" + std::to_string(i), {0, 0}, {500, 100}, clicks[i]);
    scroll = &window->add<ui::ScrollRect>();
    scroll->content = content->ref();
    scroll->wheelStep = 50;
    scroll->keyStep = 120;
    frame();
  }
  // Window pixels of row i's centre (the window is 720 x 1280: canvas units).
  Vec2 rowCentre(int i) { return ui::layoutOf(*content->child(static_cast<size_t>(i))).canvasCenter(); }
};

TEST_F(ScrollList, RowsStackFromTheTopAndTheWindowShowsThePartInsideIt) {
  EXPECT_EQ(rowCentre(0).y, 150);
  EXPECT_EQ(rowCentre(1).y, 270);
  EXPECT_EQ(rowCentre(0).x, 300) << "centred across";
  EXPECT_FLOAT_EQ(scroll->maxPosition(), 1180 - 400);
  tap(rowCentre(1));
  EXPECT_EQ(clicks[1], 1);
  tap(rowCentre(5));  // at y 630: below the window
  EXPECT_EQ(clicks[5], 0) << "a row outside the window cannot be pressed";
}

TEST_F(ScrollList, TheWheelTheKeysAndADragScrollWithinBounds) {
  world.input.pointerMove({300, 300});
  world.input.scroll({0, -3});  // three notches toward the player: further down the list
  frame();
  EXPECT_FLOAT_EQ(scroll->position, 150);
  EXPECT_EQ(rowCentre(0).y, 0);

  world.input.keyDown(Key::Down);
  frame();
  world.input.keyUp(Key::Down);
  frame();
  EXPECT_FLOAT_EQ(scroll->position, 270);

  world.input.scroll({0, 100});
  frame();
  EXPECT_FLOAT_EQ(scroll->position, 0) << "not above the top";

  // A drag that starts on a row scrolls the list and does not press the row.
  press({300, 400});
  moveTo({300, 380});
  moveTo({300, 200});
  EXPECT_TRUE(scroll->dragging());
  release({300, 200});
  EXPECT_FLOAT_EQ(scroll->position, 200);
  for (int c : clicks) EXPECT_EQ(c, 0);

  press({300, 150});
  moveTo({300, -3000});
  release({300, -3000});
  EXPECT_FLOAT_EQ(scroll->position, scroll->maxPosition()) << "not below the end";
  tap(rowCentre(9));
  EXPECT_EQ(clicks[9], 1) << "the last row, scrolled into view, takes a tap";
}

TEST_F(ScrollList, TheWheelOutsideTheWindowLeavesTheListAlone) {
  world.input.pointerMove({300, 900});
  world.input.scroll({0, -3});
  frame();
  EXPECT_FLOAT_EQ(scroll->position, 0);
}

TEST_F(ScrollList, RowsOutsideTheWindowAreDrawnClipped) {
  TextAndTriangleRecordingBackend backend;
  ui::drawUi(events(), backend, Letterbox::fit(testcanvas::kSize, backend.outputSize()));
  // The clip in force when the last row was drawn is the window's.
  EXPECT_FLOAT_EQ(backend.clip.y, 100);
  EXPECT_FLOAT_EQ(backend.clip.h, 400);
}

// A thousand rows behind the same window: only those the window shows are
// drawn, hit-tested or given the focus; the runner still knows of the rest.
struct LongList : UiWorld {
  GameObject* content = nullptr;
  ui::ScrollRect* scroll = nullptr;
  int clicks = 0;

  void SetUp() override {
    UiWorld::SetUp();
    auto& window = ui::anchored(*root, "Window", ui::TopLeft, {0, 100}, {600, 400});
    window.add<ui::Image>(Color(1, 1, 1, 0));
    window.add<ui::RectMask>();
    content = &ui::anchored(window, "Content", ui::Top, {0, 0}, {600, 0});
    content->add<ui::VerticalLayout>().spacing = 20;
    for (int i = 0; i < 1000; ++i) counter(*content, std::to_string(i), {0, 0}, {500, 100}, clicks);
    scroll = &window.add<ui::ScrollRect>();
    scroll->content = content->ref();
    frame();
  }
  // The rows a walk of the UI comes to, by name.
  std::vector<std::string> walkedRows() {
    std::vector<std::string> rows;
    ui::walkUi(events().rootCanvases(), {}, [&](const ui::UiNode& n) {
      if (n.object->parent() == content) rows.push_back(n.object->name);
    });
    return rows;
  }
};

TEST_F(LongList, OnlyTheRowsInTheWindowAreWalked) {
  EXPECT_EQ(walkedRows(), (std::vector<std::string>{"0", "1", "2", "3"}));
  scroll->scrollTo(500 * 120 + 30);  // row 500 begins 30 above the window's top
  frame();
  EXPECT_EQ(walkedRows(), (std::vector<std::string>{"500", "501", "502", "503"}));
  tap(ui::windowCentre(world, *content->child(501)));
  EXPECT_EQ(clicks, 1) << "a row scrolled far down takes its tap";
}

TEST_F(LongList, OnlyTheRowsInTheWindowAreDrawn) {
  TextAndTriangleRecordingBackend backend;
  ui::drawUi(events(), backend, Letterbox::fit(testcanvas::kSize, backend.outputSize()));
  EXPECT_LE(backend.calls.size(), 6u) << "the window and the four rows it shows";
}

TEST_F(LongList, TheRunnerStillKnowsTheRowsScrolledAway) {
  auto all = ui::respondingControls(world);
  ASSERT_EQ(all.size(), 1000u);
  EXPECT_TRUE(all[2].reached());
  EXPECT_EQ(all[3].kind, ui::ControlReach::Kind::Clipped) << "its centre is just below the window";
  EXPECT_EQ(all[5].kind, ui::ControlReach::Kind::Clipped);
  EXPECT_EQ(all[999].kind, ui::ControlReach::Kind::OffScreen) << "far below the screen itself";
  EXPECT_EQ(ui::controlNames(world), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(LongList, ARowHiddenOrGrownWithinAFrameMovesTheRowsBelowAtOnce) {
  const float before = ui::layoutOf(*content->child(2)).canvasCenter().y;
  content->child(0)->setActive(false);
  EXPECT_FLOAT_EQ(ui::layoutOf(*content->child(2)).canvasCenter().y, before - 120);
  content->child(1)->get<ui::RectTransform>()->sizeDelta.y = 160;
  EXPECT_FLOAT_EQ(ui::layoutOf(*content->child(2)).canvasCenter().y, before - 60);
  EXPECT_FLOAT_EQ(scroll->maxPosition(), 999 * 120 - 20 + 60 - 400);
}

}  // namespace
}  // namespace uitest
