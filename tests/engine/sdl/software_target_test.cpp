// The off-screen CPU target behind screenshots: what it draws, what it saves,
// how it keeps sprite rasters and what it does with broken art.
#include "engine/sdl/software_target.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/raster/color_bytes.h"
#include "engine/raster/raster.h"
#include "engine/render/still_frame_skip.h"
#include "sdl_test_support.h"

namespace eng::sdl {
namespace {

using sdltest::LogCapture;
using sdltest::ScratchDir;

void drawSampleFrame(RenderBackend& b, const SpriteRef& sprite) {
  b.beginFrame({0, 0, 0, 1});
  std::vector<DrawVertex> tri{
      {{20, 20}, {0, 0}, {1, 0, 0, 1}}, {{700, 40}, {0, 0}, {0, 1, 0, 1}}, {{60, 600}, {0, 0}, {0, 0, 1, 1}}};
  b.drawTriangles(nullptr, {0, 0}, tri, {0, 1, 2});
  Vec2 quad[4] = {{300, 700}, {500, 700}, {500, 900}, {300, 900}};
  b.drawQuad(sprite, {200, 200}, quad, {1, 1, 1, 1});
  TextStyle style;
  style.sizePx = 48;
  b.drawText("Skivo 123", {0, 1000, 720, 120}, style);
  b.endFrame();
}

TEST(SoftwareTarget, ArtLoadedTogetherDrawsAsArtLoadedOneByOne) {
  // A first frame of several pieces of art, one of them broken and one drawn
  // twice, each at two sizes: loaded side by side beforehand, or one at each draw.
  ScratchDir dir;
  const char* colours[] = {"#ffc93a", "#3a7bff", "#2fbf71", "#e0452f", "#8a4fff", "#f2f2f2"};
  std::vector<SpriteRef> art;
  for (int i = 0; i < 6; ++i)
    art.push_back(
        sdltest::spriteAt(dir.write("art" + std::to_string(i) + ".svg", sdltest::squareSvg(40, colours[i])), 40, 40));
  art.push_back(sdltest::spriteAt(dir.write("broken.svg", "<svg><<<nonsense"), 40, 40, "Sprite/Broken"));
  art.push_back(art.front());
  art.push_back(art[6]);                                                 // the broken one again, at a size of its own
  auto side = [](size_t i) { return 40 + 10 * static_cast<float>(i); };  // each seen at a size of its own
  auto frame = [&](RenderBackend& to) {
    to.beginFrame({0, 0, 0, 1});
    for (size_t i = 0; i < art.size(); ++i) {
      const float x = 10 + 50 * static_cast<float>(i % 4), y = 10 + 90 * static_cast<float>(i / 4);
      const float s = side(i);
      Vec2 quad[4] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
      to.drawQuad(art[i], {s, s}, quad, {1, 1, 1, 1});
    }
  };
  LogCapture log;
  SoftwareTarget oneByOne(400, 300);
  frame(oneByOne);
  oneByOne.endFrame();

  auto together = std::make_shared<SoftwareTarget>(400, 300);
  StillFrameSkip window(together);
  frame(window);
  std::vector<std::pair<SpriteRef, Vec2>> wanted;  // what the window is about to draw
  for (size_t i = 0; i < art.size(); ++i) wanted.emplace_back(art[i], Vec2(side(i), side(i)));
  together->prepareArt(wanted);
  const size_t made = together->sprites().rasterisations();
  EXPECT_EQ(made, oneByOne.sprites().rasterisations()) << "each raster is made once, whichever way";
  window.endFrame();
  EXPECT_EQ(together->sprites().rasterisations(), made) << "the frame found all of it loaded";
  EXPECT_EQ(log.count("Sprite/Broken"), 2u) << "the broken art is told once by each target";
  int differing = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) differing += !(oneByOne.pixel(x, y) == together->pixel(x, y));
  EXPECT_EQ(differing, 0);
}

TEST(SoftwareTarget, AFrameStartsClearedUnlessItsFirstDrawFillsEveryPixel) {
  // One target draws frame after frame: whatever its first draw leaves
  // uncovered must show the frame's clear colour, never the last frame.
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
    float alpha;
    std::vector<int> indices;
    bool clipped;
  } cases[] = {
      {"the whole target", 0, 0, 40, 30, 1, {0, 1, 2, 0, 2, 3}, false},
      {"past its edges, split the other way", -3, -2.5f, 41, 30.4f, 1, {0, 1, 3, 1, 2, 3}, false},
      {"the last column left out", 0, 0, 39.5f, 30, 1, {0, 1, 2, 0, 2, 3}, false},
      {"the first row left out", 0, 0.6f, 40, 30, 1, {0, 1, 2, 0, 2, 3}, false},
      {"nearly opaque, which rounds to opaque", 0, 0, 40, 30, 0.999f, {0, 1, 2, 0, 2, 3}, false},
      {"not quite opaque", 0, 0, 40, 30, 0.99f, {0, 1, 2, 0, 2, 3}, false},
      {"one half twice", 0, 0, 40, 30, 1, {0, 1, 2, 2, 1, 0}, false},
      {"under a smaller clip", 0, 0, 40, 30, 1, {0, 1, 2, 0, 2, 3}, true},
  };
  SoftwareTarget target(40, 30);
  std::vector<uint32_t> expected(40 * 30);
  int round = 0;
  for (const Case& c : cases) {
    // A colour of this round's own, so that the last frame's would show.
    const Color clear{0.1f * static_cast<float>(round % 5), 0.2f, 0.9f, 1};
    const Color fill{0.9f, 0.05f * static_cast<float>(round), 0.3f, c.alpha};
    ++round;
    std::vector<DrawVertex> quad = {{{c.x0, c.y0}, {0, 0}, fill},
                                    {{c.x1, c.y0}, {0, 0}, fill},
                                    {{c.x1, c.y1}, {0, 0}, fill},
                                    {{c.x0, c.y1}, {0, 0}, fill}};
    const PixelRect clip = c.clipped ? PixelRect{2, 3, 30, 20} : PixelRect{0, 0, 40, 30};
    target.beginFrame(clear);
    target.setClip(clip);
    target.drawTriangles(nullptr, {0, 0}, quad, c.indices);
    target.endFrame();
    // The same, drawn onto a canvas cleared first.
    raster::Canvas canvas{expected.data(), 40, 30, 40};
    raster::clear(canvas, raster::toArgb(clear));
    const raster::Clip rows{static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(clip.x + clip.w),
                            static_cast<int>(clip.y + clip.h)};
    raster::drawTriangles(canvas, rows, nullptr, quad.data(), c.indices.data(), c.indices.size());
    int differing = 0;
    const SDL_Surface* s = target.surface();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        differing += reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] !=
                     expected[static_cast<size_t>(y * 40 + x)];
    EXPECT_EQ(differing, 0) << c.name;
  }
}

