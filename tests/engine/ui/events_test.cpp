// Presses: hit testing order, who a press belongs to, when a control fires.
#include <functional>

#include "ui_fixture.h"

namespace uitest {
namespace {

// Button a spans x 100 to 300 and b spans 250 to 450, so x 290 lies in both and b wins as the
// later sibling. The icon fills x 110 to 150 inside a, so at x 130 raycast returns the icon
// itself, while controlAt climbs from it to the button that owns it. That climb is what lets the
// second tap count for a.
TEST_F(UiWorld, TopmostTargetIsTheLaterSiblingOrTheChild) {
  auto& panel = ui::image(*root, "panel", ui::fill(), Color::hex(0x202020));
  int a = 0, b = 0;
  auto& btnA = counter(panel.object(), "a", {200, 600}, {200, 100}, a);
  counter(panel.object(), "b", {350, 600}, {200, 100}, b);  // overlaps a's right half
  auto& icon = ui::image(btnA.object(), "icon", ui::at(ui::Left, {10, 0}, {40, 40}), Color{1, 0, 0});

  EXPECT_EQ(events().raycast({290, 600})->name, "b");
  EXPECT_EQ(events().raycast({130, 600}), &icon.object());
  EXPECT_EQ(events().controlAt({130, 600}), &btnA);  // the first control walking up
  EXPECT_EQ(events().raycast({50, 50}), &panel.object());
  EXPECT_EQ(events().controlAt({50, 50}), nullptr);

  tap({290, 600});
  tap({130, 600});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(UiWorld, HigherCanvasOrderIsOnTopWhateverTheCreationOrder) {
  int low = 0, high = 0;
  auto& overlay = ui::canvas(world, "overlay", 10);
  auto& game = ui::canvas(world, "game", 0);  // created later, drawn under
  counter(overlay, "top", {360, 640}, {200, 200}, high);
  counter(game, "under", {360, 640}, {200, 200}, low);
  tap({360, 640});
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);

  // Only the order changes here, from 10 to -1 against the game canvas's 0, so the next tap must
  // use the current value and not an order remembered from creation.
  overlay.get<ui::Canvas>()->sortOrder = -1;
  tap({360, 640});
  EXPECT_EQ(low, 1);
  // Equal orders: the later canvas is on top.
  overlay.get<ui::Canvas>()->sortOrder = 0;
  EXPECT_EQ(events().raycast({360, 640})->name, "under");
}

TEST_F(UiWorld, FiresOnceOnReleaseOverTheControl) {
  int clicks = 0;
  counter(*root, "ok", {360, 640}, {300, 120}, clicks);
  press({360, 640});
  frame();
  frame();
  EXPECT_EQ(clicks, 0);
  // The control covers 210 to 510 by 580 to 700, so this release is away from the press point but
  // still inside. Small movement over the control must not cancel the click.
  release({400, 660});
  EXPECT_EQ(clicks, 1);
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, ReleaseElsewhereDoesNotFireButComingBackDoes) {
  int clicks = 0;
  counter(*root, "ok", {360, 640}, {300, 120}, clicks);
  press({360, 640});
  // The control's bottom edge is at y 700, so y 900 is well outside it.
  moveTo({360, 900});
  release({360, 900});
  EXPECT_EQ(clicks, 0);

  // Leaving the control does not end the press. Whether it fires is decided by where the pointer
  // is at release, so a detour outside costs nothing if the pointer comes back first.
  press({360, 640});
  moveTo({360, 900});
  moveTo({380, 650});
  release({380, 650});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, PressStartedOffAControlDoesNotFireItOnRelease) {
  int clicks = 0;
  counter(*root, "ok", {360, 640}, {300, 120}, clicks);
  // The press lands on empty canvas above the control, so no control owns it. Arriving over the
  // button later must not hand the press to it.
  press({360, 100});
  moveTo({360, 640});
  release({360, 640});
  EXPECT_EQ(clicks, 0);
}

// Records what the event system reports when the game's per-frame hooks run.
struct SelectionProbe : Component {
  // Both vectors gain one entry per update, so the same index in each describes the same frame.
  std::vector<GameObject*> seen;
  std::vector<bool> overUi;
  // Sampling inside onUpdate shows what game code sees during a frame. The test below expects the
  // press to be visible in its own frame, which means input has to be handled before the update
  // hooks run.
  void onUpdate() override {
    auto& es = world().system<ui::EventSystem>();
    seen.push_back(es.selected());
    overUi.push_back(es.pointerOverUi());
  }
};

TEST_F(UiWorld, HeldControlIsSelectedFromThePressFrameUntilRelease) {
  int clicks = 0;
  auto& btn = counter(*root, "ok", {360, 640}, {300, 120}, clicks);
  auto& probe = world.create("probe").add<SelectionProbe>();
  // This idle frame gives the first sample, nullptr and false. The press, move and release then
  // add one each, and comparing whole vectors also catches a helper that runs more or fewer frames
  // than one.
  frame();
  press({360, 640});
  moveTo({360, 1000});  // dragged off: still the UI's press
  release({360, 1000});
  EXPECT_EQ(probe.seen, (std::vector<GameObject*>{nullptr, &btn.object(), &btn.object(), nullptr}));
  EXPECT_EQ(probe.overUi, (std::vector<bool>{false, true, true, false}));

  // A press on empty canvas is not the UI's.
  press({50, 50});
  EXPECT_EQ(probe.seen.back(), nullptr);
  EXPECT_FALSE(probe.overUi.back());
  release({50, 50});
}

struct BlockCase {
  const char* what;
  // The callback receives every level from the button up to the canvas, so a case can switch off
  // the control itself or something above it.
  std::function<void(ui::Button&, GameObject& holder, ui::CanvasGroup& group, GameObject& canvas)> change;
  bool absorbed;  // the press is still the UI's (something there catches it)
};

class NotResponding : public UiWorld, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(NotResponding, ControlNeitherFiresNorIsSelected) {
  const BlockCase& c = GetParam();
  auto& holder = ui::stretch(*root, "holder");
  auto& group = ui::group(holder);
  int clicks = 0;
  auto& btn = counter(holder, "btn", {360, 640}, {300, 120}, clicks);
  // The change is made before the press, so the control must be refused from the start. Losing the
  // ability to respond while held is tested separately.
  c.change(btn, holder, group, *root);

