#include "engine/raster/raster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) && !defined(SKIVO_RASTER_SCALAR)  // SKIVO_RASTER_SCALAR: the path of processors without it
#include <emmintrin.h>
#define SKIVO_RASTER_SSE2 1
// SKIVO_RASTER_BASELINE: the path of processors without AVX2.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(SKIVO_RASTER_BASELINE)
#include "engine/raster/wide_spans.h"
#define SKIVO_RASTER_WIDE 1
#endif
#endif

namespace eng::raster {
namespace {

#if SKIVO_RASTER_WIDE
const bool kWideSpans = wide::available();
#endif

// A channel value in 0..255 rounded to its byte, half up, in float arithmetic
// as every frame has been drawn (std::lround would round a few values
// differently where x + 0.5f rounds up).
inline uint32_t roundedByte(float x) {
  return static_cast<uint32_t>(x + 0.5f);  // NOLINT(bugprone-incorrect-roundings): see above
}

inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Straight-alpha "over": src's colour (alpha byte ignored) with coverage a onto dst.
// Red and blue are blended together in one 32-bit lane pair.
inline uint32_t over(uint32_t dst, uint32_t src, uint32_t a) {
  if (a >= 255) return src | 0xFF000000u;
  if (a == 0) return dst;
  uint32_t ia = 255 - a;
  uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t g = (src & 0x00FF00u) * a + (dst & 0x00FF00u) * ia + 0x008000u;
  g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
  uint32_t oa = a + div255((dst >> 24) * ia);
  return (oa << 24) | rb | g;
}

// A texel tinted by a colour (each channel 0..255); alpha in the top byte.
inline uint32_t tint(uint32_t t, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (div255((t >> 24) * a) << 24) | (div255(((t >> 16) & 0xff) * r) << 16) | (div255(((t >> 8) & 0xff) * g) << 8) |
         div255((t & 0xff) * b);
}

#if SKIVO_RASTER_SSE2
// Four pixels at once: src (its alpha byte ignored) with per-pixel coverage a
// (0..255 in each 32-bit lane) over dst. Blending the alpha byte of an opaque
// source with the same formula gives exactly a + dst.a * (1 - a).
inline __m128i over4(__m128i dst, __m128i src, __m128i a) {
  const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
  src = _mm_or_si128(src, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  __m128i aw = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both 16-bit halves of each lane
  __m128i aLo = _mm_shuffle_epi32(aw, _MM_SHUFFLE(1, 1, 0, 0)), aHi = _mm_shuffle_epi32(aw, _MM_SHUFFLE(3, 3, 2, 2));
  auto half = [&](__m128i d, __m128i s8, __m128i al) {
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s8, al), _mm_mullo_epi16(d, _mm_sub_epi16(k255, al))),
                              k128);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  __m128i lo = half(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(src, zero), aLo);
  __m128i hi = half(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(src, zero), aHi);
  return _mm_packus_epi16(lo, hi);
}

// Channels of four pixels multiplied by a colour (c16: b, g, r, a as 16-bit, twice), each /255.
inline __m128i tint4(__m128i px, __m128i c16) {
  const __m128i zero = _mm_setzero_si128(), k128 = _mm_set1_epi16(128);
  auto half = [&](__m128i p) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(p, c16), k128);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(px, zero)), half(_mm_unpackhi_epi8(px, zero)));
}
#endif

// ceil for values already clamped to a small range (std::ceil is a library
// call on baseline x86-64).
inline int ceilSmall(float x) {
  int i = static_cast<int>(x);
  return i + (static_cast<float>(i) < x);
}

// The first row whose centre is at or below y (rows beyond the canvas clamped).
inline int rowAt(float y, int height) { return ceilSmall(std::clamp(y, -1.0f, height + 1.0f) - 0.5f); }

// Whether the band draws any row of a shape spanning yMin..yMax within clip.
bool bandHasRows(const Canvas& canvas, const Clip& clip, const Band& band, float yMin, float yMax) {
  const int yStart = std::max(clip.y0, rowAt(yMin, canvas.height)),
            yEnd = std::min(clip.y1, rowAt(yMax, canvas.height));
  return band.nextRow(yStart) < yEnd;
}

