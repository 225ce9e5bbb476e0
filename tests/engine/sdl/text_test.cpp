// Text through SDL_ttf: measuring, wrapping, alignment, outline, and the cache
// of rendered text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/software_target.h"
#include "sdl_test_support.h"

namespace eng::sdl {
namespace {

// Sets only size and alignment; colour and outline keep the TextStyle defaults. Tests that count
// ink with this style rely on the default colour having red above one half.
TextStyle style(float size, TextAlign align = TextAlign::Center) {
  TextStyle s;
  s.sizePx = size;
  s.align = align;
  return s;
}

// The columns and rows with a lit pixel inside a box of the target.
struct Ink {
  // The extents start inverted, so the first lit pixel replaces all four. With no ink they stay
  // that way, so check pixels before trusting the edges.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, pixels = 0;
};
// Scans the half-open box x0..x1-1, y0..y1-1 and looks at red alone. The frame must therefore be
// cleared to a colour with little red, and soft glyph edges at or below one half don't count.
Ink inkIn(const SoftwareTarget& t, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (t.pixel(x, y).r > 0.5f) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.pixels;
      }
  return ink;
}

TEST(Text, MeasuresGrowWithLengthSizeAndOutline) {
  SoftwareTarget t(16, 16);
  Vec2 a = t.measureText("Coins", style(32));
  EXPECT_GT(a.x, 40);
  EXPECT_GT(a.y, 30);
  EXPECT_LT(a.y, 50);
  Vec2 longer = t.measureText("Coins: 1250", style(32));
  EXPECT_GT(longer.x, a.x);
  Vec2 bigger = t.measureText("Coins", style(64));
  EXPECT_NEAR(bigger.x, 2 * a.x, 0.1f * a.x);
  EXPECT_NEAR(bigger.y, 2 * a.y, 0.1f * a.y);
  TextStyle outlined = style(32);
  outlined.outline = {0, 0, 0, 1};
  outlined.outlinePx = 3;
  // An outline of 3 px adds 3 on each side, so both width and height grow by exactly 6.
  EXPECT_EQ(t.measureText("Coins", outlined), a + Vec2(6, 6));
  Vec2 twoLines = t.measureText("Coins\nCoins", style(32));
  EXPECT_EQ(twoLines.x, a.x);
  // The bound is 1.8 rather than 2 because line spacing need not equal the height of a single
  // line.
  EXPECT_GT(twoLines.y, 1.8f * a.y);
  EXPECT_EQ(t.measureText("", style(32)).x, 0);
}

TEST(Text, AlignsInsideItsBoxAndCentresVertically) {
  struct Case {
    TextAlign align;
    int expectLeftNear, expectRightNear;  // -1: not checked
  } cases[] = {{TextAlign::Left, 100, -1}, {TextAlign::Right, -1, 600}, {TextAlign::Center, -1, -1}};
  for (auto c : cases) {
    SoftwareTarget t(720, 300);
    t.beginFrame({0, 0, 0, 1});
    // The box spans x 100 to 600 and y 100 to 200, so its centre is (350, 150). Left-aligned ink
    // must start within 100..106 and right-aligned ink must end within 594..600; the slack allows
    // for blank space beside the glyphs.
    t.drawText("PLAY", {100, 100, 500, 100}, style(40, c.align));
    Ink ink = inkIn(t, 0, 0, 720, 300);
    ASSERT_GT(ink.pixels, 100);
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.right, 600);
    if (c.expectLeftNear >= 0) {
      EXPECT_LE(ink.left, c.expectLeftNear + 6);
    }
    if (c.expectRightNear >= 0) {
      EXPECT_GE(ink.right, c.expectRightNear - 6);
    }
    if (c.align == TextAlign::Center) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 350, 4);
    }
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 150, 6);
  }
}

TEST(Text, WrapsWhenTheBoxIsTooNarrow) {
  SoftwareTarget t(400, 400);
  t.beginFrame({0, 0, 0, 1});
  const std::string text = "Watch a video to earn coins";
  t.drawText(text, {50, 0, 200, 400}, style(30, TextAlign::Left));
  Ink narrow = inkIn(t, 0, 0, 400, 400);
  EXPECT_GE(narrow.left, 50);
  EXPECT_LE(narrow.right, 250);
  EXPECT_GT(narrow.bottom - narrow.top, 2.5f * 30);  // at least three lines
  // Clearing again keeps the wrapped lines out of the second measurement.
  t.beginFrame({0, 0, 0, 1});
  t.drawText(text, {0, 0, 400, 400}, style(14, TextAlign::Left));
  Ink wide = inkIn(t, 0, 0, 400, 400);
  EXPECT_LT(wide.bottom - wide.top, 20);  // fits on one line
}