// A panel as the UI draws one: solid inside (a fan about its centre), with a
// soft rim one pixel wide fading out around it, so that its outermost pixels
// are partly what lies under it.
void softPanel(RenderBackend& to, float x0, float y0, float x1, float y1, Color fill) {
  const Color clear{fill.r, fill.g, fill.b, 0};
  const Vec2 in[4] = {{x0 + 0.5f, y0 + 0.5f}, {x1 - 0.5f, y0 + 0.5f}, {x1 - 0.5f, y1 - 0.5f}, {x0 + 0.5f, y1 - 0.5f}};
  const Vec2 out[4] = {{x0 - 0.5f, y0 - 0.5f}, {x1 + 0.5f, y0 - 0.5f}, {x1 + 0.5f, y1 + 0.5f}, {x0 - 0.5f, y1 + 0.5f}};
  std::vector<DrawVertex> v;
  std::vector<int> idx;
  for (int k = 0; k < 4; ++k) v.push_back({in[k], {0, 0}, fill});
  for (int k = 0; k < 4; ++k) v.push_back({out[k], {0, 0}, clear});
  v.push_back({{(x0 + x1) / 2, (y0 + y1) / 2}, {0, 0}, fill});
  for (int k = 0; k < 4; ++k) {
    const int a = k, b = (k + 1) % 4;
    idx.insert(idx.end(), {a, 4 + a, 4 + b, a, 4 + b, b});  // the rim first
  }
  for (int k = 0; k < 4; ++k) idx.insert(idx.end(), {8, k, (k + 1) % 4});
  to.drawTriangles(nullptr, {0, 0}, v, idx);
}

