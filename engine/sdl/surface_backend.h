#pragma once
// A RenderBackend that draws into a 32-bit SDL_Surface on the CPU with our span
// rasteriser: the screenshot target, and the window's back end where there is
// no GPU renderer. A frame's draws are kept and drawn together (on two threads)
// when it ends: its pixels are in the surface after endFrame().
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/raster/draw_list.h"
#include "engine/raster/raster.h"
#include "engine/raster/triangle_check.h"
#include "engine/render/backend.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/text_raster.h"

namespace eng::sdl {

struct SurfaceImage {
  SurfacePtr surface;
  raster::Texture texture;
};

class SurfaceBackend : public RenderBackend {
 public:
  static constexpr size_t kDefaultSpriteBudget = size_t(128) << 20;
  // A run's score draws a new label ten times a second: a small budget keeps
  // the labels on screen and lets the old scores go.
  static constexpr size_t kTextBudget = size_t(2) << 20;

  // Draws into surface (not owned), which must be ARGB8888 or RGB888.
  explicit SurfaceBackend(SDL_Surface* surface, size_t spriteBudget = kDefaultSpriteBudget);
  ~SurfaceBackend() override;

  // Points the back end at another surface (a window's surface after a resize).
  void setSurface(SDL_Surface* surface);
  SDL_Surface* surface() const { return surface_; }
  // Whether a surface in this pixel format can be drawn into directly.
  static bool supportsFormat(Uint32 format);

  Vec2 outputSize() const override;
  void beginFrame(Color clear) override;
  void setClip(const PixelRect& clip) override;
  void drawTriangles(const SpriteRef& texture, Vec2 texturePixels, const std::vector<DrawVertex>& vertices,
                     const std::vector<int>& indices) override;
  void drawText(const std::string& text, const PixelRect& box, const TextStyle& style) override;
  Vec2 measureText(const std::string& text, const TextStyle& style) override;
  void endFrame() override;
  void prepareArt(const std::vector<std::pair<SpriteRef, Vec2>>& art) override { sprites_.prefetch(art); }

  SpriteCache<SurfaceImage>& sprites() { return sprites_; }
  TextCache<SurfaceImage>& texts() { return texts_; }

 protected:
  // Draws what the frame has kept so far into the surface (a screenshot or a
  // pixel read in the middle of a frame sees everything drawn before it).
  void finishDraws() const;

 private:
  raster::Canvas canvas() const;
  // Keeps surface alive until the kept draws that read it are done (the caches
  // may drop a raster in the middle of a frame).
  void hold(SDL_Surface* surface);
  void releaseHeld() const;
  void lock();
  void unlock();
  // The frame's clear, left for its first draw: one that fills every pixel
  // with an opaque colour (the camera's background) makes it needless.
  void clearUnlessCovered(const std::vector<DrawVertex>* first = nullptr, const std::vector<int>* indices = nullptr);

  SDL_Surface* surface_;
  raster::Clip clip_;
  bool clipped_ = false;
  bool locked_ = false;
  bool clearPending_ = false;
  uint32_t clearTo_ = 0;
  TextRaster text_;
  SpriteCache<SurfaceImage> sprites_;
  TextCache<SurfaceImage> texts_;
  raster::TriangleCheck check_;
  mutable raster::DrawList pending_;
  mutable std::vector<SDL_Surface*> held_;
};

}  // namespace eng::sdl
