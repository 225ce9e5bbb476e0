/*
 * Builds the affine maps and boxes that UI layout and drawing rest on. Maps compose right to left,
 * so in a product the rightmost factor meets the point first. Boxes of mapped rects go through
 * corners, because a turned rect is no longer axis-aligned.
 */
#include "engine/ui/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

Affine2 Affine2::rotate(float degrees) {
  float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  // (1, 0) -> (cos, -sin): a right-pointing arrow turns up the screen for +90.
  return {cs, -sn, sn, cs, 0, 0};
}

Affine2 Affine2::about(Vec2 pivot, float degrees, Vec2 s) {
  // Moves the pivot to the origin, scales, turns, then moves back, so the pivot maps to itself
  // whatever the angle and scale.
  return translate(pivot) * rotate(degrees) * scale(s) * translate({-pivot.x, -pivot.y});
}

bool Affine2::invert(Affine2& out) const {
  float det = determinant();
  if (std::fabs(det) < 1e-12f) {
    out = {};
    return false;
  }
  // Inverse of the 2x2 part; the new offset is the old one sent through it and negated. Scale 2
  // with tx 10 gives scale 0.5 with tx -5.
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  return true;
}

Vec2 Affine2::axisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }

std::array<Vec2, 4> corners(const Rect& r, const Affine2& m) {
  return {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x + r.w, r.y + r.h}), m.apply({r.x, r.y + r.h})};
}

Rect bounds(const Rect& r, const Affine2& m) {
  auto c = corners(r, m);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersection(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rects that only share an edge count as not overlapping.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng::ui
