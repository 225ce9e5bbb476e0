#pragma once
// The pixels a draw with no texture paints opaque (the launch splash's panel
// over the home screen it will fade to): whatever was drawn there before it
// cannot show, so need not be drawn at all.
#include <vector>

#include "engine/render/backend.h"

namespace eng {

class OpaqueCover {
 public:
  // Of a width x height output, on each row, the run of pixels whose centres lie
  // inside the triangles whose three corners are all of alpha 1. A centre on an
  // edge that two of them share counts as inside (the rasterisers leave no gap
  // there); one on an outer edge does not, nor does any pixel only a soft rim
  // around them reaches.
  OpaqueCover(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices, int width, int height);

  // Whether every pixel from (x0, y0) to (x1, y1), both included, is painted opaque.
  bool hides(int x0, int y0, int x1, int y1) const;
  bool empty() const { return empty_; }

 private:
  std::vector<int> first_, last_;  // each row's painted run (first > last: none)
  bool empty_ = true;
};

}  // namespace eng
