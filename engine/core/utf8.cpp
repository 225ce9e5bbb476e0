/*
 * Checks and repairs UTF-8 by walking the text one sequence at a time; both public functions rely
 * on sequenceAt, whose zero result marks a byte that starts nothing well-formed.
 */
#include "engine/core/utf8.h"

namespace eng::utf8 {
namespace {

// Length of the well-formed sequence at text[at], or 0 when there is none.
size_t sequenceAt(std::string_view s, size_t at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(at);
  if (b0 < 0x80) return 1;
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out since they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  if (byte(at + 1) < lo || byte(at + 1) > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

bool isValid(std::string_view s) {
  for (size_t at = 0; at < s.size();) {
    size_t n = sequenceAt(s, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

std::string sanitize(std::string_view s) {
  if (isValid(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t at = 0; at < s.size();) {
    if (size_t n = sequenceAt(s, at)) {
      out.append(s.substr(at, n));
      at += n;
      continue;
    }
    out += "\xEF\xBF\xBD";
    // Moves on by one byte only, so good text after a cut-off sequence survives: E2 82 41 becomes
    // two U+FFFD and then A.
    ++at;
  }
  return out;
}

}  // namespace eng::utf8