  press({360, 640});
  EXPECT_EQ(events().selected(), nullptr) << c.what;
  EXPECT_EQ(events().pointerOverUi(), c.absorbed) << c.what;
  release({360, 640});
  EXPECT_EQ(clicks, 0) << c.what;
  // The query must agree with the event system in every case, including those where the press is
  // absorbed but the button does nothing.
  EXPECT_FALSE(ui::responds(world, btn.object())) << c.what;
}

// Turning off interaction or the button component leaves something that still catches the press,
// so it stays the UI's. Hiding, fading out, letting presses through or disabling the canvas leaves
// nothing to hit. The alpha of -0.02 must count as faded out just as 0 does, which a plain
// comparison for equality with zero would miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotResponding,
    ::testing::Values(
        BlockCase{"not interactable", [](ui::Button& b, auto&, auto&, auto&) { b.interactable = false; }, true},
        BlockCase{"button component disabled", [](ui::Button& b, auto&, auto&, auto&) { b.setEnabled(false); }, true},
        BlockCase{"hidden", [](ui::Button& b, auto&, auto&, auto&) { b.object().setActive(false); }, false},
        BlockCase{"parent hidden", [](auto&, GameObject& h, auto&, auto&) { h.setActive(false); }, false},
        BlockCase{"group not interactable", [](auto&, auto&, ui::CanvasGroup& g, auto&) { g.interactable = false; },
                  true},
        BlockCase{"group lets presses through",
                  [](auto&, auto&, ui::CanvasGroup& g, auto&) { g.blocksRaycasts = false; }, false},
        BlockCase{"group faded out", [](auto&, auto&, ui::CanvasGroup& g, auto&) { g.alpha = 0; }, false},
        BlockCase{"group faded below zero", [](auto&, auto&, ui::CanvasGroup& g, auto&) { g.alpha = -0.02f; }, false},
        BlockCase{"canvas disabled",
                  [](auto&, auto&, auto&, GameObject& canvas) { canvas.get<ui::Canvas>()->setEnabled(false); },
                  false}));

// The blocker is created after the button and fills the canvas, so it is on top. Its own colour
// alpha of 0 does not let presses through, unlike a group alpha of 0 in the cases above.
TEST_F(UiWorld, BlockerPanelAbsorbsPressesUntilHidden) {
  int clicks = 0;
  counter(*root, "spin", {360, 640}, {300, 120}, clicks);
  auto& blocker = ui::image(*root, "noClickPanel", ui::fill(), Color{0, 0, 0, 0});  // invisible, still catches
  press({360, 640});
  EXPECT_EQ(events().selected(), nullptr);
  EXPECT_TRUE(events().pointerOverUi());
  release({360, 640});
  EXPECT_EQ(clicks, 0);

  blocker.object().setActive(false);
  tap({360, 640});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, ControlThatStopsRespondingWhileHeldDoesNotFire) {
  int clicks = 0;
  auto& btn = counter(*root, "ok", {360, 640}, {300, 120}, clicks);
  press({360, 640});
  // The button accepted the press while it could respond, so it must be checked again at release
  // for the click to be refused.
  btn.interactable = false;
  release({360, 640});
  EXPECT_EQ(clicks, 0);

  btn.interactable = true;
  press({360, 640});
  // The held control disappears in the middle of a press. No frame is run before the checks, so
  // selected() must already give null and not a stale pointer, while the press keeps its UI
  // ownership until release.
  world.destroy(&btn.object());
  EXPECT_EQ(events().selected(), nullptr);
  EXPECT_TRUE(events().pointerOverUi());  // the press is still the UI's
  release({360, 640});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(events().pointerOverUi());
}

TEST_F(UiWorld, PressAndReleaseWithinOneFrameIsATap) {
  int clicks = 0;
  counter(*root, "ok", {360, 640}, {300, 120}, clicks);
  // Both events arrive before the single frame runs. Looking only at the final pointer state would
  // show it up and lose the tap, so the events must be handled in order.
  world.input.pointerDown({360, 640});
  world.input.pointerUp({360, 640});
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events().selected(), nullptr);

