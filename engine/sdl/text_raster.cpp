/*
 * Turns styled text into ARGB surfaces with SDL_ttf, with a quicker way for lines made of digits.
 * place() reduces a text, box and style to a key plus one overall alpha, and render() breaks the
 * keyed text into lines and lays each line's outline and then its fill. A font that has drawn
 * enough digit lines learns its digit glyphs, and drawLine() then composes such lines from them
 * without calling SDL_ttf. rerender() relies on those glyphs to repaint just the changed part of
 * an older raster. Fonts, measured widths and the last composed line of each font are kept between
 * calls.
 */
#include "engine/sdl/text_raster.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/raster/color_bytes.h"
#include "engine/sdl/straight_over.h"

namespace eng::sdl {
namespace {

// place() and open() clamp to the same limit, so a size of 600 is both keyed and opened as 512.
constexpr int kMaxFontPx = 512;

// The regular face beside a bold one ("DejaVuSans-Bold.ttf" -> "DejaVuSans.ttf").
std::string regularBeside(const std::string& bold) {
  std::filesystem::path p(bold);
  std::string name = p.filename().string();
  auto at = name.find("-Bold");
  // A name without the marker gives an empty string, and the constructor then uses the bold face
  // for both.
  if (at == std::string::npos) return {};
  name.erase(at, 5);
  std::filesystem::path regular = p.parent_path() / name;
  std::error_code ec;
  return std::filesystem::is_regular_file(regular, ec) ? regular.string() : std::string();
}

// Packs red in the top byte and alpha in the lowest. The alpha comes from alphaScale; the colour's
// own alpha is not used here.
uint32_t rgba(Color c, float alphaScale) {
  return (uint32_t(raster::toByte(c.r)) << 24) | (uint32_t(raster::toByte(c.g)) << 16) |
         (uint32_t(raster::toByte(c.b)) << 8) | raster::toByte(alphaScale);
}

// SDL_ttf is given full alpha so that a line comes back as plain coverage. The real alpha is
// applied once, in overInto().
SDL_Color opaque(uint32_t rgbaValue) {
  return SDL_Color{Uint8(rgbaValue >> 24), Uint8(rgbaValue >> 16), Uint8(rgbaValue >> 8), 255};
}

// A rendered line's pixels: its coverage in A, its colour in RGB.
struct SurfaceRows {
  const SDL_Surface* s;
  int width() const { return s->w; }
  int height() const { return s->h; }
  // Steps by pitch in bytes, since rows may be padded beyond width * 4.
  auto row(int y) const {
    auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    return [p](int x) { return p[x]; };
  }
};
struct CoverageRows {
  // Only a reference: the line must outlive this view and stay unchanged while it is read.
  const CoverageLine& line;
  uint32_t rgb;
  int width() const { return line.width; }
  int height() const { return line.height; }
  auto row(int y) const {
    const uint8_t* p = &line.alpha[size_t(y) * line.width];
    // Puts the coverage above the colour, the layout SurfaceRows gives, so one overInto() can read
    // either.
    return [p, rgb = rgb](int x) { return uint32_t(p[x]) << 24 | rgb; };
  }
};

using PixelBox = DigitGlyphs::Box;

// Straight-alpha "over" of src (its coverage scaled by alpha) onto dst at
// (x, y), ARGB8888, inside dst's box `in`. Onto pixels still clear, "over" is
// the source itself.
template <bool OntoClear, class Source>
void overInto(SDL_Surface* dst, const Source& src, int x, int y, int alpha, PixelBox in) {
  std::array<uint8_t, 256> scaled;
  // Scaled once per call for all 256 coverages, which saves a division for each pixel.
  for (uint32_t c = 0; c < 256; ++c) scaled[c] = uint8_t(scaledCoverage(c, uint32_t(alpha)));
  // Bounds in source columns: what lies in the source, the destination and the box at once. With x
  // = 4, a source 10 wide, a destination 12 wide and a box of 6..9, they are 2 and 5, so
  // destination columns 6 to 8 are written.
  const int x0 = std::max({0, -x, in.x0 - x}), x1 = std::min({src.width(), dst->w - x, in.x1 - x});
  const int y0 = std::max({0, -y, in.y0 - y}), y1 = std::min({src.height(), dst->h - y, in.y1 - y});
  for (int sy = y0; sy < y1; ++sy) {
    const int dy = y + sy;
    const auto s = src.row(sy);
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch) + x;
    for (int sx = x0; sx < x1; ++sx) {
      const uint32_t sp = s(sx), sa = scaled[sp >> 24];
      // Onto clear pixels zero coverage is written as a plain 0, so no colour is left in a fully
      // transparent pixel.
      if (OntoClear)
        d[sx] = sa != 0 ? sa << 24 | (sp & 0xFFFFFFu) : 0;
      else if (sa != 0)
        d[sx] = straightOver(d[sx], sa, sp & 0xFFFFFFu);
    }
  }
}

template <class Source>
void overInto(SDL_Surface* dst, const Source& src, int x, int y, int alpha, bool ontoClear, PixelBox in) {
  // Turns the flag into a template argument once per line, so the pixel loop does not test it at
  // run time.
  if (ontoClear)
    overInto<true>(dst, src, x, y, alpha, in);
  else
    overInto<false>(dst, src, x, y, alpha, in);
}

// A line of one colour onto clear pixels: each coverage gives one pixel.
void overInto(SDL_Surface* dst, const CoverageRows& src, int x, int y, int alpha, bool ontoClear, PixelBox in) {
  // Naming the template argument picks the general version above; a plain call would come back to
  // this overload.
  if (!ontoClear) return overInto<false>(dst, src, x, y, alpha, in);
  std::array<uint32_t, 256> pixel;
  for (uint32_t c = 0; c < 256; ++c) {
    const uint32_t sa = scaledCoverage(c, uint32_t(alpha));
    // The finished pixel for each coverage, so the loop below is one table lookup per pixel.
    pixel[c] = sa != 0 ? sa << 24 | src.rgb : 0;
  }
  const int x0 = std::max({0, -x, in.x0 - x}), x1 = std::min({src.width(), dst->w - x, in.x1 - x});
  const int y0 = std::max({0, -y, in.y0 - y}), y1 = std::min({src.height(), dst->h - y, in.y1 - y});
  for (int sy = y0; sy < y1; ++sy) {
    const int dy = y + sy;
    const uint8_t* s = &src.line.alpha[size_t(sy) * src.line.width];
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch) + x;
    for (int sx = x0; sx < x1; ++sx) d[sx] = pixel[s[sx]];
  }
}

}  // namespace

