/*
 * Finds where a UI object lies by working down its tree, each step turning the parent's Layout
 * into the child's. layoutOf gathers the ancestors and runs childLayout on them from the top;
 * childLayout solves the anchors, or goes through slottedLayout when the parent stacks its
 * children. Both end in applyTransform, which needs pivotPoint already set.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"

namespace eng::ui {

Layout canvasLayout(Vec2 canvasSize) {
  Layout l;
  l.rect = {0, 0, canvasSize.x, canvasSize.y};
  l.pivotPoint = l.rect.center();
  return l;
}

namespace {

// o's own scale and turn, about its pivot, over the parent's map.
void applyTransform(Layout& l, const Layout& parent, const GameObject& o) {
  Vec3 s = o.localScale();
  float turn = o.localRotation().zDegrees();
  if (s.x == 1 && s.y == 1 && turn == 0) {
    l.toCanvas = parent.toCanvas;
  } else {
    // The scale and turn go into the map alone: rect stays unscaled, so children are laid out
    // against the unscaled size.
    l.toCanvas = parent.toCanvas * Affine2::about(l.pivotPoint, turn, {s.x, s.y});
  }
}

}  // namespace

Layout childLayout(const Layout& parent, const GameObject& o) {
  const Rect& p = parent.rect;
  // An enabled list on the parent overrides the child's own anchors and position.
  if (const GameObject* up = o.parent())
    if (auto* list = up->get<VerticalLayout>(); list && list->enabled())
      return slottedLayout(parent, o, list->slotOf(o, p.w));
  Layout l;
  if (auto* rt = o.get<RectTransform>()) {
    Vec2 a0 = p.at(rt->anchorMin), a1 = p.at(rt->anchorMax);
    Vec2 size = (a1 - a0) + rt->sizeDelta;
    Vec2 anchorRef = a0 + Vec2{(a1.x - a0.x) * rt->pivot.x, (a1.y - a0.y) * rt->pivot.y};
    l.pivotPoint = anchorRef + rt->anchoredPosition;
    // With a parent at x 0, 1000 wide, anchors 0 to 1, pivot 0.5 and sizeDelta.x -40: size 960,
    // pivot at 500, left edge at 20.
    l.rect = {l.pivotPoint.x - size.x * rt->pivot.x, l.pivotPoint.y - size.y * rt->pivot.y, size.x, size.y};
  } else {
    l.rect = p;
    l.pivotPoint = p.center();
  }
  applyTransform(l, parent, o);
  return l;
}

Layout slottedLayout(const Layout& parent, const GameObject& o, const Rect& slot) {
  Layout l;
  const Rect& p = parent.rect;
  l.rect = {p.x + slot.x, p.y + slot.y, slot.w, slot.h};
  l.pivotPoint = l.rect.center();
  applyTransform(l, parent, o);
  return l;
}

Layout layoutOf(const GameObject& o) {
  // The chain from the top of the tree (its outermost canvas, or its topmost
  // ancestor) down to o.
  std::vector<const GameObject*> chain;
  size_t rootAt = 0;
  bool rootIsCanvas = false;
  for (const GameObject* a = &o; a; a = a->parent()) {
    chain.push_back(a);
    if (a->get<Canvas>()) {
      // Overwritten at each canvas on the way up, so the outermost wins.
      rootAt = chain.size() - 1;
      rootIsCanvas = true;
    }
  }
  if (!rootIsCanvas) rootAt = chain.size() - 1;
  Layout l = canvasLayout(canvasSizeOf(o.world()));
  for (size_t i = rootAt + 1; i-- > 0;) {
    if (i == rootAt && rootIsCanvas) continue;  // a root canvas is the whole canvas
    l = childLayout(l, *chain[i]);
  }
  return l;
}

}  // namespace eng::ui