// An edge from its upper to its lower end; x at a row centre.
struct Edge {
  float x0, y0, slope;
};
Edge makeEdge(const Vec2& a, const Vec2& b) { return {a.x, a.y, (b.x - a.x) / (b.y - a.y)}; }
// Out of line so that an edge shared by two triangles gives bit-identical x
// for both, whichever role it plays in each (no seams, no double blending).
[[gnu::noinline]] float edgeX(const Edge& e, float yc) { return e.x0 + (yc - e.y0) * e.slope; }

// Attributes that vary linearly over a triangle, with their x and y gradients.
enum Attr { U, V, R, G, B, A, kAttrs };
struct Plane {
  float at[kAttrs];  // at the reference point
  float dx[kAttrs], dy[kAttrs];
  float refX, refY;
};

struct Span {
  float at[kAttrs];  // at the centre of the first pixel
  const Plane* plane;
};

struct TexInfo {
  const uint32_t* pixels;
  int w, h, stride;
};

// Texel coordinates are stepped in 16.16 fixed point (64-bit, so a texture
// repeated many times cannot overflow). A coordinate outside the texture
// repeats it (Wrap) or is clamped to its edge.
template <bool Wrap>
inline int texelIndex(int64_t fixed, int size) {
  int i = static_cast<int>(fixed >> 16);
  if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) return i;
  if constexpr (Wrap) {
    i %= size;
    return i < 0 ? i + size : i;
  } else {
    return i < 0 ? 0 : size - 1;
  }
}

inline int64_t toFixed(float v) {
  constexpr float kLimit = 1e12f;  // far beyond any texture; keeps the conversion defined
  return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit) * 65536.0f);
}

enum class Tint { None, AlphaOnly, Full };

// How a span walks through its texture: fixed-point start and step per axis.
// `inside`: every texel it reads is in the texture, so the loop needs no checks.
struct Walk {
  int64_t u, v, du, dv;
  bool inside;
};

template <bool Wrap>
Walk walkFor(const Span& s, int n, const TexInfo& tex) {
  const Plane& p = *s.plane;
  float u0 = s.at[U], v0 = s.at[V], du = p.dx[U], dv = p.dx[V];
  float u1 = u0 + du * (n - 1), v1 = v0 + dv * (n - 1);
  const float w = static_cast<float>(tex.w), h = static_cast<float>(tex.h);
  if constexpr (Wrap) {
    // Move a repeating texture by whole copies so that the span starts in the first one.
    float ku = std::floor(std::min(u0, u1) / w) * w, kv = std::floor(std::min(v0, v1) / h) * h;
    if (std::isfinite(ku) && std::isfinite(kv)) {
      u0 -= ku;
      u1 -= ku;
      v0 -= kv;
      v1 -= kv;
    }
  }
  // Linear along the span, so both ends inside means all of it is. Half a texel
  // over an edge is rounding at the triangle's border: pulled in, invisibly.
  const float e = 0.5f;
  auto within = [&](float a, float b, float size) { return a > -e && b > -e && a < size + e && b < size + e; };
  if (within(u0, u1, w) && within(v0, v1, h)) {
    const float wMax = w - 1.0f / 256, hMax = h - 1.0f / 256;
    auto pull = [](float& a, float& b, float& d, float hi, int count) {
      if (a >= 0 && b >= 0 && a <= hi && b <= hi) return;
      a = std::clamp(a, 0.0f, hi);
      b = std::clamp(b, 0.0f, hi);
      if (count > 1) d = (b - a) / (count - 1);
    };
    pull(u0, u1, du, wMax, n);
    pull(v0, v1, dv, hMax, n);
    return {toFixed(u0), toFixed(v0), toFixed(du), toFixed(dv), true};
  }
  return {toFixed(u0), toFixed(v0), toFixed(du), toFixed(dv), false};
}

