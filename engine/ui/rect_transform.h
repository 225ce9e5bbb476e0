#pragma once
// Where a UI object sits on its canvas.
//
// Canvas units: the canvas has the size the game sets at start-up (the render
// system's canvasSize), whatever the window; the origin
// is the TOP LEFT corner, x grows to the right and y grows DOWNWARD. Every
// 0..1 fraction below follows the same rule: (0, 0) is the top left of the
// parent rect, (1, 1) its bottom right.
//
// The rect of an object, in its parent's units:
//   anchor box  = from parent.at(anchorMin) to parent.at(anchorMax)
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box.at(pivot) + anchoredPosition
//   rect        = the box of that size whose point `pivot` is the pivot point
// So with anchorMin == anchorMax the rect has size sizeDelta and sits at
// anchoredPosition from that anchor; with anchors (0,0)..(1,1) it stretches
// with its parent, sizeDelta then being how much larger it is.
//
// The object's local scale and z rotation apply about the pivot point and to
// everything under it (a pulsing counter, a spinning wheel). Its local
// position is not used: UI objects are placed only through this component.
#include "engine/core/object.h"
#include "engine/ui/geometry.h"

namespace eng::ui {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Its object is placed by the canvas, not by its parents (see GameObject::add).
  static constexpr bool kPlacedByCanvas = true;

  // Anchors and pivot at one point, a fixed size at an offset from it.
  void place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
  }
  // Stretched over the parent, inset by left, top, right, bottom.
  void stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
  }
};

// An object's rect and the map from the units of that rect to canvas units.
struct Layout {
  Rect rect;         // in the frame of the parent (before this object's scale/rotation)
  Affine2 toCanvas;  // that frame -> canvas units, this object's scale/rotation included
  Vec2 pivotPoint;   // the pivot, in the same frame as rect
  Vec2 canvasPivot() const { return toCanvas.apply(pivotPoint); }
  Vec2 canvasCenter() const { return toCanvas.apply(rect.center()); }
  Rect canvasBounds() const { return bounds(rect, toCanvas); }
};

// The whole canvas of this size: at 0, 0, no transform.
Layout canvasLayout(Vec2 canvasSize);
// The layout of an object given its parent's. An object without a RectTransform
// fills its parent; its scale and rotation still apply.
Layout childLayout(const Layout& parent, const GameObject& o);
// The same for a child that its parent's list places in `slot` (in the
// parent's rect, from its top-left corner; see VerticalLayout::slotOf).
Layout slottedLayout(const Layout& parent, const GameObject& o, const Rect& slot);
// The layout of any UI object, found by walking up to its canvas (a root
// canvas always covers the whole canvas; an object under no canvas is laid out
// as if its topmost ancestor were one).
Layout layoutOf(const GameObject& o);
// The axis-aligned box an object covers on the canvas.
inline Rect canvasRect(const GameObject& o) { return layoutOf(o).canvasBounds(); }

}  // namespace eng::ui
