// Built with AVX2 enabled (see CMakeLists.txt) where the compiler targets
// x86-64; called only when the processor has it.
#include "engine/raster/wide_spans.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace eng::raster::wide {

#if defined(__AVX2__)

bool available() {
  // The processor is asked once, on the first call; later calls read the stored answer.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

namespace {

// Eight pixels: src (its alpha byte ignored) with per-pixel coverage a (0..255
// in each 32-bit lane) over dst, by the four-pixel loop's arithmetic.
inline __m256i over8(__m256i dst, __m256i src, __m256i a) {
  const __m256i zero = _mm256_setzero_si256(), k255 = _mm256_set1_epi16(255), k128 = _mm256_set1_epi16(128);
  // With source alpha at 255, blending over an opaque destination leaves it opaque: 255 * a + 255
  // * (255 - a) comes back as 255 for every a.
  src = _mm256_or_si256(src, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m256i aw = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));  // a in both 16-bit halves of each lane
  // Spreads each pixel's coverage over its four 16-bit channels, in the order the byte unpacks
  // below leave the pixels: 0, 1, 4, 5 in the low half and 2, 3, 6, 7 in the high.
  const __m256i aLo = _mm256_shuffle_epi32(aw, _MM_SHUFFLE(1, 1, 0, 0)),
                aHi = _mm256_shuffle_epi32(aw, _MM_SHUFFLE(3, 3, 2, 2));
  auto half = [&](__m256i d, __m256i s8, __m256i al) {
    // Rounded division by 255 without a divide. The sum peaks at 255 * 255 + 128 = 65153, so it
    // fits an unsigned 16-bit lane, even with its own high byte added. For s = 200, d = 100, a =
    // 128: 38300 + 128 = 38428, plus 150 is 38578, and the shift gives 150.
    __m256i t = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s8, al), _mm256_mullo_epi16(d, _mm256_sub_epi16(k255, al))), k128);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
  };
  const __m256i lo = half(_mm256_unpacklo_epi8(dst, zero), _mm256_unpacklo_epi8(src, zero), aLo);
  const __m256i hi = half(_mm256_unpackhi_epi8(dst, zero), _mm256_unpackhi_epi8(src, zero), aHi);
  // Packing works within each 128-bit half, as the unpacks did, so the pixels return to their
  // first order.
  return _mm256_packus_epi16(lo, hi);
}

// Channels of eight pixels multiplied by a colour (c16: b, g, r, a as 16-bit, four times), each /255.
inline __m256i tint8(__m256i px, __m256i c16) {
  const __m256i zero = _mm256_setzero_si256(), k128 = _mm256_set1_epi16(128);
  auto half = [&](__m256i p) {
    // The same rounded division as in over8: channel 200 times colour 128 gives 100, and colour
    // 255 leaves a channel unchanged.
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(p, c16), k128);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
  };
  return _mm256_packus_epi16(half(_mm256_unpacklo_epi8(px, zero)), half(_mm256_unpackhi_epi8(px, zero)));
}

