/*
 * Centres a row in two passes over the children: one sums the widths, the next places each child
 * from the left edge.
 */
#include "engine/ui/row_layout.h"

#include "engine/ui/rect_transform.h"

namespace eng::ui {

void RowLayout::arrange() {
  float width = 0;
  int shown = 0;
  for (auto* child : object().children()) {
    auto* rt = child->get<RectTransform>();
    if (!rt || !child->activeSelf()) continue;
    width += rt->sizeDelta.x;
    ++shown;
  }
  if (shown == 0) return;
  width += spacing * static_cast<float>(shown - 1);
  // Widths 100 and 50 with spacing 10 make 160: left starts at -80, and the centres land at -30
  // and 55.
  float left = -width * 0.5f;
  for (auto* child : object().children()) {
    auto* rt = child->get<RectTransform>();
    if (!rt || !child->activeSelf()) continue;
    const Vec2 size = rt->sizeDelta;
    rt->place({0.5f, 0.5f}, {left + size.x * 0.5f, 0}, size);
    left += size.x + spacing;
  }
}

}  // namespace eng::ui
