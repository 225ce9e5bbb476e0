// The window's SDL_Renderer back end, run on SDL's software renderer over a
// surface so that its output can be read back: it must draw what the CPU target draws.
#include "engine/sdl/render_backend.h"

#include <gtest/gtest.h>

#include "engine/raster/color_bytes.h"
#include "engine/sdl/software_target.h"
#include "sdl_test_support.h"

namespace eng::sdl {
namespace {

using sdltest::LogCapture;
using sdltest::ScratchDir;

struct RendererOnSurface {
  RendererOnSurface(int w, int h)
      : surface(makeArgbSurface(w, h)), renderer(SDL_CreateSoftwareRenderer(surface.get())) {}
  ~RendererOnSurface() {
    backend.reset();
    SDL_DestroyRenderer(renderer);
  }
  uint32_t at(int x, int y) const { return sdltest::pixelAt(surface.get(), x, y); }
  SurfacePtr surface;
  SDL_Renderer* renderer;
  std::unique_ptr<SdlRenderBackend> backend{std::make_unique<SdlRenderBackend>(renderer, false)};
};

// Two-colour stripes, so that a repeating texture shows where each copy lands.
std::string stripesSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
         "<rect width=\"64\" height=\"32\" fill=\"#ff0000\"/><rect y=\"32\" width=\"64\" height=\"32\" "
         "fill=\"#0000ff\"/></svg>";
}

void drawScene(RenderBackend& b, const SpriteRef& stripes) {
  b.beginFrame({0, 0, 0, 1});
  // A strip whose texture repeats 3 times along its length, clipped on the right.
  b.setClip({0, 0, 150, 300});
  std::vector<DrawVertex> road{{{20, 0}, {0, 0}, {1, 1, 1, 1}},
                               {{180, 0}, {1, 0}, {1, 1, 1, 1}},
                               {{180, 300}, {1, 3}, {1, 1, 1, 1}},
                               {{20, 300}, {0, 3}, {1, 1, 1, 1}}};
  b.drawTriangles(stripes, {160, 100}, road, {0, 1, 2, 0, 2, 3});
  b.setClip({});
  b.fillRect({200, 20, 80, 80}, {0, 1, 0, 0.5f});
  TextStyle s;
  s.sizePx = 28;
  b.drawText("1250", {190, 200, 110, 60}, s);
  b.endFrame();
}

TEST(SdlRenderBackend, DrawsTheSameFrameAsTheCpuTarget) {
  ScratchDir dir;
  auto stripes = sdltest::spriteAt(dir.write("stripes.svg", stripesSvg()), 64, 64);
  RendererOnSurface gpuLike(300, 300);
  ASSERT_NE(gpuLike.renderer, nullptr);
  EXPECT_EQ(gpuLike.backend->outputSize(), Vec2(300, 300));
  LogCapture log;
  drawScene(*gpuLike.backend, stripes);
  SoftwareTarget cpu(300, 300);
  drawScene(cpu, stripes);
  EXPECT_EQ(log.count("SDL_RenderGeometry failed"), 0u);  // repeating coordinates were cut into range

  int same = 0, total = 0;
  for (int y = 0; y < 300; y += 3)
    for (int x = 0; x < 300; x += 3) {
      uint32_t a = gpuLike.at(x, y) & 0xFFFFFF, b = raster::toArgb(cpu.pixel(x, y)) & 0xFFFFFF;
      int d = 0;
      for (int sh : {0, 8, 16}) d = std::max(d, std::abs(int((a >> sh) & 0xff) - int((b >> sh) & 0xff)));
      same += d <= 8;
      ++total;
    }
  EXPECT_GT(same, total * 97 / 100);  // edges and text antialiasing may differ a little
  // Spot checks: the three red/blue repeats, the clip, the translucent green.
  EXPECT_EQ(gpuLike.at(100, 20) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(gpuLike.at(100, 70) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(gpuLike.at(100, 120) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(gpuLike.at(165, 20) & 0xFFFFFF, 0x000000u);
  EXPECT_NEAR(int((gpuLike.at(240, 60) >> 8) & 0xff), 128, 2);
}

TEST(SdlRenderBackend, CachesTexturesAndDropsThemWhenTheRendererGoes) {
  ScratchDir dir;
  auto sprite = sdltest::spriteAt(dir.write("s.svg", sdltest::squareSvg(32, "#ffffff")), 32, 32);
  RendererOnSurface r(64, 64);
  Vec2 q[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
  for (int i = 0; i < 3; ++i) r.backend->drawQuad(sprite, {32, 32}, q, {1, 1, 1, 1});
  r.backend->drawQuad(sprite, {64, 64}, q, {1, 1, 1, 1});
  EXPECT_EQ(r.backend->sprites().rasterisations(), 2u);
  r.backend->releaseRenderer();
  EXPECT_EQ(r.backend->sprites().size(), 0u);
  // After that it draws nothing and never touches the renderer.
  r.backend->beginFrame({1, 1, 1, 1});
  r.backend->drawQuad(sprite, {32, 32}, q, {1, 1, 1, 1});
  r.backend->endFrame();
  EXPECT_EQ(r.backend->outputSize(), Vec2(0, 0));
}

}  // namespace
}  // namespace eng::sdl