// One row of a textured triangle in one colour, applied as T says (None:
// opaque white, texels go through untouched).
template <Tint T, bool Checked, bool Wrap, bool OpaqueTexels>
void flatSpan(uint32_t* row, int xs, int xe, Walk wk, const TexInfo& tex, const uint32_t flat[4]) {
  const uint32_t cr = flat[0], cg = flat[1], cb = flat[2], ca = flat[3];
  const uint32_t* pixels = tex.pixels;
  const int w = tex.w, h = tex.h, stride = tex.stride;
  int64_t u = wk.u, v = wk.v;
  const int64_t du = wk.du, dv = wk.dv;
  auto fetch = [&]() {
    uint32_t t;
    if constexpr (Checked)
      t = pixels[texelIndex<Wrap>(v, h) * stride + texelIndex<Wrap>(u, w)];
    else
      t = pixels[static_cast<int>(v >> 16) * stride + static_cast<int>(u >> 16)];
    u += du;
    v += dv;
    return t;
  };
  int x = xs;
#if !SKIVO_RASTER_SSE2
  if constexpr (T == Tint::None && OpaqueTexels) {
    for (; x < xe; ++x) row[x] = fetch() | 0xFF000000u;
    return;
  }
#else
  // Texel addresses four at a time: with both coordinates inside the texture
  // (sides <= kMaxRasterSide < 32768) one 16-bit multiply-add gives v * stride + u.
  const bool simdAddress = !Checked && stride < 32768 && std::abs(du) < (int64_t(1) << 28) &&
                           std::abs(dv) < (int64_t(1) << 28);
#if SKIVO_RASTER_WIDE
  if (simdAddress && kWideSpans) {
    constexpr wide::Tint kTint = T == Tint::None        ? wide::Tint::None
                                 : T == Tint::AlphaOnly ? wide::Tint::AlphaOnly
                                                        : wide::Tint::Full;
    wide::flatSpan(kTint, OpaqueTexels, row + x, xe - x, pixels, stride, static_cast<int32_t>(u),
                   static_cast<int32_t>(v), static_cast<int32_t>(du), static_cast<int32_t>(dv), flat);
    return;
  }
#endif
  __m128i u4 = _mm_setzero_si128(), v4 = u4, du4 = u4, dv4 = u4;
  const __m128i addressMul = _mm_set1_epi32((stride << 16) | 1), vMask = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
  if (simdAddress) {
    const int ui = static_cast<int>(u), vi = static_cast<int>(v), dui = static_cast<int>(du),
              dvi = static_cast<int>(dv);
    u4 = _mm_setr_epi32(ui, ui + dui, ui + 2 * dui, ui + 3 * dui);
    v4 = _mm_setr_epi32(vi, vi + dvi, vi + 2 * dvi, vi + 3 * dvi);
    du4 = _mm_set1_epi32(4 * dui);
    dv4 = _mm_set1_epi32(4 * dvi);
  }
  auto fetch4 = [&]() {
    if (simdAddress) {
      __m128i idx = _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(u4, 16), _mm_and_si128(v4, vMask)), addressMul);
      u4 = _mm_add_epi32(u4, du4);
      v4 = _mm_add_epi32(v4, dv4);
      alignas(16) int32_t i[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(i), idx);
      u += 4 * du;
      v += 4 * dv;
      return _mm_setr_epi32(int(pixels[i[0]]), int(pixels[i[1]]), int(pixels[i[2]]), int(pixels[i[3]]));
    }
    uint32_t t0 = fetch(), t1 = fetch(), t2 = fetch(), t3 = fetch();
    return _mm_setr_epi32(int(t0), int(t1), int(t2), int(t3));
  };
  if constexpr (T == Tint::None && OpaqueTexels) {
    for (; x + 4 <= xe; x += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                       _mm_or_si128(fetch4(), _mm_set1_epi32(static_cast<int>(0xFF000000u))));
    for (; x < xe; ++x) row[x] = fetch() | 0xFF000000u;
    return;
  }
  const __m128i c16 = _mm_setr_epi16(short(cb), short(cg), short(cr), short(ca), short(cb), short(cg), short(cr),
                                     short(ca));
  const __m128i ca32 = _mm_set1_epi32(static_cast<int>(ca)), zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255), opaqueBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= xe; x += 4) {
    __m128i tv = fetch4();
    if constexpr (T == Tint::Full) tv = tint4(tv, c16);
    __m128i a = _mm_srli_epi32(tv, 24);
    if constexpr (T == Tint::AlphaOnly) {
      __m128i m = _mm_add_epi16(_mm_mullo_epi16(a, ca32), _mm_set1_epi32(128));
      a = _mm_srli_epi32(_mm_add_epi32(m, _mm_srli_epi32(m, 8)), 8);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;  // all transparent
    __m128i* dst = reinterpret_cast<__m128i*>(row + x);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xFFFF) {  // all opaque
      _mm_storeu_si128(dst, _mm_or_si128(tv, opaqueBits));
      continue;
    }
    _mm_storeu_si128(dst, over4(_mm_loadu_si128(dst), tv, a));
  }
