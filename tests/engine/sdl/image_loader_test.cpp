// Raster sizes for vector art, and loading SVG and PNG files.
#include "engine/sdl/image_loader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "sdl_test_support.h"

namespace eng::sdl {
namespace {

TEST(RasterSize, LengthsRoundUpToALadderOfSteps) {
  struct Case {
    float in;
    int out;
  } cases[] = {{0, 16},    {-3, 16},   {1, 16},    {16, 16},     {16.01f, 32},           {100, 112},
               {128, 128}, {129, 160}, {161, 208}, {1000, 1104}, {99999, kMaxRasterSide}};
  for (auto c : cases) EXPECT_EQ(quantiseLength(c.in), c.out) << c.in;
  // Every step is a multiple of 16 and at most 1.3x the one before, so a sprite
  // is never drawn from a raster much finer than it needs.
  int prev = quantiseLength(1);
  for (float px = 1; px < kMaxRasterSide; px += 7) {
    int q = quantiseLength(px);
    EXPECT_GE(q, px);
    EXPECT_EQ(q % 16, 0);
    EXPECT_LE(q, std::max(16.0f, px * 1.3f) + 16);
    EXPECT_GE(q, prev);
    prev = q;
  }
}

TEST(RasterSize, KeepsTheArtsAspectAndCoversTheViewInBothDirections) {
  // A 64 x 112 car seen at its own size, twice its size, and stretched wide.
  EXPECT_EQ(svgRasterSize({64, 112}, {64, 112}), (RasterSize{64, 112}));
  RasterSize twice = svgRasterSize({64, 112}, {128, 224});
  EXPECT_GE(twice.height, 224);
  EXPECT_GE(twice.width, 128);
  EXPECT_NEAR(float(twice.height) / twice.width, 112.0f / 64.0f, 0.02f);
  RasterSize wide = svgRasterSize({64, 112}, {300, 112});
  EXPECT_GE(wide.width, 300);
  EXPECT_NEAR(float(wide.height) / wide.width, 112.0f / 64.0f, 0.02f);
  // Nearby view sizes share a raster; a clearly bigger view gets a new one.
  EXPECT_EQ(svgRasterSize({96, 96}, {90, 90}), svgRasterSize({96, 96}, {95, 95}));
  EXPECT_NE(svgRasterSize({96, 96}, {90, 90}), svgRasterSize({96, 96}, {150, 150}));
  // Nonsense sizes still give a small valid raster.
  RasterSize bad = svgRasterSize({0, -5}, {NAN, INFINITY});
  EXPECT_GE(bad.width, 1);
  EXPECT_GE(bad.height, 1);
}

TEST(ImageLoader, RasterisesSvgAtTheAskedSizeAndLoadsPngAtItsOwn) {
  sdltest::ScratchDir dir;
  std::string svg = dir.write("red.svg", sdltest::squareSvg(32, "#ff0000"));
  std::string error;
  SurfacePtr s = loadImage(svg, {80, 80}, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->w, 80);
  EXPECT_EQ(s->h, 80);
  EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(sdltest::pixelAt(s.get(), 40, 40), 0xFFFF0000u);

  // A size from the viewBox alone is enough.
  std::string boxed = dir.write("boxed.svg",
                                "<svg xmlns=\"http://www.w3.org/2000/svg\"\n     viewBox=\"0 0 20 10\">"
                                "<rect width=\"20\" height=\"10\" fill=\"#00ff00\"/></svg>");
  SurfacePtr b = loadImage(boxed, {40, 20}, &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->w, 40);
  EXPECT_EQ(b->h, 20);

  // A PNG written by SDL_image comes back at its own size whatever is asked.
  std::string png = dir.file("tile.png");
  ASSERT_EQ(IMG_SavePNG(s.get(), png.c_str()), 0);
  SurfacePtr p = loadImage(png, {16, 16}, &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->w, 80);

  // A picture held in memory (a downloaded icon) loads from its bytes; its file name is only a label.
  std::ifstream in(png, std::ios::binary);
  Sprite held;
  held.file = "memory:1:icon";
  held.bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>());
  SurfacePtr m = loadImage(held, {}, &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->w, 80);
  EXPECT_EQ(sdltest::pixelAt(m.get(), 40, 40), 0xFFFF0000u);
}

TEST(ImageLoader, MissingOrBrokenFilesFailWithAReason) {
  sdltest::ScratchDir dir;
  std::string cases[] = {
      dir.file("absent.svg"),
      dir.write("junk.svg", "this is not an svg <<<"),
      dir.write("empty.svg", ""),
      dir.write("unsized.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>"),
      dir.write("zero.svg", "<svg width=\"0\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>"),
      dir.write("junk.png", "\x89PNG\r\n\x1a\n broken")};
  for (const auto& file : cases) {
    std::string error;
    EXPECT_FALSE(loadImage(file, {32, 32}, &error)) << file;
    EXPECT_FALSE(error.empty()) << file;
  }
}

}  // namespace
}  // namespace eng::sdl
