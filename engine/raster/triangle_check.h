#pragma once
// Checks the index list of a drawTriangles call, so that a bad mesh skips its
// broken triangles (with one log line per back end) instead of reading out of bounds.
#include <vector>

#include "engine/render/backend.h"

namespace eng::raster {

class TriangleCheck {
 public:
  // The indices to draw: `indices` itself when every triangle is whole and in
  // range, else a filtered copy kept in this object.
  const std::vector<int>& valid(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices);

 private:
  std::vector<int> filtered_;
  bool logged_ = false;
};

}  // namespace eng::raster