#endif
  for (; x < xe; ++x) {
    uint32_t t = fetch();
    if constexpr (T == Tint::None) {
      row[x] = over(row[x], t, t >> 24);
    } else if constexpr (T == Tint::AlphaOnly) {
      row[x] = over(row[x], t, div255((t >> 24) * ca));
    } else {
      uint32_t c = tint(t, cr, cg, cb, ca);
      row[x] = over(row[x], c, c >> 24);
    }
  }
}

// One row of a textured triangle. Flat: one colour for the whole triangle.
template <bool Flat, Tint T, bool Wrap, bool OpaqueTexels>
void texturedSpan(uint32_t* row, int xs, int xe, const Span& s, const TexInfo& tex, const uint32_t flat[4]) {
  Walk wk = walkFor<Wrap>(s, xe - xs, tex);
  if constexpr (Flat) {
    if (wk.inside)
      flatSpan<T, false, Wrap, OpaqueTexels>(row, xs, xe, wk, tex, flat);
    else
      flatSpan<T, true, Wrap, OpaqueTexels>(row, xs, xe, wk, tex, flat);
  } else {
    // Colour varies too (a trail's gradient): 16.16 fixed point, stepped per pixel.
    const Plane& p = *s.plane;
    int32_t c[4], dc[4];
    for (int i = 0; i < 4; ++i) {
      c[i] = static_cast<int32_t>(std::clamp(s.at[R + i], 0.0f, 255.0f) * 65536.0f);
      dc[i] = static_cast<int32_t>(std::clamp(p.dx[R + i], -1e6f, 1e6f) * 65536.0f);
    }
    int64_t u = wk.u, v = wk.v;
    for (int x = xs; x < xe; ++x, u += wk.du, v += wk.dv) {
      uint32_t t = tex.pixels[texelIndex<Wrap>(v, tex.h) * tex.stride + texelIndex<Wrap>(u, tex.w)];
      auto ch = [&](int i) { return static_cast<uint32_t>(std::clamp(c[i] >> 16, 0, 255)); };
      uint32_t col = tint(t, ch(0), ch(1), ch(2), ch(3));
      row[x] = over(row[x], col, col >> 24);
      for (int i = 0; i < 4; ++i) c[i] += dc[i];
    }
  }
}

