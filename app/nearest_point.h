#pragma once
// The built-in player's look-up of where on the drawn road the car is: the
// point of the road's centre line nearest to the car.
#include <cstddef>
#include <deque>

#include "engine/core/math.h"

namespace app {

// The index of the point of `line` nearest to `to` by squared distance; of
// points equally near, the one farther along the list (read from the list's
// end, the first met); the last point when none is nearer than 1e9 squared
// units (or none has a distance that is a number). `line` must not be empty.
std::size_t nearestPoint(const std::deque<eng::Vec3>& line, eng::Vec3 to);

}  // namespace app
