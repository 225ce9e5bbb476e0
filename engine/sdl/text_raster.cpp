#include "engine/sdl/text_raster.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/raster/color_bytes.h"

namespace eng::sdl {
namespace {

constexpr int kMaxFontPx = 512;

// The regular face beside a bold one ("DejaVuSans-Bold.ttf" -> "DejaVuSans.ttf").
std::string regularBeside(const std::string& bold) {
  std::filesystem::path p(bold);
  std::string name = p.filename().string();
  auto at = name.find("-Bold");
  if (at == std::string::npos) return {};
  name.erase(at, 5);
  std::filesystem::path regular = p.parent_path() / name;
  std::error_code ec;
  return std::filesystem::is_regular_file(regular, ec) ? regular.string() : std::string();
}

uint32_t rgba(Color c, float alphaScale) {
  return (uint32_t(raster::toByte(c.r)) << 24) | (uint32_t(raster::toByte(c.g)) << 16) |
         (uint32_t(raster::toByte(c.b)) << 8) | raster::toByte(alphaScale);
}

SDL_Color opaque(uint32_t rgbaValue) {
  return SDL_Color{Uint8(rgbaValue >> 24), Uint8(rgbaValue >> 16), Uint8(rgbaValue >> 8), 255};
}

// Straight-alpha "over" of src (scaled by alpha) onto dst at (x, y); both ARGB8888.
void overInto(SDL_Surface* dst, SDL_Surface* src, int x, int y, int alpha) {
  for (int sy = 0; sy < src->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      uint32_t sp = s[sx];
      int sa = alpha == 255 ? int(sp >> 24) : int(sp >> 24) * alpha / 255;
      if (sa == 0) continue;
      uint32_t dp = d[dx];
      int da = int(dp >> 24);
      // Over nothing, or opaque: the mix below gives the source's colour exactly.
      if (da == 0 || sa == 255) {
        d[dx] = (uint32_t(sa) << 24) | (sp & 0xFFFFFFu);
        continue;
      }
      int keep = da * (255 - sa) / 255;  // how much of the destination shows through
      int oa = sa + keep;
      auto mix = [&](int shift) {
        int sc = int((sp >> shift) & 0xff), dc = int((dp >> shift) & 0xff);
        return uint32_t((sc * sa + dc * keep + oa / 2) / oa) << shift;
      };
      d[dx] = (uint32_t(oa) << 24) | mix(16) | mix(8) | mix(0);
    }
  }
}

}  // namespace

TextRaster::TextRaster(std::string boldFile, std::string regularFile)
    : boldFile_(std::move(boldFile)), regularFile_(std::move(regularFile)) {
  if (regularFile_.empty()) regularFile_ = regularBeside(boldFile_);
  if (boldFile_.empty()) boldFile_ = regularFile_;
  if (regularFile_.empty()) regularFile_ = boldFile_;
  boldBytes_ = std::make_unique<MappedFile>(boldFile_);
  regularBytes_ = regularFile_ == boldFile_ ? nullptr : std::make_unique<MappedFile>(regularFile_);
  if (!ttf_.ok()) log::warn("text: SDL_ttf could not start (", TTF_GetError(), "); no text is drawn");
}

TextRaster::~TextRaster() { fonts_.clear(); }

TTF_Font* TextRaster::font(int sizePx, bool bold, int outlinePx) {
  if (!ready()) return nullptr;
  FontKey key{std::clamp(sizePx, 1, kMaxFontPx), bold, outlinePx};
  if (auto* f = fonts_.find(key)) return f->get();
  const std::string& file = bold ? boldFile_ : regularFile_;
  const MappedFile* bytes = bold || !regularBytes_ ? boldBytes_.get() : regularBytes_.get();
  // From the mapped bytes where they are there: read from the file, every glyph
  // would cost a seek and a read.
  FontPtr f(bytes && !bytes->empty()
                ? TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, key.size)
                : TTF_OpenFont(file.c_str(), key.size));
  if (!f) {
    if (!loggedFontFailure_) log::warn("text: cannot open font ", file, ": ", TTF_GetError());
    loggedFontFailure_ = true;
    return nullptr;
  }
  // A bold request with only a regular face: let SDL_ttf embolden it.
  if (bold && file == regularFile_ && regularFile_ != boldFile_) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
  if (outlinePx > 0) TTF_SetFontOutline(f.get(), outlinePx);
  TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
  return fonts_.insert(key, std::move(f), 1).get();
}

