#include "engine/sdl/digit_glyphs.h"

#include <algorithm>
#include <string>

#include "engine/sdl/sdl_context.h"

namespace eng::sdl {
namespace {

// Whole pixels of a 1/64 px position, rounded down.
int floorPx(int x) { return (x & -64) / 64; }

int measured(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : -1;
}

// SDL_ttf's blended rendering of text, as coverage; false when it fails or
// gives another pixel layout.
bool rendered(TTF_Font* font, const std::string& text, CoverageLine& out) {
  SurfacePtr s(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s.get())) return false;
  const int w = s->w, h = s->h;
  out.width = w;
  out.height = h;
  out.alpha.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    uint8_t* to = &out.alpha[size_t(y) * w];
    for (int x = 0; x < w; ++x) to[x] = uint8_t(from[x] >> 24);
  }
  return true;
}

// The smallest box that holds every pixel of line that is not clear (empty when none is).
DigitGlyphs::Box inkOf(const CoverageLine& line) {
  DigitGlyphs::Box ink{line.width, 0, line.height, 0};
  for (int y = 0; y < line.height; ++y)
    for (int x = 0; x < line.width; ++x)
      if (line.alpha[size_t(y) * line.width + x] != 0)
        ink = {std::min(ink.x0, x), std::max(ink.x1, x + 1), std::min(ink.y0, y), std::max(ink.y1, y + 1)};
  return ink.empty() ? DigitGlyphs::Box{} : ink;
}

bool same(const CoverageLine& a, const CoverageLine& b) {
  return a.width == b.width && a.height == b.height && a.alpha == b.alpha;
}

}  // namespace

bool DigitGlyphs::covers(std::string_view line) {
  return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Pens advance in 1/64 px and each glyph's ink starts at its pen's whole pixel
// plus its left bearing; the line spans all ink and the last pen, from the
// first pen or further left, with the outline on both sides.
DigitGlyphs::Layout DigitGlyphs::layout(std::string_view line, std::vector<int>* pens) const {
  Layout l;
  l.maxY = height_;
  int pen = 0;
  if (pens) pens->clear();
  for (char c : line) {
    const Glyph& g = glyph(c);
    const int x = floorPx(pen) + g.left, y = ascent_ - g.top;
    l.minX = std::min(l.minX, x);
    l.maxX = std::max(l.maxX, x + g.width);
    l.minY = std::min(l.minY, y);
    l.maxY = std::max(l.maxY, y + g.rows);
    if (pens) pens->push_back(floorPx(pen));
    pen += g.advance;
  }
  l.maxX = std::max(l.maxX, floorPx(pen));
  l.width = l.maxX - l.minX;
  if (l.width != 0) l.width += 2 * outline_;
  l.height = l.maxY - l.minY + 2 * outline_;
  return l;
}

int DigitGlyphs::width(std::string_view line) const { return layout(line, nullptr).width; }

void DigitGlyphs::compose(std::string_view line, CoverageLine& out) const {
  const Layout l = layout(line, &pens_);
  out.width = l.width;
  out.height = l.height;
  out.alpha.assign(size_t(l.width) * l.height, 0);
  drawBox(line, l, pens_, out, Box{0, l.width, 0, l.height});
}

void DigitGlyphs::drawBox(std::string_view line, const Layout& l, const std::vector<int>& pens, CoverageLine& out,
                          Box in) const {
  in.x1 = std::min(in.x1, l.width);
  in.y1 = std::min(in.y1, l.height);
  for (size_t i = 0; i < line.size(); ++i) {
    const Glyph& g = glyph(line[i]);
    // The glyph's own image sat where this line's first pen would, had the
    // glyph been the whole line: move it to its pen in this line. Only its
    // ink adds anything.
    const int dx = imageX(g, l, pens[i]), dy = imageY(g, l);
    const int x0 = std::max({g.ink.x0, in.x0 - dx, -dx}), x1 = std::min(g.ink.x1, in.x1 - dx);
    const int y0 = std::max({g.ink.y0, in.y0 - dy, -dy}), y1 = std::min(g.ink.y1, in.y1 - dy);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* src = &g.image.alpha[size_t(y) * g.image.width];
      uint8_t* dst = &out.alpha[size_t(y + dy) * l.width];
      // Glyphs that overlap (outlines do) add their coverage bit by bit, as SDL_ttf's do.
      for (int x = x0; x < x1; ++x) dst[x + dx] |= src[x];
    }
  }
}

