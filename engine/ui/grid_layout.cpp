/*
 * Derives each child's cell from its index on every update, overwriting any anchors, pivot or
 * offset set elsewhere.
 */
#include "engine/ui/grid_layout.h"

#include "engine/ui/rect_transform.h"

namespace eng::ui {

void GridLayout::arrange() {
  int perRow = columns > 0 ? columns : 1;
  const auto& kids = object().children();
  for (size_t i = 0; i < kids.size(); ++i) {
    auto* rt = kids[i]->get<RectTransform>();
    // The index still advances, so a skipped child leaves its cell empty.
    if (!rt) continue;
    float col = static_cast<float>(static_cast<int>(i) % perRow),
          row = static_cast<float>(static_cast<int>(i) / perRow);
    rt->place({0, 0}, {col * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)}, cellSize);
  }
}

}  // namespace eng::ui
