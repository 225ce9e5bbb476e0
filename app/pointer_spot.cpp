/*
 * Lays a grid over the chosen half, sorts it by distance from the half's centre and tries it in
 * that order twice: first for a point clear of the UI, then for one merely off the controls.
 */
#include "app/pointer_spot.h"

#include <algorithm>
#include <vector>

#include "app/ui_access.h"

namespace app {

std::optional<eng::Vec2> freePointerSpot(eng::World& world, script::Side side) {
  const float w = static_cast<float>(world.input.screenWidth);
  const float h = static_cast<float>(world.input.screenHeight);
  if (w <= 0 || h <= 0) return std::nullopt;
  const float halfLeft = side == script::Side::Left ? 0.0f : w / 2;
  const eng::Vec2 centre{halfLeft + w / 4, h / 2};

  // A grid over the half, 8 columns x 32 rows, nearest the half's centre first.
  constexpr int kCols = 8, kRows = 32;
  std::vector<eng::Vec2> points;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) points.push_back({halfLeft + (c + 0.5f) * (w / 2) / kCols, (r + 0.5f) * h / kRows});
  // Distances are fractions of the window's width and height: at 400 x 800, 40 pixels across cost
  // as much as 80 down.
  auto cost = [&](eng::Vec2 p) {
    float dx = (p.x - centre.x) / w, dy = (p.y - centre.y) / h;
    return dx * dx + dy * dy;
  };
  std::stable_sort(points.begin(), points.end(), [&](eng::Vec2 a, eng::Vec2 b) { return cost(a) < cost(b); });

  for (eng::Vec2 p : points)
    if (!ui::overUi(world, p)) return p;
  for (eng::Vec2 p : points)
    if (!ui::onControl(world, p)) return p;
  return std::nullopt;
}

}  // namespace app
