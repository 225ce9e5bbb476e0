// Lines of digits composed from cached glyphs are SDL_ttf's own, pixel for
// pixel: alone, and laid into labels with outlines, colours and alignments.
#include "engine/sdl/digit_glyphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdl/sdl_context.h"
#include "engine/sdl/text_raster.h"

namespace eng::sdl {
namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontCloser>;

// The same set-up the game's text gets.
Font openFont(const std::string& file, int size, int outline) {
  Font f(TTF_OpenFont(file.c_str(), size));
  if (f && outline > 0) TTF_SetFontOutline(f.get(), outline);
  if (f) TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
  return f;
}

// Short and long numbers, every pair, repeats and numbers that grow and shrink.
std::vector<std::string> digitLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back(std::to_string(i));
  for (int i = 0; i < 10; ++i) lines.push_back(std::string(7, char('0' + i)));
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    std::string s(1 + random() % 12, '0');
    for (char& c : s) c = char('0' + random() % 10);
    lines.push_back(s);
  }
  return lines;
}

std::string regularFace() {
  std::string bold = SKIVO_FONT_FILE;
  auto at = bold.find("-Bold");
  return at == std::string::npos ? bold : bold.substr(0, at) + bold.substr(at + 5);
}

TEST(DigitGlyphs, LinesAreSdlTtfsOwnAtEverySizeAndOutline) {
  TtfLibrary ttf;
  ASSERT_TRUE(ttf.ok());
  const auto lines = digitLines();
  for (const std::string& file : {std::string(SKIVO_FONT_FILE), regularFace()}) {
    for (int size : {6, 9, 12, 15, 19, 24, 31, 40, 52, 67, 84, 112, 150}) {
      for (int outline : {0, 1, 3, 8}) {
        SCOPED_TRACE(file + " " + std::to_string(size) + " px, outline " + std::to_string(outline));
        Font font = openFont(file, size, outline);
        ASSERT_TRUE(font);
        auto digits = DigitGlyphs::learn(font.get(), outline);
        ASSERT_TRUE(digits) << "the game's font must be learnt";
        CoverageLine ours;
        for (const std::string& line : lines) {
          SurfacePtr theirs(TTF_RenderUTF8_Blended(font.get(), line.c_str(), SDL_Color{200, 40, 90, 255}));
          ASSERT_TRUE(theirs);
          int w = 0, h = 0;
          ASSERT_EQ(TTF_SizeUTF8(font.get(), line.c_str(), &w, &h), 0);
          EXPECT_EQ(digits->width(line), w) << line;
          digits->compose(line, ours);
          ASSERT_EQ(ours.width, theirs->w) << line;
          ASSERT_EQ(ours.height, theirs->h) << line;
          int differing = 0;
          for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(theirs->pixels) +
                                                          y * theirs->pitch);
            for (int x = 0; x < theirs->w; ++x) differing += ours.alpha[size_t(y) * ours.width + x] != row[x] >> 24;
          }
          EXPECT_EQ(differing, 0) << line;
        }
      }
    }
  }
}

TEST(DigitGlyphs, ALineRecomposedFromAnotherIsTheLineComposedAfresh) {
  TtfLibrary ttf;
  ASSERT_TRUE(ttf.ok());
  // A score ticking over, its tens and hundreds, numbers that grow, repeats,
  // first digits that change, and digits of other widths in the same place.
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"816", "817"},     {"819", "820"}, {"999", "1000"}, {"1099", "1100"}, {"111", "117"}, {"4", "7"},
      {"12345", "12345"}, {"10", "90"},   {"7", "71"},     {"", "5"},        {"1", "1"},     {"2222", "2221"}};
  std::mt19937 random(11);
  for (int i = 0; i < 40; ++i) {
    std::string a(1 + random() % 6, '0');
    for (char& c : a) c = char('0' + random() % 10);
    std::string b = a;
    b[random() % b.size()] = char('0' + random() % 10);
    pairs.push_back({a, b});
  }
  for (int size : {12, 40, 112}) {
    for (int outline : {0, 3, 8}) {
      SCOPED_TRACE(std::to_string(size) + " px, outline " + std::to_string(outline));
      Font font = openFont(SKIVO_FONT_FILE, size, outline);
      ASSERT_TRUE(font);
      auto digits = DigitGlyphs::learn(font.get(), outline);
      ASSERT_TRUE(digits);
      for (const auto& [was, line] : pairs) {
        CoverageLine recomposed, afresh;
        if (!was.empty()) digits->compose(was, recomposed);
        digits->recompose(was, line, recomposed);
        digits->compose(line, afresh);
        EXPECT_EQ(recomposed.width, afresh.width) << was << " -> " << line;
        EXPECT_EQ(recomposed.height, afresh.height) << was << " -> " << line;
        EXPECT_TRUE(recomposed.alpha == afresh.alpha) << was << " -> " << line;
      }
      // What changes where: nothing between a line and itself, the last digit's
      // ink for a score that ticks over, nothing to tell between lengths.
      auto same = digits->changedBox("4711", "4711");
      ASSERT_TRUE(same);
      EXPECT_TRUE(same->empty());
      auto ticked = digits->changedBox("4711", "4712");
      ASSERT_TRUE(ticked);
      EXPECT_FALSE(ticked->empty());
      EXPECT_GT(ticked->x0, 0);  // the first three digits stay
      EXPECT_LE(ticked->x1, digits->width("4712"));
      EXPECT_GT(ticked->y0, 0);  // digits have no ink from the top of the line to its bottom
      EXPECT_FALSE(digits->changedBox("99", "100"));
      EXPECT_FALSE(digits->changedBox("1,2", "1,3"));
    }
  }
}

