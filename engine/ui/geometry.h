#pragma once
// Plane geometry for the UI: rectangles and 2D affine maps in canvas units
// (origin at the top left of the canvas, x right, y DOWN).
#include <array>

#include "engine/core/math.h"

namespace eng::ui {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + w, y + h}; }
  constexpr Vec2 size() const { return {w, h}; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Point at (u, v) in 0..1 of the rect: (0, 0) top left, (1, 1) bottom right.
  constexpr Vec2 at(Vec2 uv) const { return {x + w * uv.x, y + h * uv.y}; }
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
  // Shrunk by d on every side (grown for negative d).
  constexpr Rect inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
  constexpr bool operator==(const Rect&) const = default;
};

// p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Turns by degrees counter-clockwise as seen on screen (the world's +z turn),
  // which in y-down coordinates is a clockwise turn of the axes.
  static Affine2 rotate(float degrees);
  // Scale and turn about a fixed point.
  static Affine2 about(Vec2 pivot, float degrees, Vec2 s);

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float determinant() const { return a * d - b * c; }
  // False (and identity) when the map squashes the plane to a line or a point.
  bool invert(Affine2& out) const;
  // How much lengths grow along x and y (for font sizes and pixel widths).
  Vec2 axisScale() const;
};

// The four corners of r mapped by m: top-left, top-right, bottom-right, bottom-left.
std::array<Vec2, 4> corners(const Rect& r, const Affine2& m);
// The axis-aligned box around r mapped by m.
Rect bounds(const Rect& r, const Affine2& m);
// The part two rects share; empty (zero size) when they do not overlap.
Rect intersection(const Rect& a, const Rect& b);

}  // namespace eng::ui
