/*
 * Builds rounded rects as triangles appended to a ShapeMesh, softening the border by fading vertex
 * alpha to zero. addRoundedRect traces up to three nested contours with roundedContour, then joins
 * them with addBand and fills the middle with addFan. The contours share one segment count, which
 * lets a band pair them point by point. Geometry stays in the rect's frame until a point is
 * appended, when the Affine2 maps it to pixels.
 */
#include "engine/ui/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng::ui {
namespace {

// Keeps r, g and b, so a fade toward it changes alpha alone.
constexpr Color transparent(Color c) { return {c.r, c.g, c.b, 0}; }

int addPoint(ShapeMesh& m, Vec2 p, Color c) {
  m.vertices.push_back({p, {0, 0}, c});
  return static_cast<int>(m.vertices.size()) - 1;
}

// A convex fan over a closed contour.
void addFan(ShapeMesh& m, const std::vector<Vec2>& contour, Color c, const Affine2& tf) {
  if (contour.size() < 3) return;
  Vec2 centre{0, 0};
  for (auto& p : contour) centre = centre + p;
  centre = centre / static_cast<float>(contour.size());
  int mid = addPoint(m, tf.apply(centre), c);
  // Taken after the centre is added, so contour point i is vertex first + i.
  int first = static_cast<int>(m.vertices.size());
  for (auto& p : contour) addPoint(m, tf.apply(p), c);
  int n = static_cast<int>(contour.size());
  for (int i = 0; i < n; ++i) {
    m.indices.push_back(mid);
    m.indices.push_back(first + i);
    // The modulo closes the fan: with 8 points the last triangle joins points 7 and 0.
    m.indices.push_back(first + (i + 1) % n);
  }
}

// The band between two closed contours of the same length.
void addBand(ShapeMesh& m, const std::vector<Vec2>& inner, Color ci, const std::vector<Vec2>& outer, Color co,
             const Affine2& tf) {
  int n = static_cast<int>(inner.size());
  if (n < 3 || outer.size() != inner.size()) return;
  int in0 = static_cast<int>(m.vertices.size());
  for (auto& p : inner) addPoint(m, tf.apply(p), ci);
  int out0 = static_cast<int>(m.vertices.size());
  for (auto& p : outer) addPoint(m, tf.apply(p), co);
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    m.indices.insert(m.indices.end(), {in0 + i, out0 + i, out0 + j, in0 + i, out0 + j, in0 + j});
  }
}

constexpr int kMaxSegments = 12;

// Enough points that a corner of this many pixels looks round.
int segmentsFor(float radiusPixels) { return std::clamp(static_cast<int>(radiusPixels / 4) + 2, 2, kMaxSegments); }

// Unit vectors around the four corners, perCorner + 1 a corner, for every
// segment count (worked out once).
const std::vector<Vec2>& cornerDirections(int perCorner) {
  // Built on the first call and kept, so returned references stay valid. Slot 0 stays empty;
  // roundedContour clamps perCorner to at least 1.
  static const auto table = [] {
    std::array<std::vector<Vec2>, kMaxSegments + 1> t;
    // Screen angles (y down): left is 180, up is 270.
    const float starts[4] = {180, 270, 0, 90};
    for (int n = 1; n <= kMaxSegments; ++n)
      for (float start : starts)
        for (int i = 0; i <= n; ++i) {
          // Both ends of the quarter turn are included: n = 2 gives 180, 225 and 270. The next
          // corner starts at 270 again about its own centre, and the gap between the two points is
          // the straight side.
          float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(n)) * kDeg2Rad;
          t[n].push_back({std::cos(a), std::sin(a)});
        }
    return t;
  }();
  return table[static_cast<size_t>(perCorner)];
}

}  // namespace

void roundedContour(std::vector<Vec2>& out, const Rect& r, float radius, int perCorner) {
  out.clear();
  perCorner = std::clamp(perCorner, 1, kMaxSegments);
  // The inner max keeps the upper bound at zero or more for a rect of negative size, since
  // std::clamp needs ordered bounds. A zero radius still yields the full point count.
  radius = std::clamp(radius, 0.0f, std::max(0.0f, std::min(r.w, r.h) * 0.5f));
  const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                           {r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius}};
  const std::vector<Vec2>& dirs = cornerDirections(perCorner);
  out.reserve(dirs.size());
  size_t per = static_cast<size_t>(perCorner) + 1;
  // With perCorner = 2, per is 3: points 0 to 2 use the first centre, 3 to 5 the second.
  for (size_t i = 0; i < dirs.size(); ++i) out.push_back(centres[i / per] + dirs[i] * radius);
}

void addRoundedRect(ShapeMesh& mesh, const RoundedRect& s, const Affine2& toPixels) {
  const Rect& r = s.rect;
  if (r.w <= 0 || r.h <= 0) return;
  float radius = std::clamp(s.radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  float f = std::clamp(s.feather, 0.0f, std::min(r.w, r.h) * 0.5f);
  Vec2 px = toPixels.axisScale();
  int n = segmentsFor((radius + f) * std::max(px.x, px.y));

  // The soft edge straddles the rect's border: solid inside r.inset(f/2),
  // fading out to r.inset(-f/2).
  // At most two bands and a fan over contours of c points.
  size_t c = 4 * (static_cast<size_t>(n) + 1);
  // At least doubles the capacity, so adding many shapes to one mesh does not reallocate for each.
  auto grow = [](auto& v, size_t more) {
    if (v.capacity() < v.size() + more) v.reserve(std::max(v.size() + more, 2 * v.capacity()));
  };
  // Each band takes 2c vertices and 6c indices, the fan c + 1 and 3c. For n = 2, c is 12: 61
  // vertices and 180 indices.
  grow(mesh.vertices, 5 * c + 1);
  grow(mesh.indices, 15 * c);

  std::vector<Vec2> outer, edge, inner;
  roundedContour(outer, r.inset(-f * 0.5f), radius + f * 0.5f, n);
  roundedContour(edge, r.inset(f * 0.5f), std::max(0.0f, radius - f * 0.5f), n);

  bool outlined = s.outline.a > 0 && s.outlineWidth > 0;
  Color rim = outlined ? s.outline : s.fill;
  if (rim.a > 0) addBand(mesh, edge, rim, outer, transparent(rim), toPixels);
  if (outlined) {
    // The lower bound keeps inner from falling outside edge, which already lies f/2 in: with f =
    // 1, a width of 0.2 becomes 0.5.
    float w = std::clamp(s.outlineWidth, f * 0.5f, std::min(r.w, r.h) * 0.5f);
    roundedContour(inner, r.inset(w), std::max(0.0f, radius - w), n);
    addBand(mesh, inner, s.outline, edge, s.outline, toPixels);
    if (s.fill.a > 0) addFan(mesh, inner, s.fill, toPixels);
  } else if (s.fill.a > 0) {
    addFan(mesh, edge, s.fill, toPixels);
  }
}

}  // namespace eng::ui
