#pragma once
// Text through SDL_ttf: fonts per pixel size, line breaking inside a box, and
// rendering to ARGB8888 surfaces with an optional outline. Both drawing back
// ends use it and keep the results in their own caches.
#include <SDL_ttf.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/raster/lru_cache.h"
#include "engine/render/backend.h"
#include "engine/sdl/digit_glyphs.h"
#include "engine/sdl/mapped_file.h"
#include "engine/sdl/sdl_context.h"

namespace eng::sdl {

// What a rendered text raster depends on. Alpha is left out where it can be:
// the fill is rendered opaque and faded with the texture's alpha, so a label
// that fades in does not make a new raster every frame.
struct TextKey {
  std::string text;
  int sizePx = 0;
  bool bold = true;
  uint32_t fill = 0;     // RGBA; A relative to the alpha applied at draw time
  uint32_t outline = 0;  // RGBA, same; 0 when there is no outline
  int outlinePx = 0;
  int wrapWidth = 0;  // 0: one line per '\n'
  int align = 0;
  // Spelled out: the web build's standard library has no <=> for strings.
  bool operator<(const TextKey& o) const {
    return std::tie(text, sizePx, bold, fill, outline, outlinePx, wrapWidth, align) <
           std::tie(o.text, o.sizePx, o.bold, o.fill, o.outline, o.outlinePx, o.wrapWidth, o.align);
  }
};

// A raster and where it goes in its box.
struct TextPlacement {
  TextKey key;
  uint8_t alpha = 255;      // applied when drawing
  bool liveNumber = false;  // the style's: what render() is told
};

class TextRaster {
 public:
  // Fonts from files; an empty path falls back to the other one.
  TextRaster(std::string boldFile = SKIVO_FONT_FILE, std::string regularFile = {});
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  // Size of the text on its lines (split at '\n', no wrapping), outline included.
  Vec2 measure(const std::string& text, const TextStyle& style);

  // The key for drawing text in box with style; false when nothing would show
  // (empty text, a transparent colour, or no font).
  bool place(const std::string& text, const PixelRect& box, const TextStyle& style, TextPlacement* out);

  // Renders a key to a surface (straight alpha); null with a log line when
  // SDL_ttf fails (the failure is logged once per text). A live number's
  // fonts learn their digits on its first line of them.
  SurfacePtr render(const TextKey& key, bool liveNumber = false);

  // Draws key into raster, which holds render(was) and is made exactly as
  // render(key) would make it: a label whose digits change (a run's score) is
  // drawn again only where its glyphs differ. False, with raster
  // untouched, when that cannot be done: the keys differ in more than their
  // text, a text is not one line of digits drawn from learnt glyphs, or the
  // new text's raster has another size.
  bool rerender(const TextKey& was, const TextKey& key, SDL_Surface* raster);

  // Where a raster of size (w, h) sits in box for the style's alignment.
  static SDL_Rect position(const PixelRect& box, TextAlign align, int w, int h);

  bool ready() const { return !boldFile_.empty() && ttf_.ok(); }

  // Lines of digits come from each font's cached digit glyphs once the font
  // has drawn a few (on by default; off draws every line through SDL_ttf).
  void setDigitGlyphs(bool on) { digitGlyphs_ = on; }
  // How many lines were composed from cached glyphs rather than by SDL_ttf.
  size_t composedLines() const { return composedLines_; }

  // The lines of digits a font draws through SDL_ttf before its glyphs are
  // learnt: a label drawn once is left to SDL_ttf, one that keeps changing is
  // not. Learning draws the digits SDL_ttf has not made yet all at once,
  // rather than one new digit on each of a score's first ten ticks.
  static constexpr int kDigitLinesBeforeLearning = 3;
  // How many line widths a font keeps before it forgets them all.
  static constexpr size_t kWidthsKept = 512;

 private:
  struct OpenFont;
  OpenFont* open(int sizePx, bool bold, int outlinePx);
  // The font's digit glyphs for line, or null when SDL_ttf draws it; `drawing`
  // counts the line towards learning them, `now` learns them at once.
  const DigitGlyphs* digitsFor(OpenFont* font, const std::string& line, bool drawing, bool now = false);
  std::vector<std::string> breakLines(OpenFont* font, const std::string& text, int wrapWidth);
  int lineWidth(OpenFont* font, const std::string& line);
  // Lays one line of the font in colour rgba over `out` at (x, y), scaled by
  // its alpha, inside out's box `in`; ontoClear: nothing has been drawn where
  // it goes.
  bool drawLine(OpenFont* font, const std::string& line, uint32_t rgba, SDL_Surface* out, int x, int y, bool ontoClear,
                const DigitGlyphs::Box& in = {0, INT_MAX, 0, INT_MAX}, bool liveNumber = false);

  struct FontKey {
    int size;
    bool bold;
    int outline;
    auto operator<=>(const FontKey&) const = default;
  };
  struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
  struct OpenFont {
    FontPtr font;
    int outlinePx = 0;
    int digitLines = 0;  // drawn through SDL_ttf so far
    // Widths of lines measured so far: every label is placed, and so measured,
    // on every frame it is drawn.
    std::unordered_map<std::string, int> widths;
    bool learnt = false;
    std::unique_ptr<DigitGlyphs> digits;  // null until learnt, or when it cannot be
    // The last line composed from them: a label's shadow and its fill are the same line.
    CoverageLine line;
    std::string lineText;
  };

  TtfLibrary ttf_;
  std::string boldFile_, regularFile_;
  std::unique_ptr<MappedFile> boldBytes_, regularBytes_;  // regular: null when it is the bold file
  raster::LruCache<FontKey, OpenFont> fonts_{24};         // cost 1 per font: at most 24 open
  bool loggedFontFailure_ = false;
  std::string lastFailedText_;
  bool digitGlyphs_ = true;
  size_t composedLines_ = 0;
};

}  // namespace eng::sdl
