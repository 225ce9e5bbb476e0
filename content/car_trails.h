#pragma once
// The cars' trail colours (values::kCarTrails) as the gradients trail effects draw.
#include <vector>

#include "engine/core/math.h"

namespace content {

// One gradient per car number, its colour keys spread evenly from start to end.
std::vector<eng::Gradient> carTrailGradients();

}  // namespace content
