#pragma once
// A list that is longer than its window: the window (RectMask) shows only what
// lies inside it, the content (VerticalLayout) stacks its children from the
// top, and ScrollRect moves the content up and down with the mouse wheel, a
// drag of the pointer (also one that begins on a control inside: it is then a
// scroll, not a press) and the up and down keys (a gamepad's D-pad and stick).
#include <functional>
#include <vector>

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
//
// A child shows only within its slot's rows while the slot is out of the
// window of the list (the RectMask above): a child whose slot lies wholly
// outside it is neither drawn nor pressed, nor is anything under it, so a long
// list costs what its window shows (see walkUi).
class VerticalLayout : public Component {
 public:
  float spacing = 0;  // canvas units between two children
  float padding = 0;  // canvas units above the first child and below the last

  // The height the children take, paddings included.
  float contentHeight() const;
  // Where child `child` goes in this object's rect of the given width, from its top-left corner.
  Rect slotOf(const GameObject& child, float width) const;
  // Calls visit(child, slot) for each placed child in order whose slot ends at
  // or below `fromY` (in this object's rect, from its top), slots as slotOf
  // gives them, until visit returns false. Those above fromY cost nothing.
  void forEachSlot(float width, const std::function<bool(GameObject&, const Rect&)>& visit, float fromY = -1e30f) const;

 private:
  // Where the placed children go, worked out at most once a frame: again when
  // the children come or go, or one that is looked at has changed.
  struct Slot {
    GameObject* child;
    float top;
    Vec2 size;
  };
  const std::vector<Slot>& slots() const;
  void placeAll() const;

  mutable std::vector<Slot> slots_;
  mutable unsigned long long placedFrame_ = ~0ull;
  mutable size_t placedChildren_ = 0;  // object().childCount() then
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
  void moveTo(float p, float most);  // scrollTo with maxPosition() known

  bool tracking_ = false, dragging_ = false;
  float pressY_ = 0, pressPosition_ = 0;  // canvas y of the press, position when it began
};

}  // namespace eng::ui