TEST(DigitGlyphs, CoversOnlyLinesOfDigits) {
  struct Case {
    const char* line;
    bool covered;
  } cases[] = {{"0", true},   {"1234567890", true}, {"", false},       {"12 3", false},
               {"+5", false}, {"1,250", false},     {"\u0661", false}, {"7\n", false}};
  for (const Case& c : cases) EXPECT_EQ(DigitGlyphs::covers(c.line), c.covered) << c.line;
}

// The whole raster of a label, as bytes.
std::vector<uint8_t> bytesOf(const SurfacePtr& s) {
  std::vector<uint8_t> out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  out.push_back(uint8_t(s->w));
  out.push_back(uint8_t(s->h));
  return out;
}

TEST(DigitGlyphs, LabelsDrawnFromGlyphsMatchLabelsDrawnBySdlTtf) {
  TextRaster cached, plain;
  plain.setDigitGlyphs(false);
  ASSERT_TRUE(cached.ready());
  struct Style {
    int size;
    uint32_t fill, outline;
    int outlinePx;
    TextAlign align;
    int wrap;
  } styles[] = {
      {112, 0xFFFFFFFF, 0x1A1C29D9, 8, TextAlign::Center, 0},  // a run's score: outlined, outline see-through
      {112, 0x00000040, 0, 0, TextAlign::Center, 0},           // its shadow
      {36, 0xF2C94CFF, 0xFFFFFFE6, 3, TextAlign::Left, 0},     // a coin count
      {20, 0x336699B0, 0x00000080, 2, TextAlign::Right, 0},    // both see-through
      {48, 0xFFFFFFFF, 0, 0, TextAlign::Center, 60},           // broken into lines
  };
  std::vector<std::string> texts = {"0", "7", "12", "12\n345", "1 2 3 4", "99999", "1,250", "x2"};
  for (int i = 0; i < 60; ++i) texts.push_back(std::to_string(i * 37 + i * i * 11));
  // Each text in every style in turn, as a score and its shadow are drawn.
  for (const std::string& text : texts) {
    for (const Style& s : styles) {
      TextKey key;
      key.text = text;
      key.sizePx = s.size;
      key.fill = s.fill;
      key.outline = s.outline;
      key.outlinePx = s.outlinePx;
      key.align = static_cast<int>(s.align);
      key.wrapWidth = s.wrap;
      SCOPED_TRACE(std::to_string(s.size) + " px \"" + text + "\"");
      auto ours = bytesOf(cached.render(key)), theirs = bytesOf(plain.render(key));
      ASSERT_FALSE(theirs.empty());
      EXPECT_TRUE(ours == theirs);
      EXPECT_EQ(cached.measure(text, TextStyle{.sizePx = float(s.size)}),
                plain.measure(text, TextStyle{.sizePx = float(s.size)}));
    }
  }
  EXPECT_GT(cached.composedLines(), 100u);  // the glyphs did draw them
  EXPECT_EQ(plain.composedLines(), 0u);
}

// The styles a score's label is drawn in.
TextKey scoreKey(const std::string& text, uint32_t fill, uint32_t outline, int outlinePx, int size = 112) {
  TextKey key;
  key.text = text;
  key.sizePx = size;
  key.fill = fill;
  key.outline = outline;
  key.outlinePx = outlinePx;
  key.align = static_cast<int>(TextAlign::Center);
  return key;
}