TEST(SoftwareTarget, WhatAnOpaquePanelCoversIsNotDrawnAndTheFrameIsTheSame) {
  // The home screen under the launch splash: art, labels and shapes, some well
  // inside the panel, some at its edge or beyond it; then the panel, and a
  // spinner and a caption over it.
  ScratchDir dir;
  const SpriteRef under = sdltest::spriteAt(dir.write("under.svg", sdltest::squareSvg(40, "#3a7bff")), 40, 40);
  const SpriteRef under2 = sdltest::spriteAt(dir.write("under2.svg", sdltest::squareSvg(40, "#8a4fff")), 40, 40);
  const SpriteRef edge = sdltest::spriteAt(dir.write("edge.svg", sdltest::squareSvg(40, "#2fbf71")), 40, 40);
  const SpriteRef over = sdltest::spriteAt(dir.write("over.svg", sdltest::squareSvg(40, "#ffc93a")), 40, 40);
  constexpr int kW = 180, kH = 320;
  struct Case {
    const char* name;
    float x0, y0, x1, y1;  // the panel
    float alpha;
    bool clipped;
    bool hides;      // some of what is under it is left out
    bool edgeShows;  // its soft rim lies over the output's edge, whatever is there shows through
  } cases[] = {
      {"a panel over the whole output", 0, 0, kW, kH, 1, false, true, true},
      {"a panel past the output's edges", -20, -20, kW + 20, kH + 20, 1, false, true, false},
      {"a panel a little inside the output", 12, 12, kW - 12, kH - 12, 1, false, false, true},
      {"a panel not quite opaque", 0, 0, kW, kH, 0.995f, false, false, true},
      {"a panel under a smaller clip", 0, 0, kW, kH, 1, true, false, true},
  };
  for (const Case& c : cases) {
    auto frame = [&](RenderBackend& to, float spinner) {
      to.beginFrame({0.2f, 0.3f, 0.1f, 1});
      std::vector<DrawVertex> sky = {{{0, 0}, {0, 0}, {0.5f, 0.7f, 0.9f, 1}},
                                     {{kW, 0}, {0, 0}, {0.5f, 0.7f, 0.9f, 1}},
                                     {{kW, kH}, {0, 0}, {0.4f, 0.6f, 0.9f, 1}},
                                     {{0, kH}, {0, 0}, {0.4f, 0.6f, 0.9f, 1}}};
      to.drawTriangles(nullptr, {0, 0}, sky, {0, 1, 2, 0, 2, 3});
      for (float x : {-10.0f, 0.0f, 11.0f, 40.0f, 80.0f, 150.0f}) {
        Vec2 quad[4] = {{x, 100}, {x + 40, 100}, {x + 40, 140}, {x, 140}};
        to.drawQuad(x > 20 && x < 130 ? (x < 60 ? under : under2) : edge, {40, 40}, quad, {1, 1, 1, 1});
      }
      std::vector<DrawVertex> road = {{{60, 200}, {0, 0}, {0.3f, 0.3f, 0.3f, 1}},
                                      {{120, 210}, {0, 0}, {0.3f, 0.3f, 0.3f, 0.5f}},
                                      {{90, 318}, {0, 0}, {0.3f, 0.3f, 0.3f, 1}}};
      to.drawTriangles(nullptr, {0, 0}, road, {0, 1, 2});
      TextStyle style;
      style.sizePx = 20;
      to.drawText("BEST 120", {30, 40, 120, 30}, style);
      to.drawText("a label far wider than its box", {60, 250, 40, 30}, style);
      if (c.clipped) to.setClip({0, 0, kW, kH - 1});
      softPanel(to, c.x0, c.y0, c.x1, c.y1, {0.18f, 0.48f, 0.88f, c.alpha});
      to.setClip({0, 0, kW, kH});
      Vec2 quad[4] = {{70 + spinner, 260}, {110 + spinner, 260}, {110 + spinner, 300}, {70 + spinner, 300}};
      to.drawQuad(over, {40, 40}, quad, {1, 1, 1, 1});
      to.drawText("LOADING", {40, 290, 100, 24}, style);
    };
    for (float spinner : {0.0f, 3.0f}) {  // a first frame, then one that moved
      SoftwareTarget whole(kW, kH);
      frame(whole, spinner);
      whole.endFrame();
      auto shown = std::make_shared<SoftwareTarget>(kW, kH);
      StillFrameSkip window(shown);
      frame(window, 0);
      window.endFrame();
      if (spinner > 0) {
        frame(window, spinner);
        window.endFrame();
        EXPECT_EQ(shown->sprites().rasterisations(), whole.sprites().rasterisations())
            << c.name << ": what the first frame left out is loaded with the next";
      } else {
        // Four pieces of art: two well inside, one at the output's edge, one over the panel.
        ASSERT_EQ(whole.sprites().rasterisations(), 4u);
        EXPECT_EQ(shown->sprites().rasterisations(), !c.hides      ? 4u
                                                     : c.edgeShows ? 2u
                                                                   : 1u)
            << c.name << ": the art under the panel is not loaded for the first frame";
      }
      int differing = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differing += !(whole.pixel(x, y) == shown->pixel(x, y));
      EXPECT_EQ(differing, 0) << c.name << ", frame " << (spinner > 0 ? 2 : 1);
    }
  }
}