int TextRaster::lineWidth(TTF_Font* f, const std::string& line) {
  int w = 0, h = 0;
  if (line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::vector<std::string> TextRaster::breakLines(TTF_Font* f, const std::string& text, int wrapWidth) {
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
        pos = sp == std::string::npos ? para.size() + 1 : sp + 1;
        if (word.empty()) continue;
        std::string candidate = current.empty() ? word : current + " " + word;
        if (current.empty() || lineWidth(f, candidate) <= wrapWidth) {
          current = std::move(candidate);
        } else {
          lines.push_back(std::move(current));
          current = word;
        }
        any = true;
      }
      if (any || current.empty()) lines.push_back(std::move(current));
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

Vec2 TextRaster::measure(const std::string& text, const TextStyle& style) {
  TTF_Font* f = font(static_cast<int>(std::lround(style.sizePx)), style.bold, 0);
  if (!f) return {0, 0};
  auto lines = breakLines(f, text, 0);
  int w = 0;
  for (auto& l : lines) w = std::max(w, lineWidth(f, l));
  int h = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f);
  int o = style.outline.a > 0 && style.outlinePx > 0 ? std::max(1, static_cast<int>(std::lround(style.outlinePx))) : 0;
  return {static_cast<float>(w + 2 * o), static_cast<float>(h + 2 * o)};
}

bool TextRaster::place(const std::string& text, const PixelRect& box, const TextStyle& style, TextPlacement* out) {
  if (text.empty() || !ready()) return false;
  bool outlined = style.outline.a > 0 && style.outlinePx > 0;
  float fa = std::clamp(style.color.a, 0.0f, 1.0f), oa = outlined ? std::clamp(style.outline.a, 0.0f, 1.0f) : 0;
  float top = std::max(fa, oa);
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
  if (box.w >= 1 && measure(text, style).x > box.w + 0.5f) k.wrapWidth = static_cast<int>(box.w);
  out->alpha = raster::toByte(top);
  return true;
}

SurfacePtr TextRaster::render(const TextKey& key) {
  TTF_Font* fill = font(key.sizePx, key.bold, 0);
  TTF_Font* outline = key.outlinePx > 0 ? font(key.sizePx, key.bold, key.outlinePx) : nullptr;
  if (!fill || (key.outlinePx > 0 && !outline)) return nullptr;
  // Break inside the box less the outline on both sides.
  int wrap = key.wrapWidth > 0 ? std::max(1, key.wrapWidth - 2 * key.outlinePx) : 0;
  auto lines = breakLines(fill, key.text, wrap);
  std::vector<int> widths;
  int maxW = 0;
  for (auto& l : lines) {
    widths.push_back(lineWidth(fill, l));
    maxW = std::max(maxW, widths.back());
  }
  if (maxW == 0) return nullptr;
  int o = key.outlinePx, skip = TTF_FontLineSkip(fill);
  int w = maxW + 2 * o, h = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(fill) + 2 * o;
  SurfacePtr out = makeArgbSurface(w, h);
  if (!out) return nullptr;
  SDL_FillRect(out.get(), nullptr, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    int x = 0;
    if (key.align == static_cast<int>(TextAlign::Center)) x = (maxW - widths[i]) / 2;
    if (key.align == static_cast<int>(TextAlign::Right)) x = maxW - widths[i];
    int y = static_cast<int>(i) * skip;
    if (outline) {
      SurfacePtr s = convertToArgb(SurfacePtr(TTF_RenderUTF8_Blended(outline, lines[i].c_str(), opaque(key.outline))));
      if (s) overInto(out.get(), s.get(), x, y, key.outline & 0xff);
    }
    SurfacePtr s = convertToArgb(SurfacePtr(TTF_RenderUTF8_Blended(fill, lines[i].c_str(), opaque(key.fill))));
    if (!s) {
      if (lastFailedText_ != key.text)
        log::warn("text: cannot render \"", key.text.substr(0, 80), "\": ", TTF_GetError());
      lastFailedText_ = key.text;
      return nullptr;
    }
    overInto(out.get(), s.get(), x + o, y + o, key.fill & 0xff);
  }
  return out;
}

SDL_Rect TextRaster::position(const PixelRect& box, TextAlign align, int w, int h) {
  float x = box.x;
  if (align == TextAlign::Center) x = box.x + (box.w - w) * 0.5f;
  if (align == TextAlign::Right) x = box.x + box.w - w;
  float y = box.y + (box.h - h) * 0.5f;
  return SDL_Rect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h};
}

}  // namespace eng::sdl