TextRaster::TextRaster(std::string boldFile, std::string regularFile)
    : boldFile_(std::move(boldFile)), regularFile_(std::move(regularFile)) {
  // The order matters: a missing regular face is first sought beside the bold one, and only then
  // does either name stand in for the other. Both stay empty only if neither was given.
  if (regularFile_.empty()) regularFile_ = regularBeside(boldFile_);
  if (boldFile_.empty()) boldFile_ = regularFile_;
  if (regularFile_.empty()) regularFile_ = boldFile_;
  boldBytes_ = std::make_unique<MappedFile>(boldFile_);
  // When one file serves both weights it is mapped once, and null here sends open() to the bold
  // bytes.
  regularBytes_ = regularFile_ == boldFile_ ? nullptr : std::make_unique<MappedFile>(regularFile_);
  if (!ttf_.ok()) log::warn("text: SDL_ttf could not start (", TTF_GetError(), "); no text is drawn");
}

// Closes the fonts while ttf_ and the mapped files still exist: members are destroyed after this
// body, and a font must not be closed once SDL_ttf has shut down.
TextRaster::~TextRaster() { fonts_.clear(); }

TextRaster::OpenFont* TextRaster::open(int sizePx, bool bold, int outlinePx) {
  if (!ready()) return nullptr;
  // The outline width is a setting of the font handle, so it is part of the key: the fill and the
  // outline of one text use separate handles.
  FontKey key{std::clamp(sizePx, 1, kMaxFontPx), bold, outlinePx};
  if (auto* f = fonts_.find(key)) return f;
  const std::string& file = bold ? boldFile_ : regularFile_;
  const MappedFile* bytes = bold || !regularBytes_ ? boldBytes_.get() : regularBytes_.get();
  // From the mapped bytes where they are there: read from the file, every glyph
  // would cost a seek and a read.
  FontPtr f(bytes && !bytes->empty()
                ? TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, key.size)
                : TTF_OpenFont(file.c_str(), key.size));
  if (!f) {
    // One warning covers all fonts. The failure itself is not remembered, so the next request
    // tries to open the file again.
    if (!loggedFontFailure_) log::warn("text: cannot open font ", file, ": ", TTF_GetError());
    loggedFontFailure_ = true;
    return nullptr;
  }
  // A bold request with only a regular face: let SDL_ttf embolden it.
  if (bold && file == regularFile_ && regularFile_ != boldFile_) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
  if (outlinePx > 0) TTF_SetFontOutline(f.get(), outlinePx);
  TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
  OpenFont opened;
  opened.font = std::move(f);
  opened.outlinePx = outlinePx;
  // Each font costs 1, so the cache's budget counts open fonts and not bytes.
  return &fonts_.insert(key, std::move(opened), 1);
}

