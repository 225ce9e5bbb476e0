/*
 * Turns triangles with repeating texture coordinates into pieces that each lie in one repeat.
 * tileUvs finds the range of whole tiles a triangle spans, clips a fresh copy of it against the
 * four sides of each tile, and passes what remains to emit, which shifts it back and appends it as
 * a fan. Indices are used unchecked, so they must already be in range.
 */
#include "engine/raster/uv_tiling.h"

#include <algorithm>
#include <cmath>

namespace eng::raster {
namespace {

constexpr float kSlack = 1e-4f;  // rounding in the caller's coordinates

bool inUnit(Vec2 uv) { return uv.x >= -kSlack && uv.x <= 1 + kSlack && uv.y >= -kSlack && uv.y <= 1 + kSlack; }

DrawVertex mix(const DrawVertex& a, const DrawVertex& b, float t) {
  return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, lerp(a.color, b.color, t)};
}

// Keeps the part of a convex polygon where sign * (uv[axis] - bound) >= 0.
void clipPolygon(std::vector<DrawVertex>& poly, std::vector<DrawVertex>& scratch, int axis, float bound, float sign) {
  scratch.clear();
  auto side = [&](const DrawVertex& v) { return sign * ((axis == 0 ? v.uv.x : v.uv.y) - bound); };
  for (size_t i = 0; i < poly.size(); ++i) {
    const DrawVertex& a = poly[i];
    const DrawVertex& b = poly[(i + 1) % poly.size()];
    float sa = side(a), sb = side(b);
    if (sa >= 0) scratch.push_back(a);
    // The two sides differ here, so the divisor is never zero; sa = 0.5 and sb = -1.5 put the cut
    // at t = 0.25.
    if ((sa >= 0) != (sb >= 0)) scratch.push_back(mix(a, b, sa / (sa - sb)));
  }
  poly.swap(scratch);
}

Vec2 clampUv(Vec2 uv) { return {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)}; }

void emit(const std::vector<DrawVertex>& poly, Vec2 shift, std::vector<DrawVertex>& outV, std::vector<int>& outI) {
  // A tile of the range that the triangle misses ends up here with no area to draw.
  if (poly.size() < 3) return;
  int base = static_cast<int>(outV.size());
  for (const auto& v : poly) outV.push_back({v.pos, clampUv(v.uv - shift), v.color});
  // A convex polygon of five corners gives the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4),
  // counted from base.
  for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) outI.insert(outI.end(), {base, base + k, base + k + 1});
}

}  // namespace

bool uvsInUnitSquare(const std::vector<DrawVertex>& vertices) {
  return std::all_of(vertices.begin(), vertices.end(), [](const DrawVertex& v) { return inUnit(v.uv); });
}

bool tileUvs(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices, std::vector<DrawVertex>& outV,
             std::vector<int>& outI) {
  bool withinLimit = true;
  std::vector<DrawVertex> poly, scratch;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const DrawVertex* tri[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
    if (inUnit(tri[0]->uv) && inUnit(tri[1]->uv) && inUnit(tri[2]->uv)) {
      poly.assign({*tri[0], *tri[1], *tri[2]});
      emit(poly, {0, 0}, outV, outI);
      continue;
    }
    float u0 = tri[0]->uv.x, u1 = u0, v0 = tri[0]->uv.y, v1 = v0;
    for (auto* p : tri) {
      u0 = std::min(u0, p->uv.x);
      u1 = std::max(u1, p->uv.x);
      v0 = std::min(v0, p->uv.y);
      v1 = std::max(v1, p->uv.y);
    }
    // An infinite bound has no tile range to walk, so the triangle is dropped and the return value
    // stays as it was.
    if (!std::isfinite(u0 + u1 + v0 + v1)) continue;
    // Whole tiles the triangle touches; a coordinate just past a tile edge does not open a new one.
    double iu0 = std::floor(u0 + kSlack), iu1 = std::ceil(u1 - kSlack);
    double iv0 = std::floor(v0 + kSlack), iv1 = std::ceil(v1 - kSlack);
    // A constant u of 2 gives floor 2 and ceil 2; without this the range would be empty and the
    // triangle lost.
    iu1 = std::max(iu1, iu0 + 1);
    iv1 = std::max(iv1, iv0 + 1);
    if ((iu1 - iu0) * (iv1 - iv0) > kMaxTilesPerTriangle) {
      withinLimit = false;
      poly.assign({*tri[0], *tri[1], *tri[2]});
      emit(poly, {0, 0}, outV, outI);
      continue;
    }
    for (double i = iu0; i < iu1; ++i) {
      for (double j = iv0; j < iv1; ++j) {
        // Clipping replaces poly, so each tile has to start again from the whole triangle.
        poly.assign({*tri[0], *tri[1], *tri[2]});
        float fi = static_cast<float>(i), fj = static_cast<float>(j);
        clipPolygon(poly, scratch, 0, fi, 1);
        clipPolygon(poly, scratch, 0, fi + 1, -1);
        clipPolygon(poly, scratch, 1, fj, 1);
        clipPolygon(poly, scratch, 1, fj + 1, -1);
        emit(poly, {fi, fj}, outV, outI);
      }
    }
  }
  return withinLimit;
}

}  // namespace eng::raster