template <Tint T, bool OpaqueTexels>
void span(uint32_t* row, int count, const uint32_t* pixels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv,
          const uint32_t flat[4]) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // Coordinates are 16.16 fixed point, and lane k starts at u + k * du. Nothing wraps or clamps
  // them here, so the caller must pass a span whose every pixel falls inside the texture.
  __m256i u8 = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
  __m256i v8 = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
  const __m256i du8 = _mm256_set1_epi32(8 * du), dv8 = _mm256_set1_epi32(8 * dv);
  // Both coordinates inside the texture: one 16-bit multiply-add gives v * stride + u.
  const __m256i addressMul = _mm256_set1_epi32((stride << 16) | 1),
                vMask = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  const __m256i opaqueBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const uint32_t cr = flat[0], cg = flat[1], cb = flat[2], ca = flat[3];
  const __m256i c16 = _mm256_setr_epi16(short(cb), short(cg), short(cr), short(ca), short(cb), short(cg), short(cr),
                                        short(ca), short(cb), short(cg), short(cr), short(ca), short(cb), short(cg),
                                        short(cr), short(ca));
  const __m256i ca32 = _mm256_set1_epi32(static_cast<int>(ca)), zero = _mm256_setzero_si256(),
                full = _mm256_set1_epi32(255), k128 = _mm256_set1_epi32(128);
  // Eight pixels from row + x; `live` marks those of the span (all but the
  // last group of one whose length is not a multiple of eight), the others are
  // neither read nor written.
  auto group = [&](int x, bool whole, __m256i live) {
    // Packs whole u into the low 16 bits of a lane and whole v into the high 16, then multiplies
    // and adds: u = 3.5, v = 2.25 and stride 64 give 2 * 64 + 3 = 131. The multiply is signed
    // 16-bit, so stride, u and v must each stay below 32768.
    __m256i idx = _mm256_madd_epi16(_mm256_or_si256(_mm256_srli_epi32(u8, 16), _mm256_and_si256(v8, vMask)),
                                    addressMul);
    // Stepped before any of the early returns, so a group that stores nothing still moves the
    // coordinates on for the next.
    u8 = _mm256_add_epi32(u8, du8);
    v8 = _mm256_add_epi32(v8, dv8);
    if (!whole) idx = _mm256_and_si256(idx, live);  // past the span: texel 0, read and not used
    alignas(32) int32_t i[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(i), idx);
    __m256i tv = _mm256_setr_epi32(int(pixels[i[0]]), int(pixels[i[1]]), int(pixels[i[2]]), int(pixels[i[3]]),
                                   int(pixels[i[4]]), int(pixels[i[5]]), int(pixels[i[6]]), int(pixels[i[7]]));
    __m256i* dst = reinterpret_cast<__m256i*>(row + x);
    auto store = [&](__m256i px) {
      if (whole)
        _mm256_storeu_si256(dst, px);
      else
        _mm256_maskstore_epi32(reinterpret_cast<int*>(row + x), live, px);
    };
    // Here the result does not depend on the destination, so it is never read.
    if constexpr (T == Tint::None && OpaqueTexels) {
      store(_mm256_or_si256(tv, opaqueBits));
      return;
    }
    if constexpr (T == Tint::Full) tv = tint8(tv, c16);
    __m256i a = _mm256_srli_epi32(tv, 24);
    if constexpr (T == Tint::AlphaOnly) {
      // Each lane holds one alpha with zeros above it, so the 16-bit product of at most 65025 is
      // complete; 128 times 128 comes out as 64.
      const __m256i m = _mm256_add_epi16(_mm256_mullo_epi16(a, ca32), k128);
      a = _mm256_srli_epi32(_mm256_add_epi32(m, _mm256_srli_epi32(m, 8)), 8);
    }
    if (!whole) a = _mm256_and_si256(a, live);                            // the rest count as clear
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) return;  // all transparent
    // A partial group cannot pass this test, since its unused lanes were just set to zero; it goes
    // on to the masked blend.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, full)) == -1) {        // all opaque
      store(_mm256_or_si256(tv, opaqueBits));
      return;
    }
    const __m256i under = whole ? _mm256_loadu_si256(dst)
                                : _mm256_maskload_epi32(reinterpret_cast<const int*>(row + x), live);
    store(over8(under, tv, a));
  };
  // A count of 21 gives n = 16: two whole groups, then one with five live lanes.
  const int n = count & ~7;
  const __m256i all = _mm256_set1_epi32(-1);
  for (int x = 0; x < n; x += 8) group(x, true, all);
  if (n < count) group(n, false, _mm256_cmpgt_epi32(_mm256_set1_epi32(count - n), steps));
}

// The lanes of a group of eight at x that are before count.
inline __m256i lanesBefore(int count, int x) {
  // With count 21 and x 16, lanes 0 to 4 compare true and become all ones, the form the masked
  // loads and stores expect.
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count - x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

}  // namespace

void fill(uint32_t* row, int count, uint32_t argb) {
  uint32_t* const end = row + count;
  if (count < 8) {  // the road's slivers and a span's ends: one or two stores of four, or single pixels
    const __m128i v4 = _mm_set1_epi32(static_cast<int>(argb));
    // Two stores cover four to seven pixels: for six, they write pixels 0 to 3 and 2 to 5.
    if (count >= 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row), v4);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4), v4);  // may overlap: the same value
      return;
    }
    for (; row < end; ++row) *row = argb;
    return;
  }
  const __m256i v8 = _mm256_set1_epi32(static_cast<int>(argb));
  for (; row + 32 <= end; row += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), v8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 8), v8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 16), v8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 24), v8);
  }
  for (; row + 8 <= end; row += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), v8);
  // At least eight pixels were asked for, so stepping back from the end stays inside the row. For
  // 45, the loops write 40 and this store covers 37 to 44.
  if (row < end) _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), v8);  // overlaps the last eight
}