  // A quick double tap: let go and pressed again within one frame. The first
  // press ends (and fires) before the second begins.
  press({360, 640});
  // The button is already held from the previous frame. The up ends that press and brings the
  // count from 1 to 2, then the down starts a new press, which explains why a control is still
  // selected after the frame. The final release makes it 3.
  world.input.pointerUp({360, 640});
  world.input.pointerDown({360, 640});
  frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_NE(events().selected(), nullptr);
  release({360, 640});
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiWorld, HandlerMayDestroyItsOwnScreen) {
  auto& screen = ui::stretch(*root, "storeScreen");
  // The handler destroys the parent of the button that is calling it, so the event system must not
  // depend on that button once the callback has run.
  ui::button(screen, "closeStoreBtn", ui::at(ui::Center, {0, 0}, {200, 100}), {}, [&] { world.destroy(&screen); });
  tap({360, 640});
  frame();
  EXPECT_EQ(world.find("storeScreen"), nullptr);
  EXPECT_EQ(events().raycast({360, 640}), nullptr);
}

TEST_F(UiWorld, ScreenTemplateWorksUnderTheCanvasItIsCreatedUnder) {
  int closed = 0;
  // The builder is given only the world. The canvas comes from the parent passed to instantiate,
  // and both layout and hit testing must work from there.
  Template screen("Prefab/Screen/Test", [&closed](World& w) {
    auto& r = ui::root(w, "storeScreen");
    ui::button(r, "closeStoreBtn", ui::at(ui::TopRight, {-20, 20}, {80, 80}), {}, [&closed] { ++closed; });
    return &r;
  });
  GameObject* instance = world.instantiate(screen, root);
  ASSERT_NE(instance, nullptr);
  // The right edge is 720 - 20 = 700 and the width is 80, so x is 620. The tap at (660, 60) below
  // is the centre of this rect.
  EXPECT_EQ(ui::canvasRect(*instance->findChild("closeStoreBtn")), (ui::Rect{620, 20, 80, 80}));
  tap({660, 60});
  EXPECT_EQ(closed, 1);
}