std::optional<DigitGlyphs::Box> DigitGlyphs::changedBox(std::string_view was, std::string_view line) const {
  if (!covers(was) || !covers(line) || was.size() != line.size()) return std::nullopt;
  const Layout a = layout(was, &wasPens_), b = layout(line, &pens_);
  if (a.minX != b.minX || a.minY != b.minY || a.width != b.width || a.height != b.height) return std::nullopt;
  // A pixel is the same in both where the same glyphs cover it from the same
  // places: only the ink of glyphs that changed, or moved, can change one.
  Box changed{b.width, 0, b.height, 0};
  auto add = [&](const Glyph& g, const Layout& l, int pen) {
    if (g.ink.empty()) return;
    const int dx = imageX(g, l, pen), dy = imageY(g, l);
    changed = {std::min(changed.x0, g.ink.x0 + dx), std::max(changed.x1, g.ink.x1 + dx),
               std::min(changed.y0, g.ink.y0 + dy), std::max(changed.y1, g.ink.y1 + dy)};
  };
  for (size_t i = 0; i < line.size(); ++i) {
    if (was[i] == line[i] && wasPens_[i] == pens_[i]) continue;
    add(glyph(was[i]), a, wasPens_[i]);
    add(glyph(line[i]), b, pens_[i]);
  }
  changed = {std::max(changed.x0, 0), std::min(changed.x1, b.width), std::max(changed.y0, 0),
             std::min(changed.y1, b.height)};
  return changed.empty() ? Box{} : changed;
}

void DigitGlyphs::recompose(std::string_view was, std::string_view line, CoverageLine& out) const {
  const auto changed = changedBox(was, line);
  const Layout l = layout(line, &pens_);
  if (!changed || out.width != l.width || out.height != l.height) return compose(line, out);
  if (changed->empty()) return;  // the same glyphs in the same places
  for (int y = changed->y0; y < changed->y1; ++y) {
    uint8_t* row = &out.alpha[size_t(y) * l.width];
    std::fill(row + changed->x0, row + changed->x1, uint8_t(0));
  }
  drawBox(line, l, pens_, out, *changed);
}

std::unique_ptr<DigitGlyphs> DigitGlyphs::learn(TTF_Font* font, int outlinePx) {
  if (!font || outlinePx < 0) return nullptr;
  std::unique_ptr<DigitGlyphs> d(new DigitGlyphs());
  d->outline_ = outlinePx;
  d->ascent_ = TTF_FontAscent(font) - 2 * outlinePx;  // SDL_ttf counts the outline in
  d->height_ = TTF_FontHeight(font);
  for (int i = 0; i < 10; ++i) {
    Glyph& g = d->glyphs_[i];
    const char c = char('0' + i);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, Uint32(c), &minX, &maxX, &minY, &maxY, &advance) != 0) return nullptr;
    g.left = minX;
    g.width = maxX - minX - 2 * outlinePx;
    g.top = maxY - 2 * outlinePx;
    g.rows = g.top - minY;
    if (!rendered(font, std::string(1, c), g.image) || g.image.width <= 0) return nullptr;
    g.ink = inkOf(g.image);
    // The advance in 1/64 px: the one that gives 65 of the digit in a row
    // the width SDL_ttf measures. Each 1/64 px more moves the last of them a
    // whole pixel on, so the width grows strictly with it and one value fits.
    const std::string row(65, c);
    const int want = measured(font, row);
    int low = 64 * std::max(1, advance - 3), high = 64 * (advance + 3);  // the first that is wide enough
    while (low < high) {
      g.advance = low + (high - low) / 2;
      if (d->width(row) < want)
        low = g.advance + 1;
      else
        high = g.advance;
    }
    g.advance = low;
    if (d->width(row) != want) return nullptr;
    g.advance = low + 1;
    if (d->width(row) == want) return nullptr;  // not strictly growing after all: no one fit
    g.advance = low;
  }
  // Every pair measures as its glyphs side by side: no kerning moves one.
  std::string pair = "00";
  for (pair[0] = '0'; pair[0] <= '9'; ++pair[0])
    for (pair[1] = '0'; pair[1] <= '9'; ++pair[1])
      if (d->width(pair) != measured(font, pair)) return nullptr;
  // And a line of all ten comes out as SDL_ttf draws it, overlaps and all.
  CoverageLine theirs, ours;
  const char* line = "0123456789";
  if (!rendered(font, line, theirs)) return nullptr;
  d->compose(line, ours);
  return same(theirs, ours) ? std::move(d) : nullptr;
}

}  // namespace eng::sdl