void solidSpan(uint32_t* row, int xs, int xe, const Span& s, bool flat, const uint32_t flatColor[4]) {
  if (flat) {
    uint32_t src = (flatColor[0] << 16) | (flatColor[1] << 8) | flatColor[2], a = flatColor[3];
    if (a == 255) {
#if SKIVO_RASTER_WIDE
      if (kWideSpans) {
        wide::fill(row + xs, xe - xs, src | 0xFF000000u);
        return;
      }
#endif
      std::fill(row + xs, row + xe, src | 0xFF000000u);
      return;
    }
    int x = xs;
#if SKIVO_RASTER_WIDE
    if (kWideSpans) {
      wide::solidSpan(row + xs, xe - xs, src, a);
      return;
    }
#endif
#if SKIVO_RASTER_SSE2
    const __m128i s4 = _mm_set1_epi32(static_cast<int>(src)), a4 = _mm_set1_epi32(static_cast<int>(a));
    for (; x + 4 <= xe; x += 4) {
      __m128i* dst = reinterpret_cast<__m128i*>(row + x);
      _mm_storeu_si128(dst, over4(_mm_loadu_si128(dst), s4, a4));
    }
#endif
    for (; x < xe; ++x) row[x] = over(row[x], src, a);
    return;
  }
  const Plane& p = *s.plane;
  float c[4] = {s.at[R], s.at[G], s.at[B], s.at[A]};
  for (int x = xs; x < xe; ++x) {
    auto ch = [&](int i) { return roundedByte(std::clamp(c[i], 0.0f, 255.0f)); };
    row[x] = over(row[x], (ch(0) << 16) | (ch(1) << 8) | ch(2), ch(3));
    for (int i = 0; i < 4; ++i) c[i] += p.dx[R + i];
  }
}

using SpanFn = void (*)(uint32_t*, int, int, const Span&, const TexInfo&, const uint32_t*);

template <bool Wrap>
SpanFn pickFor(bool flat, Tint tint, bool opaque) {
  if (!flat) return texturedSpan<false, Tint::Full, Wrap, false>;
  switch (tint) {
    case Tint::None:
      return opaque ? texturedSpan<true, Tint::None, Wrap, true> : texturedSpan<true, Tint::None, Wrap, false>;
    case Tint::AlphaOnly:
      return texturedSpan<true, Tint::AlphaOnly, Wrap, false>;
    default:
      return texturedSpan<true, Tint::Full, Wrap, false>;
  }
}

SpanFn pickTextured(bool flat, Tint tint, bool wrap, bool opaque) {
  return wrap ? pickFor<true>(flat, tint, opaque) : pickFor<false>(flat, tint, opaque);
}

bool finite(const DrawVertex& v) {
  return std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.uv.x) && std::isfinite(v.uv.y);
}

// The attributes of a vertex: texel units and colour channels 0..255.
void attributesOf(const DrawVertex& v, const TexInfo* tex, float out[kAttrs]) {
  out[U] = tex ? v.uv.x * tex->w : 0;
  out[V] = tex ? v.uv.y * tex->h : 0;
  out[R] = v.color.r * 255;
  out[G] = v.color.g * 255;
  out[B] = v.color.b * 255;
  out[A] = v.color.a * 255;
}

// The plane through three vertices; false when they are (nearly) collinear.
bool planeOf(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, const TexInfo* tex, Plane& plane) {
  const Vec2 &p0 = v0.pos, &p1 = v1.pos, &p2 = v2.pos;
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(std::fabs(area) > 1e-12f)) return false;
  float a0[kAttrs], a1[kAttrs], a2[kAttrs];
  attributesOf(v0, tex, a0);
  attributesOf(v1, tex, a1);
  attributesOf(v2, tex, a2);
  plane.refX = p0.x;
  plane.refY = p0.y;
  for (int i = 0; i < kAttrs; ++i) {
    float d1 = a1[i] - a0[i], d2 = a2[i] - a0[i];
    plane.at[i] = a0[i];
    plane.dx[i] = (d1 * (p2.y - p0.y) - d2 * (p1.y - p0.y)) / area;
    plane.dy[i] = (d2 * (p1.x - p0.x) - d1 * (p2.x - p0.x)) / area;
  }
  return true;
}

