#pragma once
// Lines of digits made from a font's own glyph images. A run's score changes
// ten times a second; laying it out and rendering it through SDL_ttf each time
// costs more than the rest of the frame's text. A font is learned once: its ten
// digit images, each digit's advance, and a check that its lines of digits are
// those glyphs side by side (no kerning between them, nothing contextual).
// Lines composed then match SDL_ttf's blended rendering pixel for pixel; a
// font that fails the check is not learned and its text stays with SDL_ttf.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace eng::sdl {

// One line's coverage, a byte a pixel: the alpha of SDL_ttf's blended
// rendering, whose colour is the same in every pixel.
struct CoverageLine {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // row after row, width bytes each
};

class DigitGlyphs {
 public:
  // What font draws for the ten digits, outlinePx being the outline set on it;
  // null when its lines of digits are not its glyphs side by side.
  static std::unique_ptr<DigitGlyphs> learn(TTF_Font* font, int outlinePx);

  // Whether line is one this class composes: ASCII digits only, not empty.
  static bool covers(std::string_view line);

  // The line's width as TTF_SizeUTF8 measures it; covers(line) must hold.
  int width(std::string_view line) const;
  // The line as TTF_RenderUTF8_Blended draws it; covers(line) must hold.
  void compose(std::string_view line, CoverageLine& out) const;

  // Pixels [x0, x1) x [y0, y1) of a line's coverage.
  struct Box {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
  };
  // Where the lines `was` and `line` can differ, when both lay out to the same
  // size and origin (a score that goes up by one: its last digit's ink); none
  // when they do not, or when either is not covered.
  std::optional<Box> changedBox(std::string_view was, std::string_view line) const;
  // out, which holds compose(was), made compose(line): only the box that
  // differs is drawn again where the two lay out alike.
  void recompose(std::string_view was, std::string_view line, CoverageLine& out) const;

 private:
  struct Glyph {
    CoverageLine image;                          // the digit alone, as SDL_ttf renders it
    int left = 0, width = 0, top = 0, rows = 0;  // its ink box from the pen (pixels)
    int advance = 0;                             // 1/64 px
    Box ink;                                     // the image's pixels that are not clear
  };
  // Where each glyph of a line goes, and the line's size.
  struct Layout {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int width = 0, height = 0;
  };
  Layout layout(std::string_view line, std::vector<int>* pens) const;
  // Lays the glyphs of line into the box `in` of out, already that size and cleared there.
  void drawBox(std::string_view line, const Layout& l, const std::vector<int>& pens, CoverageLine& out, Box in) const;
  // Where glyph g's image goes in a line of layout l with its pen at pen.
  int imageX(const Glyph& g, const Layout& l, int pen) const { return pen - l.minX + std::min(0, g.left); }
  int imageY(const Glyph& g, const Layout& l) const { return std::min(0, ascent_ - g.top) - l.minY; }
  const Glyph& glyph(char digit) const { return glyphs_[digit - '0']; }

  int outline_ = 0, ascent_ = 0, height_ = 0;
  Glyph glyphs_[10];
  mutable std::vector<int> pens_, wasPens_;
};

}  // namespace eng::sdl
