/*
 * Stacks a list's children into cached slots and turns wheel, key and drag input into a clamped
 * offset of the content. placeAll fills the slot table, slots() refreshes it when the frame or the
 * child count differs, and slotOf is a search through forEachSlot. contentHeight feeds
 * maxPosition, which bounds the moves; moveTo stores the position and writes it to the content's
 * RectTransform.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {
namespace {

Vec2 sizeOf(const GameObject& o) {
  auto* rt = o.get<RectTransform>();
  return rt ? rt->sizeDelta : Vec2{100, 100};
}

bool isUnder(const GameObject* o, const GameObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

void VerticalLayout::placeAll() const {
  slots_.clear();
  float y = padding;
  for (GameObject* k : object().children()) {
    if (k->destroyed() || !k->activeSelf()) continue;
    const Vec2 s = sizeOf(*k);
    // With padding 10, spacing 5 and heights 40 and 60, the tops are 10 and 55 and contentHeight
    // gives 125.
    slots_.push_back({k, y, s});
    y += s.y + spacing;
  }
  placedFrame_ = world().clock.frame;
  placedChildren_ = object().childCount();
}

const std::vector<VerticalLayout::Slot>& VerticalLayout::slots() const {
  if (placedFrame_ != world().clock.frame || placedChildren_ != object().childCount()) placeAll();
  return slots_;
}

float VerticalLayout::contentHeight() const {
  const auto& all = slots();
  return all.empty() ? 2 * padding : all.back().top + all.back().size.y + padding;
}

Rect VerticalLayout::slotOf(const GameObject& child, float width) const {
  // Returned as it is when the child has no slot, for example while inactive.
  Rect found;
  forEachSlot(width, [&](const GameObject& k, const Rect& slot) {
    if (&k != &child) return true;
    found = slot;
    return false;
  });
  return found;
}

void VerticalLayout::forEachSlot(float width, const std::function<bool(GameObject&, const Rect&)>& visit,
                                 float fromY) const {
  bool placedAgain = false;
  float resumeAt = 0;  // after the slots were worked out again: where the next one not yet visited starts
  bool resuming = false;
  while (true) {
    const auto& all = slots();
    // Binary search, which relies on the slots running downward in order. After a rebuild the walk
    // goes on at the first slot starting at or below the last visited one's bottom, so entries
    // already visited are not repeated.
    auto it = resuming ? std::partition_point(all.begin(), all.end(), [&](const Slot& s) { return s.top < resumeAt; })
                       : std::partition_point(all.begin(), all.end(),
                                              [&](const Slot& s) { return s.top + s.size.y < fromY; });
    bool stale = false;
    for (; it != all.end(); ++it) {
      GameObject& k = *it->child;
      // One that changed this frame after the slots were worked out: work them out again.
      if (!placedAgain && (k.destroyed() || !k.activeSelf() || !(sizeOf(k) == it->size))) {
        stale = true;
        break;
      }
      if (!visit(k, Rect{(width - it->size.x) * 0.5f, it->top, it->size.x, it->size.y})) return;
      resumeAt = it->top + it->size.y;
      resuming = true;
    }
    if (!stale) return;
    placeAll();
    placedAgain = true;
  }
}

float ScrollRect::maxPosition() const {
  const GameObject* c = content.get();
  if (!c) return 0;
  auto* list = c->get<VerticalLayout>();
  float contentH = list ? list->contentHeight() : sizeOf(*c).y;
  // Content 800 tall in a window of 500 can scroll 300; shorter content gives 0, which also keeps
  // moveTo's clamp range valid.
  return std::max(0.0f, contentH - layoutOf(object()).rect.h);
}

void ScrollRect::scrollTo(float p) { moveTo(p, maxPosition()); }

void ScrollRect::moveTo(float p, float most) {
  position = std::clamp(std::isfinite(p) ? p : 0.0f, 0.0f, most);
  // Negative because y grows downward: scrolling further moves the content up.
  if (auto* c = content.get())
    if (auto* rt = c->get<RectTransform>()) rt->anchoredPosition.y = -position;
}

void ScrollRect::onUpdate() {
  const Input& in = world().input;
  auto* events = world().findSystem<EventSystem>();
  Vec2 at = windowLetterbox(world()).screenToCanvas(in.pointer);
  const float most = maxPosition();  // once a frame: it adds up every entry
  // Only where the list shows through: a panel over it takes its own presses.
  const bool asked = in.wheel.y != 0 || in.pointerPressed;
  // The hit test runs only on frames with a wheel turn or a new press.
  const bool over = asked && events && isUnder(events->hitAt(in.pointer).target, object());

  if (in.wheel.y != 0 && over) moveTo(position - in.wheel.y * wheelStep, most);
  if (in.pressed(Key::Down)) moveTo(position + keyStep, most);
  if (in.pressed(Key::Up)) moveTo(position - keyStep, most);

  if (in.pointerPressed && over) {
    tracking_ = true;
    dragging_ = false;
    pressY_ = at.y;
    pressPosition_ = position;
  }
  if (tracking_ && in.pointerHeld) {
    float moved = at.y - pressY_;
    if (!dragging_ && std::fabs(moved) >= dragThreshold) {
      dragging_ = true;
      if (events) events->cancelPress();  // a drag over an entry scrolls; it does not press the entry
    }
    // Measured from where the press began, not from the last frame: pressed at y 400 with position
    // 100, a pointer now at 370 gives 130.
    if (dragging_) moveTo(pressPosition_ - moved, most);
  }
  if (!in.pointerHeld) tracking_ = dragging_ = false;
  moveTo(position, most);  // entries come and go: stay within what they allow
}

}  // namespace eng::ui
