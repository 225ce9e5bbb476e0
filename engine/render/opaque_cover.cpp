#include "engine/render/opaque_cover.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

struct Triangle {
  Vec2 p[3];
  float top, bottom;
};

// Where the line y crosses the edge p-q. Worked out from the edge's upper end
// whichever way round it is given, so that two triangles sharing the edge meet
// at exactly the same place.
float crossing(Vec2 p, Vec2 q, float y) {
  if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
  return p.x + (q.x - p.x) * ((y - p.y) / (q.y - p.y));
}

}  // namespace

OpaqueCover::OpaqueCover(const std::vector<DrawVertex>& v, const std::vector<int>& idx, int width, int height) {
  if (width <= 0 || height <= 0) return;
  std::vector<Triangle> solid;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Triangle t{};
    bool opaque = true;
    for (int k = 0; k < 3; ++k) {
      const int j = idx[i + static_cast<size_t>(k)];
      opaque = opaque && j >= 0 && static_cast<size_t>(j) < v.size() && v[static_cast<size_t>(j)].color.a >= 1;
      if (opaque) t.p[k] = v[static_cast<size_t>(j)].pos;
    }
    if (!opaque) continue;
    t.top = std::min({t.p[0].y, t.p[1].y, t.p[2].y});
    t.bottom = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
    // A corner at no finite height gives each row at most one real crossing: never a span.
    if (!std::isfinite(t.p[0].y) || !std::isfinite(t.p[1].y) || !std::isfinite(t.p[2].y)) continue;
    solid.push_back(t);
  }
  if (solid.empty()) return;
  first_.assign(static_cast<size_t>(height), 0);
  last_.assign(static_cast<size_t>(height), -1);
  // Rows are swept top to bottom over the triangles they can cross (a road's
  // strip of hundreds crosses each row with a few), in order of their tops.
  std::sort(solid.begin(), solid.end(), [](const Triangle& a, const Triangle& b) { return a.top < b.top; });
  std::vector<const Triangle*> reaching;
  size_t next = 0;
  std::vector<std::pair<float, float>> spans;
  for (int row = 0; row < height; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    for (; next < solid.size() && solid[next].top < y; ++next) reaching.push_back(&solid[next]);
    std::erase_if(reaching, [y](const Triangle* t) { return !(y < t->bottom); });
    spans.clear();
    for (const Triangle* tp : reaching) {
      const Triangle& t = *tp;
      if (!(y > t.top && y < t.bottom)) continue;  // a centre on its top or bottom edge is not surely inside
      float left = INFINITY, right = -INFINITY;
      for (int k = 0; k < 3; ++k) {
        const Vec2 &p = t.p[k], &q = t.p[(k + 1) % 3];
        if ((p.y < y) == (q.y < y)) continue;  // this edge does not cross the row
        const float x = crossing(p, q, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
      if (left < right) spans.emplace_back(left, right);
    }
    std::sort(spans.begin(), spans.end());
    // The longest run of spans that join up; its pixels are those with centres strictly inside.
    int bestFirst = 0, bestLast = -1;
    for (size_t s = 0; s < spans.size();) {
      const float left = spans[s].first;
      float reach = spans[s].second;
      for (++s; s < spans.size() && spans[s].first <= reach; ++s) reach = std::max(reach, spans[s].second);
      const int first = static_cast<int>(std::floor(left - 0.5f)) + 1;  // centre > left
      const int last = static_cast<int>(std::ceil(reach - 0.5f)) - 1;   // centre < reach
      if (last - first > bestLast - bestFirst) bestFirst = first, bestLast = last;
    }
    first_[static_cast<size_t>(row)] = std::max(bestFirst, 0);
    last_[static_cast<size_t>(row)] = std::min(bestLast, width - 1);
    empty_ = empty_ && first_[static_cast<size_t>(row)] > last_[static_cast<size_t>(row)];
  }
}

bool OpaqueCover::hides(int x0, int y0, int x1, int y1) const {
  if (empty_ || y0 < 0 || y1 >= static_cast<int>(first_.size()) || y0 > y1 || x0 > x1) return false;
  for (int y = y0; y <= y1; ++y)
    if (first_[static_cast<size_t>(y)] > x0 || last_[static_cast<size_t>(y)] < x1) return false;
  return true;
}

}  // namespace eng
