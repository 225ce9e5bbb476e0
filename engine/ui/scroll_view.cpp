/*
 * Stacks list entries and scrolls them behind a window. VerticalLayout computes the slots, while
 * ScrollRect turns wheel, keys and drags into a position. All movement goes through scrollTo,
 * which clamps it and shifts the content, so the stored position and the content's offset stay
 * together.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {
namespace {

template <class F>
void forEachPlaced(const GameObject& list, F&& f) {
  // Height and slots both use this filter; if they differed, the scroll range would not match the
  // entries shown.
  for (const GameObject* k : list.children())
    if (!k->destroyed() && k->activeSelf()) f(*k);
}

Vec2 sizeOf(const GameObject& o) {
  auto* rt = o.get<RectTransform>();
  return rt ? rt->sizeDelta : Vec2{100, 100};
}

bool isUnder(const GameObject* o, const GameObject& ancestor) {
  // Starts at o itself, so the ancestor counts as under itself, and a null o gives false.
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

float VerticalLayout::contentHeight() const {
  float h = 2 * padding;
  int n = 0;
  forEachPlaced(object(), [&](const GameObject& k) {
    h += sizeOf(k).y;
    ++n;
  });
  // Gaps lie only between entries: three of height 50 with spacing 5 and padding 10 give 20 + 150
  // + 10 = 180.
  return n > 1 ? h + spacing * static_cast<float>(n - 1) : h;
}

Rect VerticalLayout::slotOf(const GameObject& child, float width) const {
  float y = padding;
  Rect slot;
  bool found = false;
  forEachPlaced(object(), [&](const GameObject& k) {
    // Returning ends only this one visit, so the flag is what stops later entries from being
    // handled.
    if (found) return;
    Vec2 s = sizeOf(k);
    if (&k == &child) {
      slot = {(width - s.x) * 0.5f, y, s.x, s.y};
      found = true;
    }
    y += s.y + spacing;
  });
  // Still a zero rect when the child is inactive, destroyed or not in the list.
  return slot;
}

float ScrollRect::maxPosition() const {
  const GameObject* c = content.get();
  if (!c) return 0;
  auto* list = c->get<VerticalLayout>();
  float contentH = list ? list->contentHeight() : sizeOf(*c).y;
  // Content 500 high in a window of 300 can scroll 200; shorter content cannot scroll at all.
  return std::max(0.0f, contentH - layoutOf(object()).rect.h);
}

void ScrollRect::scrollTo(float p) {
  // NaN would pass through clamp unchanged, so a value that is not finite becomes 0 first.
  position = std::clamp(std::isfinite(p) ? p : 0.0f, 0.0f, maxPosition());
  // With y pointing down, a negative offset lifts the content past the window's top.
  if (auto* c = content.get())
    if (auto* rt = c->get<RectTransform>()) rt->anchoredPosition.y = -position;
}

void ScrollRect::onUpdate() {
  const Input& in = world().input;
  auto* events = world().findSystem<EventSystem>();
  Vec2 at = windowLetterbox(world()).screenToCanvas(in.pointer);
  // Only where the list shows through: a panel over it takes its own presses.
  bool over = events && isUnder(events->hitAt(in.pointer).target, object());

  if (in.wheel.y != 0 && over) scrollTo(position - in.wheel.y * wheelStep);
  if (in.pressed(Key::Down)) scrollTo(position + keyStep);
  if (in.pressed(Key::Up)) scrollTo(position - keyStep);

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
    // Measured from the press, not from the last frame: moving up 50 units adds 50 to the position
    // at the press. While dragging, this replaces any wheel or key step made above.
    if (dragging_) scrollTo(pressPosition_ - moved);
  }
  if (!in.pointerHeld) tracking_ = dragging_ = false;
  scrollTo(position);  // entries come and go: stay within what they allow
}

}  // namespace eng::ui
