/*
 * Reduces an uneven map to one cautious scale: 2 by 3 gives 2.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

namespace eng::ui {

float PaintContext::pixelScale() const {
  Vec2 s = toPixels.axisScale();
  return std::min(s.x, s.y);
}

}  // namespace eng::ui