TEST_F(UiWorld, PointerIsReadThroughTheWindowsLetterbox) {
  // The height matches the canvas, so the scale is 1 and window x is canvas x plus 360. The button
  // spans canvas x 10 to 110. Window x 60 maps to -300 and misses, while 420 maps to 60 and hits.
  world.input.screenWidth = 1440;  // twice as wide: bars of 360 pixels left and right
  world.input.screenHeight = 1280;
  int clicks = 0;
  counter(*root, "ok", {60, 640}, {100, 100}, clicks);
  tap({60, 640});  // in the left bar
  EXPECT_EQ(clicks, 0);
  tap({420, 640});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, TurnedAndScaledControlsAreHitWhereTheyAreDrawn) {
  int clicks = 0;
  auto& btn = counter(*root, "tall", {360, 640}, {40, 400}, clicks);
  // With the pivot in the middle the turn spins the button about (360, 640). It then covers 160 to
  // 560 by 620 to 660, so (500, 640) hits and (360, 780), which was inside before the turn,
  // misses.
  btn.object().get<ui::RectTransform>()->pivot = {0.5f, 0.5f};
  btn.object().get<ui::RectTransform>()->anchoredPosition = {360, 640};
  btn.object().setLocalEulerAngles({0, 0, 90});  // now wide and flat
  tap({500, 640});
  EXPECT_EQ(clicks, 1);
  tap({360, 780});
  EXPECT_EQ(clicks, 1);
  // A scale of zero leaves no area and no inverse transform, so the raycast must report a miss
  // even at the pivot.
  btn.object().setLocalScale(0);
  EXPECT_EQ(events().raycast({360, 640}), nullptr);
}

TEST_F(UiWorld, SliderFollowsTheDragWithinItsRange) {
  // The bar runs from x 100 to 500 over a range of 0 to 10, so x 300 gives 200 / 400 * 10 = 5 and
  // x 400 gives 7.5. Only x matters once dragging, and x 900 is clamped to 10.
  auto& s = ui::slider(*root, "volume", ui::at(ui::TopLeft, {100, 600}, {400, 40}),
                       {.minValue = 0, .maxValue = 10, .value = 2});
  std::vector<float> changes;
  s.onValueChanged = [&](float v) { changes.push_back(v); };
  press({300, 620});
  EXPECT_FLOAT_EQ(s.value(), 5);
  EXPECT_EQ(events().selected(), &s.object());
  moveTo({400, 700});  // off the bar: still dragging
  EXPECT_FLOAT_EQ(s.value(), 7.5f);
  moveTo({900, 620});
  EXPECT_FLOAT_EQ(s.value(), 10);
  release({900, 620});
  // Three values for four pointer steps: the release at x 900 leaves the value at 10 and so
  // reports nothing more.
  EXPECT_EQ(changes, (std::vector<float>{5, 7.5f, 10}));

  s.interactable = false;  // a progress bar
  // A responding slider would drop to 0 at its left end, so staying at 10 shows the tap was
  // ignored.
  tap({100, 620});
  EXPECT_FLOAT_EQ(s.value(), 10);
}

}  // namespace
}  // namespace uitest
