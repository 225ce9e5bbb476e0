/*
 * Derives a child's cell from its index alone, keeping no state between calls.
 */
#include "engine/ui/grid_layout.h"

#include "engine/ui/rect_transform.h"

namespace eng::ui {

void GridLayout::arrange() {
  // Zero or negative columns count as one, since the index is divided by this.
  int perRow = columns > 0 ? columns : 1;
  const auto& kids = object().children();
  for (size_t i = 0; i < kids.size(); ++i) {
    auto* rt = kids[i]->get<RectTransform>();
    // A skipped child still uses up its index, leaving its cell empty.
    if (!rt) continue;
    const int column = static_cast<int>(i) % perRow, line = static_cast<int>(i) / perRow;
    float col = static_cast<float>(column), row = static_cast<float>(line);
    rt->place({0, 0}, {col * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)}, cellSize);
  }
}

}  // namespace eng::ui
