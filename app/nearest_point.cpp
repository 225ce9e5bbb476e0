#include "app/nearest_point.h"

namespace app {

std::size_t nearestPoint(const std::deque<eng::Vec3>& line, eng::Vec3 to) {
  constexpr float kFar = 1e9f;
  // First the smallest distance, in one forward pass that holds no position
  // (a deque walks forward more cheaply than backward)...
  float best = kFar;
  for (const eng::Vec3& p : line) {
    const float d = (p - to).sqrMagnitude();
    best = d < best ? d : best;
  }
  if (!(best < kFar)) return line.size() - 1;
  // ...then, from the end, the first point that has it.
  std::size_t at = line.size();
  for (auto it = line.end(); it != line.begin();) {
    --it;
    --at;
    if ((*it - to).sqrMagnitude() == best) break;
  }
  return at;
}

}  // namespace app