TEST(Text, OutlineDrawsAroundTheLetters) {
  SoftwareTarget t(300, 100);
  t.beginFrame({0, 0, 0, 1});
  TextStyle s = style(48);
  s.color = {1, 1, 1, 1};
  s.outline = {0, 0, 1, 1};
  s.outlinePx = 4;
  t.drawText("OK", {0, 0, 300, 100}, s);
  int fill = 0, outline = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) {
      Color c = t.pixel(x, y);
      // White fill and blue outline both have full blue, so red tells them apart. Blended edge
      // pixels fall between the thresholds and count as neither.
      fill += c.r > 0.9f && c.b > 0.9f;
      outline += c.b > 0.9f && c.r < 0.1f;
    }
  EXPECT_GT(fill, 200);
  EXPECT_GT(outline, 200);
}

TEST(Text, CacheKeepsRenderedTextAndFadesWithoutRenderingAgain) {
  SoftwareTarget t(300, 100);
  TextStyle s = style(32);
  for (int frame = 0; frame <= 10; ++frame) {
    t.beginFrame({0, 0, 0, 1});
    // Only alpha changes over these eleven frames, so it has to be applied when the kept raster is
    // drawn; a raster per alpha value would push renders() past 1.
    s.color.a = frame / 10.0f;  // a label fading in
    t.drawText("Score 7", {0, 0, 300, 100}, s);
  }
  EXPECT_EQ(t.texts().renders(), 1u);
  // The last frame has alpha 1. Three columns are sampled because a single one could land in a gap
  // between glyphs.
  EXPECT_GT(t.pixel(150, 50).r + t.pixel(140, 50).r + t.pixel(160, 50).r, 0);
  s.color = {1, 0, 0, 1};  // a new colour is a new raster
  t.drawText("Score 7", {0, 0, 300, 100}, s);
  t.drawText("Score 8", {0, 0, 300, 100}, s);
  // One render from the fade, one for red and one for the new string make 3.
  EXPECT_EQ(t.texts().renders(), 3u);
}

// Every pixel of a target, as bytes of ARGB.
std::vector<uint32_t> framePixels(const SoftwareTarget& t) {
  std::vector<uint32_t> out;
  const Vec2 size = t.outputSize();
  for (int y = 0; y < int(size.y); ++y)
    for (int x = 0; x < int(size.x); ++x) {
      const Color c = t.pixel(x, y);
      out.push_back(uint32_t(c.a * 255) << 24 | uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 |
                    uint32_t(c.b * 255));
    }
  return out;
}

TEST(Text, AScoreThatTicksOverKeepsItsRasterAndDrawsAsANewOne) {
  // A run's score with its shadow, and beside it a count of the same style
  // that stays, all drawn each frame; the score goes up a point a frame.
  TextStyle score = style(90);
  score.color = {1, 1, 1, 1};
  score.outline = {0.1f, 0.11f, 0.16f, 0.85f};
  score.outlinePx = 6;
  TextStyle shadow = style(90);
  shadow.color = {0, 0, 0, 0.25f};
  auto drawFrame = [&](SoftwareTarget& t, int points) {
    t.beginFrame({0.2f, 0.5f, 0.3f, 1});
    t.drawText(std::to_string(points), {0, 7, 300, 120}, shadow);
    t.drawText(std::to_string(points), {0, 0, 300, 120}, score);
    t.drawText("250", {300, 0, 300, 120}, score);
    t.endFrame();
  };
  SoftwareTarget kept(600, 120);
  // The range crosses 99 to 100, so the label also changes width and its digits move, besides the
  // plain last-digit steps.
  for (int points = 80; points < 160; ++points) {
    drawFrame(kept, points);
    SoftwareTarget fresh(600, 120);  // nothing kept: every label drawn anew
    drawFrame(fresh, points);
    // Comparing inside ASSERT_TRUE makes a failure print the score rather than two lists of 72000
    // pixels.
    ASSERT_TRUE(framePixels(kept) == framePixels(fresh)) << points;
  }
  // Rendering every score from scratch would pass the pixel comparison too; this count shows that
  // renewal really took place.
  EXPECT_GT(kept.texts().renewals(), 60u);
}

TEST(Text, NothingToShowDrawsNothing) {
  SoftwareTarget t(100, 50);
  t.beginFrame({0, 0, 0, 1});
  TextStyle invisible = style(20);
  invisible.color.a = 0;
  t.drawText("", {0, 0, 100, 50}, style(20));
  t.drawText("hidden", {0, 0, 100, 50}, invisible);
  t.drawText("\n\n", {0, 0, 100, 50}, style(20));
  // Counted before the odd inputs below, which are free to leave ink.
  EXPECT_EQ(inkIn(t, 0, 0, 100, 50).pixels, 0);
  // Odd input is drawn or skipped, never a crash: invalid UTF-8, a huge size, a tiny box.
  t.drawText("\xff\xfe bad", {0, 0, 100, 50}, style(20));
  t.drawText("big", {0, 0, 100, 50}, style(100000));
  t.drawText("tiny box", {0, 0, 0.5f, 0.5f}, style(-4));
}

}  // namespace
}  // namespace eng::sdl
