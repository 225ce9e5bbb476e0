#pragma once
// A list that is longer than its window: the window (RectMask) shows only what
// lies inside it, the content (VerticalLayout) stacks its children from the
// top, and ScrollRect moves the content up and down with the mouse wheel, a
// drag of the pointer (also one that begins on a control inside: it is then a
// scroll, not a press) and the up and down keys (a gamepad's D-pad and stick).
#include "engine/core/engine.h"
#include "engine/ui/geometry.h"

namespace eng::ui {

// Draws the subtree under its object only inside the object's rect, and lets
// presses reach that subtree only there.
class RectMask : public Component {};

// Places the active children of its object one under another from the top,
// each at its own height and width (sizeDelta), centred across, `spacing`
// apart, `padding` in from the top. The children's anchors and positions are
// not used.
class VerticalLayout : public Component {
 public:
  float spacing = 0;  // canvas units between two children
  float padding = 0;  // canvas units above the first child and below the last

  // The height the children take, paddings included.
  float contentHeight() const;
  // Where child `child` goes in this object's rect of the given width, from its top-left corner.
  Rect slotOf(const GameObject& child, float width) const;
};

// On the window of a list (which also carries a RectMask). Moves `content`, a
// top-anchored child of the window, so that `position` canvas units of it are
// scrolled past the window's top; position stays within what the content's
// height allows.
class ScrollRect : public Component {
 public:
  Ref<GameObject> content;   // carries a VerticalLayout (else its own rect's height counts)
  float wheelStep = 90;      // canvas units per notch of the wheel
  float keyStep = 190;       // canvas units per press of up or down
  float dragThreshold = 14;  // canvas units a press moves before it becomes a scroll

  float position = 0;

  // The most position can be: how much the content is taller than the window.
  float maxPosition() const;
  bool dragging() const { return dragging_; }
  // Scrolls to a position (clamped) and moves the content there.
  void scrollTo(float p);

  void onUpdate() override;

 private:
  bool tracking_ = false, dragging_ = false;
  float pressY_ = 0, pressPosition_ = 0;  // canvas y of the press, position when it began
};

}  // namespace eng::ui