// Whether quad (in order around its edge) is convex and its fourth vertex lies
// on the plane of the other three: then it is one affine picture (a sprite, a
// UI image, any rotated or scaled rectangle) and can be filled in one pass.
bool isAffineQuad(const DrawVertex* const q[4], const Plane& plane, const TexInfo* tex) {
  float sign = 0;
  for (int k = 0; k < 4; ++k) {
    Vec2 a = q[k]->pos, b = q[(k + 1) % 4]->pos, c = q[(k + 2) % 4]->pos;
    float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (!(std::fabs(cross) > 1e-9f)) return false;
    if (sign == 0) sign = cross;
    if ((cross > 0) != (sign > 0)) return false;
  }
  float actual[kAttrs];
  attributesOf(*q[3], tex, actual);
  float ox = q[3]->pos.x - plane.refX, oy = q[3]->pos.y - plane.refY;
  for (int i = 0; i < kAttrs; ++i) {
    float predicted = plane.at[i] + plane.dx[i] * ox + plane.dy[i] * oy;
    if (!(std::fabs(predicted - actual[i]) <= (i <= V ? 0.05f : 0.5f))) return false;
  }
  return true;
}

// Fills a triangle (n = 3) or an affine convex quad (n = 4) whose attributes follow plane.
void fillPolygon(Canvas& canvas, const Clip& clip, const Band& band, const TexInfo* tex, bool opaqueTex,
                 const DrawVertex* const* v, int n, const Plane& plane) {
  bool flat = true;
  for (int k = 1; k < n; ++k) flat = flat && v[k]->color == v[0]->color;
  uint32_t flatColor[4] = {0, 0, 0, 0};
  if (flat) {
    Color c = v[0]->color;
    auto b = [](float f) { return roundedByte(std::clamp(f, 0.0f, 1.0f) * 255.0f); };
    flatColor[0] = b(c.r);
    flatColor[1] = b(c.g);
    flatColor[2] = b(c.b);
    flatColor[3] = b(c.a);
    if (flatColor[3] == 0) return;
  } else {
    bool anyVisible = false;
    for (int k = 0; k < n; ++k) anyVisible = anyVisible || v[k]->color.a > 0;
    if (!anyVisible) return;
  }
  SpanFn textured = nullptr;
  if (tex) {
    bool white = flatColor[0] == 255 && flatColor[1] == 255 && flatColor[2] == 255;
    Tint tint = !white ? Tint::Full : flatColor[3] == 255 ? Tint::None : Tint::AlphaOnly;
    const float e = 1e-4f;
    bool wrap = false;
    for (int k = 0; k < n; ++k) {
      Vec2 uv = v[k]->uv;
      wrap = wrap || !(uv.x >= -e && uv.x <= 1 + e && uv.y >= -e && uv.y <= 1 + e);
    }
    textured = pickTextured(flat, tint, wrap, opaqueTex);
  }

  // Each edge from its upper end to its lower one covers rows with centres in
  // [top, bottom); a row of a convex polygon crosses two of them.
  struct Side {
    Edge edge;
    float top, bottom;
  } sides[4];
  int count = 0;
  float yMin = v[0]->pos.y, yMax = yMin;
  for (int k = 0; k < n; ++k) {
    Vec2 a = v[k]->pos, b = v[(k + 1) % n]->pos;
    yMin = std::min(yMin, a.y);
    yMax = std::max(yMax, a.y);
    if (a.y == b.y) continue;
    if (b.y < a.y) std::swap(a, b);
    sides[count++] = {makeEdge(a, b), a.y, b.y};
  }
  int yStart = std::max(clip.y0, rowAt(yMin, canvas.height)), yEnd = std::min(clip.y1, rowAt(yMax, canvas.height));
  const float xLimitLo = clip.x0 - 1.0f, xLimitHi = clip.x1 + 1.0f;
  // Rows work out only what their span reads: texture coordinates, colours, or both.
  const int firstAttr = tex ? U : R, lastAttr = flat ? (tex ? V + 1 : R) : kAttrs;
  for (int y = band.nextRow(yStart); y < yEnd; y = band.after(y)) {
    float yc = y + 0.5f;
    float left = xLimitHi, right = xLimitLo;
    int crossings = 0;
    for (int k = 0; k < count; ++k) {
      if (yc < sides[k].top || yc >= sides[k].bottom) continue;
      float x = edgeX(sides[k].edge, yc);
      left = std::min(left, x);
      right = std::max(right, x);
      ++crossings;
    }
    if (crossings < 2) continue;
    left = std::clamp(left, xLimitLo, xLimitHi);
    right = std::clamp(right, xLimitLo, xLimitHi);
    int xs = std::max(clip.x0, ceilSmall(left - 0.5f));
    int xe = std::min(clip.x1, ceilSmall(right - 0.5f));
    if (xs >= xe) continue;
    Span span;
    span.plane = &plane;
    float ox = xs + 0.5f - plane.refX, oy = yc - plane.refY;
    for (int i = firstAttr; i < lastAttr; ++i) span.at[i] = plane.at[i] + plane.dx[i] * ox + plane.dy[i] * oy;
    uint32_t* row = canvas.pixels + static_cast<size_t>(y) * canvas.stride;
    if (textured)
      textured(row, xs, xe, span, *tex, flatColor);
    else
      solidSpan(row, xs, xe, span, flat, flatColor);
  }
}

}  // namespace

