/*
 * Screens an index list before drawing: a sound list goes back by reference with no copy, while a
 * bad one is rebuilt from the triangles whose three indices are in range.
 */
#include "engine/raster/triangle_check.h"

#include <cstddef>

#include "engine/core/log.h"

namespace eng::raster {

const std::vector<int>& TriangleCheck::valid(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices) {
  const int n = static_cast<int>(vertices.size());
  bool ok = indices.size() % 3 == 0;
  for (int i : indices) ok = ok && i >= 0 && i < n;
  if (ok) return indices;
  if (!logged_)
    log::warn("drawTriangles: ", indices.size(), " indices into ", n, " vertices; broken triangles skipped");
  logged_ = true;
  // Refilled on each bad call, so a reference handed out by an earlier one then shows the new
  // list.
  filtered_.clear();
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    bool whole = true;
    for (size_t k = 0; k < 3; ++k) whole = whole && indices[t + k] >= 0 && indices[t + k] < n;
    if (whole)
      filtered_.insert(filtered_.end(), indices.begin() + static_cast<std::ptrdiff_t>(t),
                       indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
  }
  return filtered_;
}

}  // namespace eng::raster
