/*
 * Places colour i of n at i / (n - 1), so three colours land at 0, 0.5 and 1; a single colour goes
 * to 0, which avoids dividing by zero.
 */
#include "content/car_trails.h"

#include "content/values.h"

namespace content {

std::vector<eng::Gradient> carTrailGradients() {
  std::vector<eng::Gradient> out;
  for (const auto& keys : values::kCarTrails) {
    eng::Gradient g;
    for (size_t i = 0; i < keys.size(); ++i)
      g.keys.push_back({keys.size() > 1 ? static_cast<float>(i) / static_cast<float>(keys.size() - 1) : 0.0f, keys[i]});
    out.push_back(std::move(g));
  }
  return out;
}

}  // namespace content