void clear(Canvas& canvas, uint32_t argb, const Band& band) {
  for (int y = band.nextRow(0); y < canvas.height; y = band.after(y)) {
    uint32_t* row = canvas.pixels + static_cast<size_t>(y) * canvas.stride;
#if SKIVO_RASTER_WIDE
    if (kWideSpans) {
      wide::fill(row, canvas.width, argb);
      continue;
    }
#endif
    std::fill(row, row + canvas.width, argb);
  }
}

void drawTriangles(Canvas& canvas, const Clip& clipIn, const Texture* texture, const DrawVertex* vertices,
                   const int* indices, size_t indexCount, const Band& band) {
  Clip clip{std::max(0, clipIn.x0), std::max(0, clipIn.y0), std::min(canvas.width, clipIn.x1),
            std::min(canvas.height, clipIn.y1)};
  if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
  TexInfo info{};
  const TexInfo* tex = nullptr;
  if (texture && texture->pixels && texture->width > 0 && texture->height > 0) {
    info = {texture->pixels, texture->width, texture->height, texture->stride};
    tex = &info;
  }
  bool opaque = texture && texture->opaque;
  for (size_t i = 0; i + 2 < indexCount;) {
    const DrawVertex* q[4] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]], nullptr};
    if (!finite(*q[0]) || !finite(*q[1]) || !finite(*q[2])) {
      i += 3;
      continue;
    }
    // Two triangles (a, b, c) (a, c, d) of one picture are filled as the quad a b c d.
    const bool pair = i + 5 < indexCount && indices[i + 3] == indices[i] && indices[i + 4] == indices[i + 2];
    if (band.count > 1) {
      // None of these rows is this band's: another thread draws them, set-up and all.
      float yMin = std::min({q[0]->pos.y, q[1]->pos.y, q[2]->pos.y}),
            yMax = std::max({q[0]->pos.y, q[1]->pos.y, q[2]->pos.y});
      size_t step = 3;
      if (const DrawVertex* d = pair ? &vertices[indices[i + 5]] : nullptr; d && finite(*d)) {
        yMin = std::min(yMin, d->pos.y);
        yMax = std::max(yMax, d->pos.y);
        step = 6;
      }
      if (!bandHasRows(canvas, clip, band, yMin, yMax)) {
        i += step;
        continue;
      }
    }
    Plane plane;
    bool flatOk = planeOf(*q[0], *q[1], *q[2], tex, plane);
    if (pair) {
      q[3] = &vertices[indices[i + 5]];
      if (flatOk && finite(*q[3]) && isAffineQuad(q, plane, tex)) {
        fillPolygon(canvas, clip, band, tex, opaque, q, 4, plane);
        i += 6;
        continue;
      }
    }
    if (flatOk) fillPolygon(canvas, clip, band, tex, opaque, q, 3, plane);
    i += 3;
  }
}

