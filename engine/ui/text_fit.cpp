/*
 * Measures candidate strings with the back end and keeps the longest that fits. Cutting and
 * breaking long words share one path: the text becomes a list of byte offsets where code points
 * start, a binary search picks how many of them fit, and the offset turns that count into a byte
 * length, so no UTF-8 sequence is split. Nothing is kept between calls.
 */
#include "engine/ui/text_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::ui {
namespace {

// UTF-8 continuation bytes look like 10xxxxxx: 0xA6 masks to 0x80, while the lead byte 0xE2 masks
// to 0xC0.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offsets of the code point starts in text, and its end.
std::vector<size_t> codePointStarts(std::string_view text) {
  std::vector<size_t> at;
  for (size_t i = 0; i < text.size(); ++i)
    if (!isContinuation(text[i])) at.push_back(i);
  // With the end included, at[n] is the byte length of the first n code points even when n is all
  // of them; an empty text gives just {0}.
  at.push_back(text.size());
  return at;
}

float widthOf(RenderBackend& measure, std::string_view text, const TextStyle& style) {
  return text.empty() ? 0 : measure.measureText(std::string(text), style).x;
}

// The most code points of text (from its start) whose head followed by `tail` fits width.
size_t fittingHead(RenderBackend& measure, std::string_view text, const TextStyle& style, float width,
                   std::string_view tail, const std::vector<size_t>& starts) {
  size_t lo = 0, hi = starts.size() - 1;  // lo fits (or is 0), hi is what there is
  while (lo < hi) {
    // Rounded up so that lo = mid makes progress: with lo 3 and hi 4, rounding down would test 3
    // forever. A result of 0 is never measured, so the tail alone may still be too wide.
    size_t mid = (lo + hi + 1) / 2;
    std::string candidate(text.substr(0, starts[mid]));
    candidate += tail;
    if (widthOf(measure, candidate, style) <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

std::string oneLine(std::string_view text) {
  std::string s(text);
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  return s;
}

// The line with an ellipsis at its end, cut so that both fit the width.
std::string endWithEllipsis(RenderBackend& measure, const std::string& line, const TextStyle& style, float width) {
  const auto starts = codePointStarts(line);
  std::string out = line.substr(0, starts[fittingHead(measure, line, style, width, kEllipsis, starts)]);
  while (!out.empty() && out.back() == ' ') out.pop_back();  // no space before the ellipsis
  return out + kEllipsis;
}

}  // namespace

size_t mostCharsShown(float sizePx, Vec2 boxPx) {
  // Written as negated comparisons so that NaN is turned away too.
  if (!(sizePx > 0) || !(boxPx.x > 0) || !(boxPx.y > 0)) return 0;
  // Size 20 in a 100 by 40 box: 100 / 4 + 1 = 26 per line, 40 / 16 rounded up + 1 = 4 lines, so
  // 104.
  const double perLine = std::ceil(boxPx.x / (sizePx * 0.2)) + 1;
  const double lines = std::ceil(boxPx.y / (sizePx * 0.8)) + 1;
  // Capped while still a double, because converting a value too large for size_t is undefined.
  return static_cast<size_t>(std::min(perLine * lines, 1e6));
}

std::string_view headOf(std::string_view text, size_t chars) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isContinuation(text[i])) continue;
    if (seen++ == chars) return text.substr(0, i);
  }
  return text;
}

std::string cutToWidth(RenderBackend& measure, std::string_view text, const TextStyle& style, float width) {
  std::string line = oneLine(text);
  if (widthOf(measure, line, style) <= width) return line;
  return endWithEllipsis(measure, line, style, width);
}

std::string wrapFromTop(RenderBackend& measure, std::string_view text, const TextStyle& style, Vec2 boxPx,
                        bool ellipsis) {
  const float first = measure.measureText("A", style).y;
  const float skip = std::max(1.0f, measure.measureText("A\nA", style).y - first);
  // The first line takes its own height, each further one the skip: heights 24 and 54 give a skip
  // of 30, and a box 90 high holds 1 + floor(66 / 30) = 3 lines.
  const int lines = std::max(1, 1 + static_cast<int>(std::floor((boxPx.y - first) / skip)));
  std::vector<std::string> out;
  std::string_view rest = text;
  while (!rest.empty() && static_cast<int>(out.size()) < lines) {
    // This paragraph's words, as many as fit the line.
    const size_t nl = rest.find('\n');
    std::string_view para = rest.substr(0, nl);
    std::string line;
    size_t used = 0;  // bytes of para taken
    while (used < para.size()) {
      size_t start = para.find_first_not_of(' ', used);
      if (start == std::string_view::npos) {
        used = para.size();
        break;
      }
      size_t end = para.find(' ', start);
      if (end == std::string_view::npos) end = para.size();
      std::string candidate = line.empty() ? std::string() : line + " ";
      candidate += para.substr(start, end - start);
      if (widthOf(measure, candidate, style) <= boxPx.x) {
        line = std::move(candidate);
        used = end;
        continue;
      }
      if (line.empty()) {  // a word wider than the box: as much of it as fits
        std::string_view word = para.substr(start, end - start);
        const auto starts = codePointStarts(word);
        // At least one code point is taken even when none fits; otherwise used would not advance
        // and the remaining lines would come out empty.
        size_t n = std::max<size_t>(1, fittingHead(measure, word, style, boxPx.x, {}, starts));
        line = std::string(word.substr(0, starts[std::min(n, starts.size() - 1)]));
        used = start + line.size();
      }
      break;
    }
    // An empty paragraph also lands here, so blank lines in the text are kept and count toward the
    // limit.
    out.push_back(line);
    if (used < para.size()) {
      rest.remove_prefix(used);
      rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
    } else {
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
  }
  if (ellipsis && !rest.empty() && !out.empty()) out.back() = endWithEllipsis(measure, out.back(), style, boxPx.x);
  std::string joined;
  for (size_t i = 0; i < out.size(); ++i) joined += (i ? "\n" : "") + out[i];
  return joined;
}

}  // namespace eng::ui
