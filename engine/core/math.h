/*
 * Plain value types whose arithmetic operators return new values, while Vec3's compound
 * assignments change it in place. Defaults are meaningful: vectors start at zero, Quat at identity
 * and Color at opaque white. Quat turns Vec3 values and is built from angles in degrees; the
 * radian constants serve the trigonometry inside.
 */
#pragma once
// Small vector, rotation and colour types for a game played in the x-y plane.
#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison: values that differ only by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  // z defaults to 0, so a point in the plane needs only two numbers.
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  // Saves the square root when lengths are only compared, provided the other side is squared too.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec3 normalized() const {
    float m = magnitude();
    // A length of 1e-5 or less gives the zero vector, so the result is not always of length 1. (3,
    // 4, 0) gives (0.6, 0.8, 0).
    return m > 1e-5f ? *this / m : Vec3{};
  }
  constexpr Vec2 xy() const { return {x, y}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped it gives (0, 0, -1).
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// NaN passes through std::clamp unchanged, so a caller that may hold one has to test for it first.
inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// t outside 0..1 extrapolates: from 10 to 20, t = 1.5 gives 25. The lerp() overloads clamp t
// before they call this.
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  t = clamp01(t);
  return {lerpUnclamped(a.x, b.x, t), lerpUnclamped(a.y, b.y, t), lerpUnclamped(a.z, b.z, t)};
}

// Rotation as a unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  // Applied z first, then x, then y, as the usual left-handed game convention.
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // Rotation within the x-y plane; positive degrees turn +x towards +y.
  static Quat aboutZ(float degrees) { return axisAngle({0, 0, 1}, degrees); }
  // (a * b) * v equals a * (b * v), so b is applied first and swapping the factors changes the
  // result.
  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;
  // This is the conjugate, which equals the inverse only at unit length.
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  Vec3 eulerAngles() const;  // degrees, each in [0, 360)
  // Goes through the full Euler split, so a turn of -90 reads as 270, and it reads 0 when x is
  // close to 90 or -90 degrees.
  float zDegrees() const { return eulerAngles().z; }
  // Compares components, so q and -q are unequal here although angleBetween() gives 0 for them.
  constexpr bool operator==(const Quat&) const = default;
};
// The result lies in 0..180, the shorter way round.
float angleBetween(const Quat& a, const Quat& b);  // degrees
Quat slerp(const Quat& a, const Quat& b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // 0xRRGGBB or 0xRRGGBBAA written as a hex literal with explicit alpha.
  static constexpr Color hex(unsigned rgb, float alpha = 1) {
    // 0xFF8000 gives r = 1, g = 128 / 255 and b = 0. Alpha comes from the second argument alone.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  constexpr bool operator==(const Color&) const = default;
};
Color lerp(Color a, Color b, float t);
// Two colours count as equal when their squared channel differences sum below 1e-10.
bool colorsMatch(Color a, Color b);

// Colour over a 0..1 parameter, linear between keys (a trail's gradient).
struct Gradient {
  struct Key {
    float t;
    Color color;
  };
  // Has to be in ascending order of t, because evaluate() takes the first key at or beyond its
  // argument.
  std::vector<Key> keys;
  // Without keys this gives opaque white; outside the range of the keys it gives the nearest end
  // key's colour.
  Color evaluate(float t) const;
};

}  // namespace eng
