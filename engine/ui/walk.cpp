#include "engine/ui/walk.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/ui/scroll_view.h"

namespace eng::ui {
namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct Walker {
  const WalkOptions& options;
  const std::function<void(const UiNode&)>& visit;

  void walk(GameObject& o, UiNode node) {
    for (auto* g : o.getAll<CanvasGroup>()) {
      if (!g->enabled()) continue;
      node.alpha *= g->alpha;
      node.interactable = node.interactable && g->interactable;
      node.raycasts = node.raycasts && g->blocksRaycasts;
    }
    if (node.alpha <= 0) return;
    if (auto* mask = o.get<RectMask>(); mask && mask->enabled()) {
      node.clip = intersection(node.clip, node.layout.canvasBounds());
      if (node.clip.w <= 0 || node.clip.h <= 0) return;
    }
    if (options.feedback) {
      if (auto* control = o.get<Selectable>()) {
        // Greyed when locked; a group that only lets presses through keeps the look.
        if (!(control->interactable && control->isActiveAndEnabled() && node.interactable)) {
          node.tint = times(node.tint, control->disabledTint);
          node.grey = std::max(node.grey, control->disabledGrey);
        } else if (control == options.pressed || control == options.hovered) {
          const bool pressed = control == options.pressed;
          if (pressed) node.tint = times(node.tint, control->pressedTint);
          float s = pressed ? control->pressedScale : control->hoverScale;
          if (s != 1)
            node.layout.toCanvas = node.layout.toCanvas * Affine2::about(node.layout.rect.center(), 0, {s, s});
        }
      }
    }
    visit(node);
    if (auto* list = o.get<VerticalLayout>(); list && list->enabled()) return walkList(*list, node);
    // Copied: a visit may add children (a layout built while drawing).
    auto kids = o.children();
    for (auto* k : kids) {
      if (k->destroyed() || !k->activeSelf()) continue;
      UiNode child = node;
      child.object = k;
      child.layout = childLayout(node.layout, *k);
      walk(*k, child);
    }
  }

  // The children of a list, each in its slot; those wholly outside the window
  // are passed by, and once the slots run below it the rest are too.
  void walkList(const VerticalLayout& list, const UiNode& node) {
    const Rect& r = node.layout.rect;
    const Affine2& m = node.layout.toCanvas;
    const bool cull = !options.scrolledAway && !(node.clip == UiNode::kNoClip);
    const bool downward = m.b == 0 && m.c == 0 && m.d > 0;  // slots further on are lower on the canvas
    std::vector<std::pair<GameObject*, Rect>> shown;
    // The slots above the window are passed by without a look.
    const float fromY = cull && downward ? (node.clip.y - m.ty) / m.d - r.y : -1e30f;
    list.forEachSlot(
        r.w,
        [&](GameObject& k, const Rect& slot) {
          const Rect on = bounds({r.x + slot.x, r.y + slot.y, slot.w, slot.h}, m);
          if (cull && downward && on.y > node.clip.y + node.clip.h) return false;
          const Rect& c = node.clip;
          const bool touches = on.x <= c.x + c.w && c.x <= on.x + on.w && on.y <= c.y + c.h && c.y <= on.y + on.h;
          if (!cull || touches) shown.emplace_back(&k, slot);
          return true;
        },
        fromY);
    // Walked once the slots are known: a visit may add children.
    for (auto& [k, slot] : shown) {
      if (k->destroyed() || !k->activeSelf()) continue;
      UiNode child = node;
      child.object = k;
      child.layout = slottedLayout(node.layout, *k, slot);
      walk(*k, child);
    }
  }
};

}  // namespace

void walkUi(const std::vector<Canvas*>& rootCanvases, const WalkOptions& options,
            const std::function<void(const UiNode&)>& visit) {
  Walker w{options, visit};
  for (Canvas* c : rootCanvases) {
    if (!c || !c->isActiveAndEnabled()) continue;
    UiNode root{&c->object(), canvasLayout(canvasSizeOf(c->world())), 1, true, true, {1, 1, 1, 1}, 0};
    w.walk(c->object(), root);
  }
}

bool responds(const Selectable& control, const UiNode& node) {
  // Raycasts count here but not in the disabled look above.
  return control.interactable && control.isActiveAndEnabled() && node.interactable && node.raycasts;
}

}  // namespace eng::ui
