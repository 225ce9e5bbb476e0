// What the keyboard focus costs: the controls it may move to are worked out
// again when the UI changes, not on every frame, and it still follows the UI.
#include "engine/ui/focus.h"

#include "engine/ui/event_system.h"

#include "ui_fixture.h"

namespace uitest {
namespace {

struct TwoButtons : UiWorld {
  int clicks[2] = {};
  ui::Button* left = nullptr;
  ui::Button* right = nullptr;

  void SetUp() override {
    UiWorld::SetUp();
    left = &counter(*root, "left", {200, 600}, {200, 100}, clicks[0]);
    right = &counter(*root, "right", {520, 600}, {200, 100}, clicks[1]);
    frame();
  }
  ui::FocusNavigator& focus() { return events().focus(); }
  void key(Key k) {
    world.input.keyDown(k);
    frame();
    world.input.keyUp(k);
    frame();
  }
};

TEST_F(TwoButtons, AStillScreenIsHitTestedOnce) {
  const auto before = focus().reachWorkedOut();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(focus().reachWorkedOut(), before) << "nothing changed";
  key(Key::Right);
  EXPECT_EQ(focus().focused(), right);
  EXPECT_EQ(focus().reachWorkedOut(), before) << "the focus moved among the same controls";
}

TEST_F(TwoButtons, ArtThatTakesNoPressMovesWithoutAHitTestAndWhatCatchesPressesIsFollowed) {
  // A busy spinner over the screen, turning every frame, as the splash's does.
  auto& spinner = ui::anchored(*root, "spinner", ui::TopLeft, {100, 500}, {300, 300});
  spinner.add<ui::Image>(Color(1, 1, 1, 1)).raycastTarget = false;
  frame();
  const auto before = focus().reachWorkedOut();
  for (int i = 0; i < 30; ++i) {
    spinner.rotateZ(12);  // a whole turn in 30 frames
    frame();
  }
  EXPECT_EQ(focus().reachWorkedOut(), before) << "the spinner takes no press: nothing it does changes the reach";
  EXPECT_EQ(focus().focused(), left);

  // The same art catching presses covers the left button: the focus leaves it.
  spinner.get<ui::Image>()->raycastTarget = true;
  frame();
  EXPECT_EQ(focus().focused(), right);
  EXPECT_GT(focus().reachWorkedOut(), before);

  // A screen-sized control whose own picture takes no press, and a badge at its
  // centre hung from a holder that takes none either: a press there lands on
  // the badge, which hands it to no control.
  world.destroy(&spinner);
  int bigClicks = 0;
  auto& big = counter(*root, "big", {360, 640}, {720, 1280}, bigClicks);
  big.object().get<ui::Image>()->raycastTarget = false;
  auto& holder = ui::anchored(*root, "holder", ui::TopLeft, {0, 0}, {720, 1280});
  ui::anchored(holder, "badge", ui::TopLeft, {330, 610}, {60, 60}).add<ui::Image>(Color(1, 0, 0, 1));
  frame();
  key(Key::Tab);
  key(Key::Tab);
  EXPECT_NE(focus().focused(), &big) << "the press at its centre lands on the badge, which is no one's";
  // The holder moved into the control: every press-catcher keeps its place and
  // its turn in the draw order, but the press on the badge is now the control's.
  holder.setParent(&big.object(), /*keepWorldPosition=*/true);
  frame();
  key(Key::Tab);
  key(Key::Tab);
  EXPECT_EQ(focus().focused(), &big) << "the badge hands its presses to the control it now hangs from";
}

TEST_F(TwoButtons, TheFocusFollowsControlsThatMoveComeAndGo) {
  ASSERT_EQ(focus().focused(), left);
  // Nothing lies below; then the right one moves under the left one, and a move down finds it.
  key(Key::Down);
  ASSERT_EQ(focus().focused(), left);
  right->object().get<ui::RectTransform>()->anchoredPosition = {100, 900};
  key(Key::Down);
  EXPECT_EQ(focus().focused(), right);
  key(Key::Enter);
  EXPECT_EQ(clicks[1], 1);

  // Covered by a panel: the panel's own button takes the focus.
  int panelClicks = 0;
  auto& panel = ui::anchored(*root, "panel", ui::TopLeft, {0, 0}, {720, 1280});
  panel.add<ui::Image>(Color(0, 0, 0, 0.5f));
  counter(panel, "ok", {360, 900}, {200, 100}, panelClicks);
  frame();
  EXPECT_EQ(focus().focused()->object().name, "ok");

  // Gone again: the focus comes back to the screen's own controls.
  world.destroy(&panel);
  frame();
  frame();
  ASSERT_TRUE(focus().focused());
  EXPECT_NE(focus().focused()->object().name, "ok");
  right->interactable = false;
  frame();
  EXPECT_EQ(focus().focused(), left) << "a control that stops responding loses the focus";
}

TEST_F(TwoButtons, AControlThatStopsTakingTheFocusLosesItAtOnce) {
  key(Key::Right);
  ASSERT_EQ(focus().focused(), right);
  // Nothing else on screen changes: the flag alone must be noticed.
  right->takesFocus = false;
  frame();
  EXPECT_EQ(focus().focused(), left);
  key(Key::Tab);
  EXPECT_EQ(focus().focused(), left) << "Tab finds nothing else to go to";
  right->takesFocus = true;
  key(Key::Tab);
  EXPECT_EQ(focus().focused(), right) << "taking the focus again, it is reachable at once";
}

}  // namespace
}  // namespace uitest
