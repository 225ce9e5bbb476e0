#pragma once
// Controls: what a press on the UI belongs to. The event system hands a control
// the press that began on it (or on any of its descendants without a control of
// their own), the drag while held and the release.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/geometry.h"

namespace eng::ui {

// Where the pointer is, in the control's own rect frame.
struct PointerEvent {
  Vec2 local;  // the pointer in the frame of `rect`
  Rect rect;   // the control's rect
};

class Selectable : public Component {
 public:
  bool interactable = true;
  // The screen's main control, where the keyboard and gamepad focus starts
  // (set by the screen layouts in content/).
  bool focusFirst = false;
  // Whether the keyboard and gamepad focus may land on it; off for what the
  // player was never asked to act on (a banner ad). A tap still reaches it.
  bool takesFocus = true;
  // Feedback, multiplied into the colours of the control's whole subtree.
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};  // while held with the pointer over it
  float pressedScale = 0.95f;              // about its centre, while held over it
  float hoverScale = 1.05f;                // about its centre, while the mouse rests over it
  // Said beside it while the mouse rests over it (a button with only an icon); empty: nothing.
  std::string tooltip;
  // While locked (not interactable, or under a group that is not): colours
  // drained toward grey by disabledGrey, then multiplied by disabledTint.
  Color disabledTint{0.9f, 0.9f, 0.9f, 0.85f};
  float disabledGrey = 0.8f;

  virtual void pointerDown(const PointerEvent&) {}
  virtual void drag(const PointerEvent&) {}
  // over: the release is over this control (not elsewhere).
  virtual void pointerUp(const PointerEvent&, bool /*over*/) {}
};

// Fires onClick when a press that began on it is released over it.
class Button : public Selectable {
 public:
  Button() = default;
  explicit Button(std::function<void()> handler) : onClick(std::move(handler)) {}

  std::function<void()> onClick;

  void pointerUp(const PointerEvent&, bool over) override;
};

}  // namespace eng::ui