// Gives the learnt glyphs for a line they cover, or null when the line has to go through SDL_ttf.
// Only drawing brings learning nearer; measuring uses what is already there. A caller that passes
// now, as for a live number, skips the wait.
const DigitGlyphs* TextRaster::digitsFor(OpenFont* f, const std::string& line, bool drawing, bool now) {
  if (!digitGlyphs_ || !DigitGlyphs::covers(line)) return nullptr;
  if (!f->learnt && drawing) {
    if (now || f->digitLines >= kDigitLinesBeforeLearning) {
      // Set before the attempt, so a font whose digits cannot be learnt is not tried again and
      // keeps returning null.
      f->learnt = true;
      f->digits = DigitGlyphs::learn(f->font.get(), f->outlinePx);
    } else {
      ++f->digitLines;
    }
  }
  return f->digits.get();
}

int TextRaster::lineWidth(OpenFont* f, const std::string& line) {
  if (line.empty()) return 0;
  // Asked before the kept widths, because a line composed from glyphs has to be measured the way
  // it will be drawn.
  if (const DigitGlyphs* digits = digitsFor(f, line, false)) return digits->width(line);
  if (auto known = f->widths.find(line); known != f->widths.end()) return known->second;
  int w = 0, h = 0;
  // A failed measurement counts as width 0 and is not kept, so it is tried again.
  if (TTF_SizeUTF8(f->font.get(), line.c_str(), &w, &h) != 0) return 0;
  // At the limit the whole map is emptied, which bounds its memory without tracking which entries
  // are old.
  if (f->widths.size() >= kWidthsKept) f->widths.clear();
  f->widths.emplace(line, w);
  return w;
}