TEST(DigitGlyphs, ALabelDrawnAgainOverItsLastTextIsSdlTtfsOwn) {
  TextRaster cached, plain;
  plain.setDigitGlyphs(false);
  const TextKey styles[] = {
      scoreKey("", 0xFFFFFFFF, 0x1A1C29D9, 8),  // a run's score
      scoreKey("", 0x00000040, 0, 0),           // its shadow
      scoreKey("", 0xF2C94CFF, 0xFFFFFFE6, 3, 36),
  };
  for (const TextKey& style : styles) {
    SCOPED_TRACE(std::to_string(style.sizePx) + " px, outline " + std::to_string(style.outlinePx));
    TextKey was = style, key = style;
    int drawnAgain = 0;
    for (int score = 90; score < 1130; score += score < 130 ? 1 : 7) {
      was.text = std::to_string(score);
      key.text = std::to_string(score + 1);
      SurfacePtr raster = cached.render(was);
      ASSERT_TRUE(raster);
      const auto before = bytesOf(raster);
      if (!cached.rerender(was, key, raster.get())) {
        EXPECT_TRUE(bytesOf(raster) == before) << was.text << " -> " << key.text << ": left as it was";
        continue;
      }
      ++drawnAgain;
      EXPECT_TRUE(bytesOf(raster) == bytesOf(plain.render(key))) << was.text << " -> " << key.text;
    }
    EXPECT_GT(drawnAgain, 150);  // most ticks keep the raster's size
  }
  // Only the text may differ, and only where both are lines of learnt digits.
  SurfacePtr raster = cached.render(scoreKey("250", 0xFFFFFFFF, 0x1A1C29D9, 8));
  ASSERT_TRUE(raster);
  const auto before = bytesOf(raster);
  const TextKey was = scoreKey("250", 0xFFFFFFFF, 0x1A1C29D9, 8);
  for (const TextKey& other : {scoreKey("251", 0xFF0000FF, 0x1A1C29D9, 8), scoreKey("251", 0xFFFFFFFF, 0x1A1C29D9, 7),
                               scoreKey("2 1", 0xFFFFFFFF, 0x1A1C29D9, 8), scoreKey("25\n1", 0xFFFFFFFF, 0x1A1C29D9, 8),
                               scoreKey("2510", 0xFFFFFFFF, 0x1A1C29D9, 8)}) {
    EXPECT_FALSE(cached.rerender(was, other, raster.get())) << other.text;
    EXPECT_TRUE(bytesOf(raster) == before) << other.text;
  }
}

TEST(DigitGlyphs, FontsPushedOutOfTheCacheAndBackDrawTheSame) {
  TextRaster cached, plain;
  plain.setDigitGlyphs(false);
  TextKey key;
  key.fill = 0xFFFFFFFF;
  // More sizes than the fonts kept open, twice over, each drawn often enough to be learnt.
  for (int round = 0; round < 2; ++round) {
    for (int size = 10; size < 70; size += 2) {
      key.sizePx = size;
      for (const char* text : {"1234567890", "250", "31", "9876", "250", "250"}) {
        key.text = text;
        SCOPED_TRACE(std::to_string(size) + " px \"" + text + "\"");
        ASSERT_TRUE(bytesOf(cached.render(key)) == bytesOf(plain.render(key)));
      }
    }
  }
  EXPECT_GT(cached.composedLines(), 60u);
}

TEST(DigitGlyphs, AFontLearnsItsDigitsOnceItHasDrawnAFewLinesOfThem) {
  struct Case {
    std::vector<std::string> before;  // drawn first
    bool live;                        // the label is a live number (a run's score)
    bool composed;                    // whether the next line comes from the glyphs
  } cases[] = {
      {{"100", "101", "102"}, false, true},  // a label that keeps changing, whatever digits it has shown
      {{"100", "101"}, false, false},        // one that changed once
      {{"0123456789"}, false, false},        // every digit, in a label drawn once
      {{"0123", "4567", "89"}, false, true},
      {{"0123456789", "1", "2"}, false, true},
      {{"0123456789", "x1", "Score 2"}, false, false},  // words are not lines of digits
      {{}, true, true},                                 // a live number, from its first line
      {{"Score"}, true, true},
  };
  for (const Case& c : cases) {
    TextRaster text;
    TextKey key;
    key.sizePx = 40;
    key.fill = 0xFFFFFFFF;
    for (const std::string& line : c.before) {
      key.text = line;
      ASSERT_TRUE(text.render(key));
    }
    EXPECT_EQ(text.composedLines(), 0u);
    key.text = "104";
    TextRaster plain;
    plain.setDigitGlyphs(false);
    const auto drawn = bytesOf(text.render(key, c.live));
    EXPECT_EQ(text.composedLines(), c.composed ? 1u : 0u) << c.live << " " << c.before.size();
    EXPECT_TRUE(drawn == bytesOf(plain.render(key)));
  }
}

}  // namespace
}  // namespace eng::sdl