TEST(SoftwareTarget, SavesAFrameOfTheRightSizeWithWhatWasDrawn) {
  ScratchDir dir;
  auto sprite = sdltest::spriteAt(dir.write("gold.svg", sdltest::squareSvg(50, "#ffc93a")), 50, 50);
  SoftwareTarget target;  // 720 x 1280 by default
  ASSERT_TRUE(target.ok());
  EXPECT_EQ(target.outputSize(), Vec2(720, 1280));
  drawSampleFrame(target, sprite);
  std::string png = dir.file("frame.png");
  ASSERT_TRUE(target.savePng(png));

  SurfacePtr back = convertToArgb(SurfacePtr(IMG_Load(png.c_str())));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->w, 720);
  EXPECT_EQ(back->h, 1280);
  auto px = [&](int x, int y) { return sdltest::pixelAt(back.get(), x, y) & 0xFFFFFFu; };
  std::set<uint32_t> colours;
  for (int y = 0; y < 1280; y += 4)
    for (int x = 0; x < 720; x += 4) colours.insert(px(x, y));
  EXPECT_GT(colours.size(), 100u);      // a gradient, a sprite and antialiased text, not one flat colour
  EXPECT_EQ(px(400, 800), 0xFFC93Au);   // the sprite
  EXPECT_EQ(px(700, 1270), 0x000000u);  // the clear colour
  int textPixels = 0;
  for (int y = 1000; y < 1120; ++y)
    for (int x = 0; x < 720; ++x) textPixels += px(x, y) == 0xFFFFFFu;
  EXPECT_GT(textPixels, 500);
}

TEST(SoftwareTarget, ReportsAPngThatCannotBeWritten) {
  LogCapture log;
  SoftwareTarget target(16, 16);
  EXPECT_FALSE(target.savePng("/nonexistent-dir/for/sure/shot.png"));
  EXPECT_EQ(log.count("cannot write"), 1u);
  SoftwareTarget bad(0, 10);
  EXPECT_FALSE(bad.ok());
  bad.beginFrame({1, 1, 1, 1});  // drawing into nothing is harmless
  bad.fillRect({0, 0, 5, 5}, {1, 0, 0, 1});
  EXPECT_FALSE(bad.savePng(ScratchDir().file("x.png")));
}

TEST(SoftwareTarget, ReusesRastersAndMakesNewOnesWhenTheSizeChanges) {
  ScratchDir dir;
  auto sprite = sdltest::spriteAt(dir.write("s.svg", sdltest::squareSvg(64, "#3384f2")), 64, 64);
  SoftwareTarget target(256, 256);
  auto draw = [&](float size) {
    Vec2 q[4] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
    target.drawQuad(sprite, {size, size}, q, {1, 1, 1, 1});
  };
  for (int frame = 0; frame < 5; ++frame) {
    target.beginFrame({0, 0, 0, 1});
    draw(64);
    draw(60);  // within the same step of the ladder
    target.endFrame();
  }
  EXPECT_EQ(target.sprites().rasterisations(), 1u);
  draw(200);  // seen much bigger (a zoom, or a HiDPI window): rasterised again, sharp
  EXPECT_EQ(target.sprites().rasterisations(), 2u);
  EXPECT_EQ(target.sprites().size(), 2u);
  draw(64);  // the first raster is still there
  EXPECT_EQ(target.sprites().rasterisations(), 2u);
}

