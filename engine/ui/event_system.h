#pragma once
// The UI's place in the frame. Created on first use (a canvas creates it):
// world.system<ui::EventSystem>().
//
// Presses. A press belongs to the topmost raycast target under the pointer
// (later siblings and children over parents, higher canvas sortOrder over
// lower). Its control is the first control found walking up from that object.
// - On a control that responds (active, interactable, not locked or passed
//   through by a canvas group): the press belongs to that control until
//   released. selected() reports it while held; it fires when the pointer is
//   released over it again, not when released elsewhere.
// - On any other raycast target (a blocker panel, a disabled button): nothing is
//   selected, but the press is still the UI's.
// pointerOverUi() is true while either kind of press is held, so the game
// steers only when it is false: selected() != null implies pointerOverUi().
//
// It also draws every canvas (a RenderSystem layer at order 100) and the focus
// ring over them (order 150), and places UI
// objects in the world (World::uiWorldPoint).
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "engine/ui/selectable.h"
#include "engine/ui/walk.h"

namespace eng::ui {

// Window pixels <-> canvas units, for the world's input screen size and canvas.
Letterbox windowLetterbox(const World& world);

class EventSystem : public System {
 public:
  explicit EventSystem(World& world);

  static constexpr int kDrawOrder = 100;
  static constexpr int kFocusDrawOrder = 150;    // over every canvas, under the ad overlay
  static constexpr int kTooltipDrawOrder = 160;  // over the focus ring

  // The keyboard and gamepad focus; it reads the keys after the pointer's presses.
  FocusNavigator& focus() { return focus_; }
  const FocusNavigator& focus() const { return focus_; }

  // The object of the control the held press belongs to, or null.
  GameObject* selected() const;
  // A press that began on the UI (a control or any other raycast target) is held.
  bool pointerOverUi() const { return pressActive_ && pressOnUi_; }
  // Takes the held press away from its control, which then neither fires nor
  // shows pressed; the press stays the UI's until released (a list that turned
  // the press into a scroll does this).
  void cancelPress();
  // The control to draw pressed: held, with the pointer over it now.
  const Selectable* feedbackControl() const { return pressedOver_ ? pressed_.get() : nullptr; }
  // The control the mouse rests over with no press held, if it responds: it
  // draws a little larger, and its tooltip shows beside it (a layer at order
  // kTooltipDrawOrder). Decided in each frame's UI events.
  const Selectable* hovered() const { return hovered_.get(); }

  // What a press at a point would land on: the topmost raycast target there
  // and the control above it (walking up from the target), if any.
  struct Hit {
    GameObject* target = nullptr;
    Selectable* control = nullptr;
    bool controlResponds = false;
    Layout controlLayout;
  };
  // The hit of a press at a point in window pixels; presses are tested the same way.
  Hit hitAt(Vec2 windowPixel);
  // The topmost raycast target at a point in window pixels, or null.
  GameObject* raycast(Vec2 windowPixel);
  // The control a press at that point would belong to (responding or not), or null.
  Selectable* controlAt(Vec2 windowPixel);

  // Root canvases in draw order.
  std::vector<Canvas*> rootCanvases();
  void addCanvas(Canvas& canvas);

  Letterbox windowLetterbox() const { return ui::windowLetterbox(world_); }

  void uiEvents() override;

 private:
  Hit hitTest(Vec2 canvasPoint);
  void press(Vec2 canvasPoint);
  void release(Vec2 canvasPoint);
  void dragTo(Vec2 canvasPoint);
  PointerEvent eventFor(const Layout& layout, Vec2 canvasPoint) const;

  World& world_;
  std::vector<Ref<Canvas>> canvases_;
  Ref<Selectable> pressed_;
  bool pressActive_ = false;  // the pointer is down on a press we track
  bool pressOnUi_ = false;    // that press began on a raycast target
  bool pressedOver_ = false;  // the pointer is over the pressed control now
  Ref<Selectable> hovered_;
  FocusNavigator focus_;
};

}  // namespace eng::ui