// Blends one colour at coverage a, 0 to 255; the alpha byte of src plays no part, so it must
// already be counted in a.
void solidSpan(uint32_t* row, int count, uint32_t src, uint32_t a) {
  const __m256i s8 = _mm256_set1_epi32(static_cast<int>(src)), a8 = _mm256_set1_epi32(static_cast<int>(a));
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    __m256i* dst = reinterpret_cast<__m256i*>(row + x);
    _mm256_storeu_si256(dst, over8(_mm256_loadu_si256(dst), s8, a8));
  }
  // The tail is masked rather than overlapped as in fill, because blending a pixel twice would
  // change it.
  if (x < count) {
    const __m256i live = lanesBefore(count, x);
    int* dst = reinterpret_cast<int*>(row + x);
    _mm256_maskstore_epi32(dst, live, over8(_mm256_maskload_epi32(dst, live), s8, a8));
  }
}

void blitRow(uint32_t* row, const uint32_t* texels, int count, uint32_t alpha) {
  const __m256i alpha8 = _mm256_set1_epi32(static_cast<int>(alpha)), zero = _mm256_setzero_si256(),
                k128 = _mm256_set1_epi32(128);
  for (int x = 0; x < count; x += 8) {
    const bool whole = x + 8 <= count;
    const __m256i live = whole ? _mm256_set1_epi32(-1) : lanesBefore(count, x);
    const int* from = reinterpret_cast<const int*>(texels + x);
    int* to = reinterpret_cast<int*>(row + x);
    const __m256i t = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from))
                            : _mm256_maskload_epi32(from, live);
    __m256i a = _mm256_srli_epi32(t, 24);
    // Scaling by 255 would return the same alpha, so the step can be skipped without changing a
    // pixel.
    if (alpha != 255) {
      const __m256i m = _mm256_add_epi32(_mm256_mullo_epi16(a, alpha8), k128);
      a = _mm256_srli_epi32(_mm256_add_epi32(m, _mm256_srli_epi32(m, 8)), 8);
    }
    // Nothing is stored for a clear group, so the row keeps its pixels; unused tail lanes loaded
    // as zero and count as clear.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;  // the space between letters
    if (whole) {
      __m256i* dst = reinterpret_cast<__m256i*>(to);
      _mm256_storeu_si256(dst, over8(_mm256_loadu_si256(dst), t, a));
    } else {
      _mm256_maskstore_epi32(to, live, over8(_mm256_maskload_epi32(to, live), t, a));
    }
  }
}

// Picks the span instance once per call, so the pixel loop has no tint test. opaqueTexels matters
// only without a tint, as a tint can lower alpha. flat holds r, g, b, a and must point to four
// values even for Tint::None, because span reads them first.
void flatSpan(Tint tint, bool opaqueTexels, uint32_t* row, int count, const uint32_t* pixels, int stride, int32_t u,
              int32_t v, int32_t du, int32_t dv, const uint32_t flat[4]) {
  switch (tint) {
    case Tint::None:
      return opaqueTexels ? span<Tint::None, true>(row, count, pixels, stride, u, v, du, dv, flat)
                          : span<Tint::None, false>(row, count, pixels, stride, u, v, du, dv, flat);
    case Tint::AlphaOnly:
      return span<Tint::AlphaOnly, false>(row, count, pixels, stride, u, v, du, dv, flat);
    default:
      return span<Tint::Full, false>(row, count, pixels, stride, u, v, du, dv, flat);
  }
}

#else

// In a build without AVX2 the drawing functions below do nothing, so a caller must test
// available() and use another path when it is false.
bool available() { return false; }

void flatSpan(Tint, bool, uint32_t*, int, const uint32_t*, int, int32_t, int32_t, int32_t, int32_t, const uint32_t*) {}
void fill(uint32_t*, int, uint32_t) {}
void solidSpan(uint32_t*, int, uint32_t, uint32_t) {}
void blitRow(uint32_t*, const uint32_t*, int, uint32_t) {}

#endif

}  // namespace eng::raster::wide