// Splits at newlines and, if wrapWidth is positive, at spaces too. The result has at least one
// line, even for empty text, and the height sums that use lines.size() - 1 rely on this.
std::vector<std::string> TextRaster::breakLines(OpenFont* f, const std::string& text, int wrapWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (wrapWidth <= 0) {
      lines.push_back(para);
    } else {
      // Greedy: as many words as fit; a word wider than the box keeps a line to itself.
      std::string current;
      size_t pos = 0;
      bool any = false;
      while (pos <= para.size()) {
        size_t sp = para.find(' ', pos);
        std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
        // One past the end marks the last word as taken and ends the loop.
        pos = sp == std::string::npos ? para.size() + 1 : sp + 1;
        // Runs of spaces shrink to one when wrapping; without wrapping a paragraph is kept as
        // written.
        if (word.empty()) continue;
        std::string candidate = current.empty() ? word : current + " " + word;
        // With a limit of 100, if "aa bb" is 80 wide and "aa bb cc" is 120, "aa bb" becomes a line
        // and "cc" starts the next. A first word is taken without measuring.
        if (current.empty() || lineWidth(f, candidate) <= wrapWidth) {
          current = std::move(candidate);
        } else {
          lines.push_back(std::move(current));
          current = word;
        }
        any = true;
      }
      // A paragraph without words still gives an empty line, so blank lines keep their height.
      if (any || current.empty()) lines.push_back(std::move(current));
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Size of the text unwrapped. The font without an outline is measured and the outline is added on
// both sides, in the same way as render() sizes its surface.
Vec2 TextRaster::measure(const std::string& text, const TextStyle& style) {
  OpenFont* f = open(static_cast<int>(std::lround(style.sizePx)), style.bold, 0);
  if (!f) return {0, 0};
  auto lines = breakLines(f, text, 0);
  int w = 0;
  for (auto& l : lines) w = std::max(w, lineWidth(f, l));
  // The last line takes the font's height and the others the line skip: three lines with skip 20
  // and height 22 make 62.
  int h = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(f->font.get()) + TTF_FontHeight(f->font.get());
  // A visible outline is at least one pixel: 0.3 rounds to 0 and is raised to 1, as in place().
  int o = style.outline.a > 0 && style.outlinePx > 0 ? std::max(1, static_cast<int>(std::lround(style.outlinePx))) : 0;
  return {static_cast<float>(w + 2 * o), static_cast<float>(h + 2 * o)};
}

bool TextRaster::place(const std::string& text, const PixelRect& box, const TextStyle& style, TextPlacement* out) {
  if (text.empty() || !ready()) return false;
  bool outlined = style.outline.a > 0 && style.outlinePx > 0;
  float fa = std::clamp(style.color.a, 0.0f, 1.0f), oa = outlined ? std::clamp(style.outline.a, 0.0f, 1.0f) : 0;
  // The stronger of the two alphas is taken out of the key and applied when the raster is drawn.
  // Fill 0.5 and outline 0.25 are stored as 1.0 and 0.5 with an overall 0.5, so a text that fades
  // as a whole keeps one raster.
  float top = std::max(fa, oa);
  // Written as a negation so that a fill alpha that is not a number is refused too.
  if (!(top > 0)) return false;
  TextKey& k = out->key;
  k.text = text;
  k.sizePx = std::clamp(static_cast<int>(std::lround(style.sizePx)), 1, kMaxFontPx);
  k.bold = style.bold;
  k.fill = rgba(style.color, fa / top);
  k.outline = outlined ? rgba(style.outline, oa / top) : 0;
  k.outlinePx = outlined ? std::max(1, static_cast<int>(std::lround(style.outlinePx))) : 0;
  k.align = static_cast<int>(style.align);
  k.wrapWidth = 0;
  // A text that fits keeps wrapWidth 0, so boxes of different widths share its raster. Half a
  // pixel is forgiven: in a box 200.6 wide a text of 201 fits, while one of 202 is wrapped at 200.
  if (box.w >= 1 && measure(text, style).x > box.w + 0.5f) k.wrapWidth = static_cast<int>(box.w);
  out->alpha = raster::toByte(top);
  out->liveNumber = style.liveNumber;
  return true;
}

// Lays one line at (x, y), limited to the box in, and returns false if SDL_ttf cannot render it.
// The composed coverage has no colour, so the same line in another colour needs no new composing.
bool TextRaster::drawLine(OpenFont* f, const std::string& line, uint32_t rgba, SDL_Surface* out, int x, int y,
                          bool ontoClear, const DigitGlyphs::Box& in, bool liveNumber) {
  const int alpha = int(rgba & 0xff);
  if (const DigitGlyphs* digits = digitsFor(f, line, true, liveNumber)) {
    if (f->line.alpha.empty() || f->lineText != line) {
      // f->line still holds the coverage of f->lineText, which recompose() takes as its starting
      // point, so the text is updated only afterwards.
      digits->recompose(f->lineText, line, f->line);
      f->lineText = line;
    }
    overInto(out, CoverageRows{f->line, rgba >> 8}, x, y, alpha, ontoClear, in);
    ++composedLines_;
    return true;
  }
  SurfacePtr s = convertToArgb(SurfacePtr(TTF_RenderUTF8_Blended(f->font.get(), line.c_str(), opaque(rgba))));
  if (s) overInto(out, SurfaceRows{s.get()}, x, y, alpha, ontoClear, in);
  return s != nullptr;
}

// Makes a new raster just large enough for the text. Null means that a font is missing, no line
// has any width, the surface could not be made or a fill line failed.
SurfacePtr TextRaster::render(const TextKey& key, bool liveNumber) {
  OpenFont* fill = open(key.sizePx, key.bold, 0);
  OpenFont* outline = key.outlinePx > 0 ? open(key.sizePx, key.bold, key.outlinePx) : nullptr;
  if (!fill || (key.outlinePx > 0 && !outline)) return nullptr;
  // Break inside the box less the outline on both sides.
  int wrap = key.wrapWidth > 0 ? std::max(1, key.wrapWidth - 2 * key.outlinePx) : 0;
  auto lines = breakLines(fill, key.text, wrap);
  std::vector<int> widths;
  int maxW = 0;
  for (auto& l : lines) {
    // Lines are measured with the fill font, and the outline is accounted for by the o pixels
    // added around them.
    widths.push_back(lineWidth(fill, l));
    maxW = std::max(maxW, widths.back());
  }
  if (maxW == 0) return nullptr;
  int o = key.outlinePx, skip = TTF_FontLineSkip(fill->font.get());
  int w = maxW + 2 * o, h = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(fill->font.get()) + 2 * o;
  SurfacePtr out = makeArgbSurface(w, h);  // SDL clears a new surface's pixels
  if (!out) return nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing, but the lines after it still move down, since y comes from the
    // index.
    if (lines[i].empty()) continue;
    int x = 0;
    // Lines are aligned to the widest one, not to the box: a line of 60 beside one of 100 starts
    // at 20 when centred and at 40 when right-aligned. position() later places the whole raster.
    if (key.align == static_cast<int>(TextAlign::Center)) x = (maxW - widths[i]) / 2;
    if (key.align == static_cast<int>(TextAlign::Right)) x = maxW - widths[i];
    int y = static_cast<int>(i) * skip;
    // The first line's first layer lands on clear pixels; later lines may overlap earlier ones.
    const DigitGlyphs::Box whole{0, INT_MAX, 0, INT_MAX};
    if (outline) drawLine(outline, lines[i], key.outline, out.get(), x, y, i == 0, whole, liveNumber);
    // The fill sits o pixels in, as the outline reaches that far beyond it on each side. It lands
    // on clear pixels only on the first line of a text without outline.
    if (!drawLine(fill, lines[i], key.fill, out.get(), x + o, y + o, i == 0 && !outline, whole, liveNumber)) {
      // Repeated failures of the same text are logged once, until another text fails.
      if (lastFailedText_ != key.text)
        log::warn("text: cannot render \"", key.text.substr(0, 80), "\": ", TTF_GetError());
      lastFailedText_ = key.text;
      return nullptr;
    }
  }
  return out;
}

// Repaints a raster of was so that it shows key. Each refusal comes before the first pixel is
// touched, so after false the raster still shows was and the caller can keep it.
bool TextRaster::rerender(const TextKey& was, const TextKey& key, SDL_Surface* raster) {
  TextKey style = key;
  style.text = was.text;
  // TextKey is compared by order alone: neither being less than the other means that they are
  // equal once the text is made the same.
  if (!raster || SDL_MUSTLOCK(raster) || style < was || was < style) return false;  // more than the text differs
  OpenFont* fill = open(key.sizePx, key.bold, 0);
  OpenFont* outline = key.outlinePx > 0 ? open(key.sizePx, key.bold, key.outlinePx) : nullptr;
  if (!fill || (key.outlinePx > 0 && !outline)) return false;
  // One line of digits, from glyphs in both layers; each layer's changed columns.
  const DigitGlyphs* fillDigits = digitsFor(fill, key.text, false);
  const DigitGlyphs* outlineDigits = outline ? digitsFor(outline, key.text, false) : nullptr;
  if (!fillDigits || (outline && !outlineDigits)) return false;
  const auto fillChanged = fillDigits->changedBox(was.text, key.text);
  const auto outlineChanged = outline ? outlineDigits->changedBox(was.text, key.text) : fillChanged;
  if (!fillChanged || !outlineChanged) return false;
  const int o = key.outlinePx;
  const int w = fillDigits->width(key.text) + 2 * o, h = TTF_FontHeight(fill->font.get()) + 2 * o;
  // The raster cannot grow or shrink, so a text that comes out wider, as 100 after 99 would, needs
  // a new one.
  if (raster->w != w || raster->h != h || raster->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  // The fill lies o pixels in from the outline; the box either changes in is drawn again.
  PixelBox redrawn{fillChanged->x0 + o, fillChanged->x1 + o, fillChanged->y0 + o, fillChanged->y1 + o};
  if (fillChanged->empty()) redrawn = PixelBox{};
  // Both layers share one box. With o = 2, fill columns 10..18 become 12..20, and with outline
  // columns 9..21 the box spans 9..21.
  if (outline && !outlineChanged->empty())
    redrawn = redrawn.empty()
                  ? *outlineChanged
                  : PixelBox{std::min(redrawn.x0, outlineChanged->x0), std::max(redrawn.x1, outlineChanged->x1),
                             std::min(redrawn.y0, outlineChanged->y0), std::max(redrawn.y1, outlineChanged->y1)};
  // The clearing loop below checks no bounds, so the box is cut to the raster first.
  redrawn = {std::max(redrawn.x0, 0), std::min(redrawn.x1, w), std::max(redrawn.y0, 0), std::min(redrawn.y1, h)};
  if (redrawn.empty()) return true;  // the same glyphs in the same places
  // The old glyphs have to go first: the outline is written as if onto clear pixels, and a fill
  // laid over old pixels would blend with them. Pixels outside the box stay as they are.
  for (int y = redrawn.y0; y < redrawn.y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(raster->pixels) + y * raster->pitch);
    std::fill(row + redrawn.x0, row + redrawn.x1, 0u);
  }
  // As render() lays them: the outline onto clear pixels, the fill over it.
  if (outline) drawLine(outline, key.text, key.outline, raster, 0, 0, true, redrawn);
  // The results need no check: both fonts have their glyphs by now, so drawLine() composes the
  // line and returns true.
  drawLine(fill, key.text, key.fill, raster, o, o, !outline, redrawn);
  return true;
}

// Height is centred whatever the alignment. A raster larger than its box sticks out evenly when
// centred: 120 in a box of 100 starts 10 to the left of it.
SDL_Rect TextRaster::position(const PixelRect& box, TextAlign align, int w, int h) {
  float x = box.x;
  if (align == TextAlign::Center) x = box.x + (box.w - w) * 0.5f;
  if (align == TextAlign::Right) x = box.x + box.w - w;
  float y = box.y + (box.h - h) * 0.5f;
  return SDL_Rect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h};
}

}  // namespace eng::sdl