void blit(Canvas& canvas, const Clip& clipIn, const Texture& src, int x, int y, uint8_t alpha, const Band& band) {
  int x0 = std::max({0, clipIn.x0, x}), y0 = std::max({0, clipIn.y0, y});
  int x1 = std::min({canvas.width, clipIn.x1, x + src.width}),
      y1 = std::min({canvas.height, clipIn.y1, y + src.height});
  if (x0 >= x1 || y0 >= y1 || alpha == 0) return;
  for (int py = band.nextRow(y0); py < y1; py = band.after(py)) {
    uint32_t* row = canvas.pixels + static_cast<size_t>(py) * canvas.stride;
    const uint32_t* srow = src.pixels + static_cast<size_t>(py - y) * src.stride - x;
    int px = x0;
#if SKIVO_RASTER_WIDE
    if (kWideSpans) {
      wide::blitRow(row + x0, srow + x0, x1 - x0, alpha);
      continue;
    }
#endif
#if SKIVO_RASTER_SSE2
    const __m128i alpha4 = _mm_set1_epi32(alpha), zero = _mm_setzero_si128(), k128 = _mm_set1_epi32(128);
    for (; px + 4 <= x1; px += 4) {
      __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srow + px));
      __m128i a = _mm_srli_epi32(t, 24);
      if (alpha != 255) {
        __m128i m = _mm_add_epi32(_mm_mullo_epi16(a, alpha4), k128);
        a = _mm_srli_epi32(_mm_add_epi32(m, _mm_srli_epi32(m, 8)), 8);
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;  // the space between letters
      __m128i* dst = reinterpret_cast<__m128i*>(row + px);
      _mm_storeu_si128(dst, over4(_mm_loadu_si128(dst), t, a));
    }
#endif
    for (; px < x1; ++px) {
      uint32_t t = srow[px];
      uint32_t a = alpha == 255 ? (t >> 24) : div255((t >> 24) * alpha);
      row[px] = over(row[px], t, a);
    }
  }
}

bool fillsCanvas(const Canvas& canvas, const DrawVertex* v, size_t vertexCount, const int* idx, size_t indexCount) {
  if (vertexCount != 4 || indexCount != 6) return false;
  // One colour, drawn opaque (the alpha rounds to 255 as fillPolygon rounds it).
  for (size_t i = 0; i < 4; ++i)
    if (!(v[i].color == v[0].color) || !(v[i].color.a * 255.0f + 0.5f >= 255.0f)) return false;
  float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
  for (size_t i = 0; i < 4; ++i) {
    x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
    y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
  }
  // Each vertex a corner (bit 0 right, bit 1 bottom), each corner once.
  int corner[4], seen = 0;
  for (int i = 0; i < 4; ++i) {
    const bool right = v[i].pos.x == x1, bottom = v[i].pos.y == y1;
    if ((!right && v[i].pos.x != x0) || (!bottom && v[i].pos.y != y0)) return false;
    corner[i] = (right ? 1 : 0) | (bottom ? 2 : 0);
    seen |= 1 << corner[i];
  }
  if (seen != 0xF) return false;
  // Each triangle leaves out one corner; the two left out are opposite ones.
  int missing[2] = {-1, -1};
  for (int t = 0; t < 2; ++t) {
    int used = 0, count = 0;
    for (int k = 0; k < 3; ++k) {
      const int i = idx[3 * t + k];
      if (i < 0 || i > 3) return false;
      count += (used >> corner[i] & 1) ? 0 : 1;
      used |= 1 << corner[i];
    }
    if (count != 3) return false;
    for (int m = 0; m < 4; ++m)
      if (!(used >> m & 1)) missing[t] = m;
  }
  if ((missing[0] ^ missing[1]) != 3) return false;
  // Every pixel centre strictly inside (one on an edge may go to neither side).
  return x0 < 0.5f && y0 < 0.5f && x1 > static_cast<float>(canvas.width) - 0.5f &&
         y1 > static_cast<float>(canvas.height) - 0.5f;
}

bool allOpaque(const Texture& t) {
  for (int y = 0; y < t.height; ++y) {
    const uint32_t* row = t.pixels + static_cast<size_t>(y) * t.stride;
    for (int x = 0; x < t.width; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

}  // namespace eng::raster