TEST(SoftwareTarget, EvictsTheLeastRecentlyUsedRastersBeyondItsBudget) {
  ScratchDir dir;
  auto sprite = sdltest::spriteAt(dir.write("s.svg", sdltest::squareSvg(64, "#5cbb4c")), 64, 64);
  // Room for a 128 px raster (64 KiB) and a bit, not for two big ones.
  SoftwareTarget target(512, 512);
  SurfaceBackend small(target.surface(), 100 * 1024);
  auto draw = [&](float size) {
    Vec2 q[4] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
    small.drawQuad(sprite, {size, size}, q, {1, 1, 1, 1});
  };
  draw(128);
  draw(64);
  EXPECT_EQ(small.sprites().size(), 2u);  // 64 KiB + 16 KiB
  draw(160);                              // 100 KiB more: the older ones go
  EXPECT_LE(small.sprites().bytes(), 100u * 1024 + 160u * 160 * 4);
  EXPECT_GE(small.sprites().evictions(), 1u);
  draw(128);  // gone, so made again
  EXPECT_EQ(small.sprites().rasterisations(), 4u);
}

// A frame's draws are kept until it ends: art that the cache drops for newer
// art in the middle of the frame is still there to be drawn.
TEST(SoftwareTarget, ArtDroppedFromItsCacheMidFrameStillDraws) {
  ScratchDir dir;
  auto green = sdltest::spriteAt(dir.write("g.svg", sdltest::squareSvg(64, "#5cbb4c")), 64, 64);
  auto red = sdltest::spriteAt(dir.write("r.svg", sdltest::squareSvg(64, "#e8423f")), 64, 64);
  SoftwareTarget target(512, 512);
  SurfaceBackend small(target.surface(), 100 * 1024);  // room for one 160 px raster
  auto draw = [&](const SpriteRef& s, float x, float size) {
    Vec2 q[4] = {{x, 0}, {x + size, 0}, {x + size, size}, {x, size}};
    small.drawQuad(s, {size, size}, q, {1, 1, 1, 1});
  };
  small.beginFrame({0, 0, 0, 1});
  draw(green, 0, 160);
  draw(red, 200, 160);
  draw(green, 0, 150);  // another size of green: red's raster goes too
  EXPECT_GE(small.sprites().evictions(), 2u);
  small.endFrame();
  EXPECT_EQ(target.pixel(155, 155), Color::hex(0x5CBB4C));
  EXPECT_EQ(target.pixel(355, 155), Color::hex(0xE8423F));
  EXPECT_EQ(target.pixel(400, 300), Color(0, 0, 0, 1));
}

TEST(SoftwareTarget, BrokenOrMissingArtDrawsNothingAndLogsOnce) {
  ScratchDir dir;
  LogCapture log;
  SoftwareTarget target(64, 64);
  SpriteRef sprites[] = {sdltest::spriteAt(dir.file("missing.svg"), 10, 10, "Sprite/Missing"),
                         sdltest::spriteAt(dir.write("broken.svg", "<svg><<<nonsense"), 10, 10, "Sprite/Broken"),
                         sdltest::spriteAt(dir.write("broken.png", "not a png"), 10, 10, "Sprite/BrokenPng")};
  for (const auto& s : sprites) {
    target.beginFrame({0, 0, 0, 1});
    Vec2 q[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    for (int frame = 0; frame < 3; ++frame) target.drawQuad(s, {64, 64}, q, {1, 1, 1, 1});
    for (int y = 0; y < 64; y += 7)
      for (int x = 0; x < 64; x += 7) ASSERT_EQ(target.pixel(x, y), Color(0, 0, 0, 1)) << s->path;
    EXPECT_EQ(log.count(s->path), 1u) << s->path;
  }
}

TEST(SoftwareTarget, TrianglesWithBadIndicesAreSkippedNotRead) {
  LogCapture log;
  SoftwareTarget target(32, 32);
  target.beginFrame({0, 0, 0, 1});
  std::vector<DrawVertex> v{
      {{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{32, 0}, {0, 0}, {1, 1, 1, 1}}, {{0, 32}, {0, 0}, {1, 1, 1, 1}}};
  target.drawTriangles(nullptr, {0, 0}, v, {0, 1, 2, 0, 1, 7, 2, -1, 0, 1});
  EXPECT_EQ(target.pixel(2, 2), Color(1, 1, 1, 1));  // the whole triangle drew
  EXPECT_EQ(target.pixel(30, 30), Color(0, 0, 0, 1));
  EXPECT_EQ(log.count("broken triangles"), 1u);
}

}  // namespace
}  // namespace eng::sdl
