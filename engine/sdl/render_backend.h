#pragma once
// The RenderBackend of the desktop window: an SDL_Renderer (a GPU one where the
// driver has it). Sprites are SVG art rasterised at the size they are seen at
// and kept as textures; text is rendered with SDL_ttf and kept the same way;
// triangles go through SDL_RenderGeometry.
#include <SDL.h>

#include <cstddef>

#include "engine/raster/triangle_check.h"
#include "engine/render/backend.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/text_raster.h"

namespace eng::sdl {

struct RendererTexture {
  TexturePtr texture;
  int width = 0, height = 0;
};

class SdlRenderBackend : public RenderBackend {
 public:
  static constexpr size_t kDefaultSpriteBudget = size_t(256) << 20;
  // A run's score draws a new label ten times a second: a small budget keeps
  // the labels on screen and lets the old scores go.
  static constexpr size_t kTextBudget = size_t(2) << 20;

  // Draws with renderer (not owned; it must outlive this). endFrame presents
  // the frame when `present` is set (a window), else only flushes (a texture or surface target).
  explicit SdlRenderBackend(SDL_Renderer* renderer, bool present = true, size_t spriteBudget = kDefaultSpriteBudget);
  ~SdlRenderBackend() override;

  Vec2 outputSize() const override;
  void beginFrame(Color clear) override;
  void setClip(const PixelRect& clip) override;
  void drawTriangles(const SpriteRef& texture, Vec2 texturePixels, const std::vector<DrawVertex>& vertices,
                     const std::vector<int>& indices) override;
  void drawText(const std::string& text, const PixelRect& box, const TextStyle& style) override;
  Vec2 measureText(const std::string& text, const TextStyle& style) override;
  void endFrame() override;
  void prepareArt(const std::vector<std::pair<SpriteRef, Vec2>>& art) override { sprites_.prefetch(art); }

  SDL_Renderer* renderer() const { return renderer_; }
  // Frees every texture and stops drawing: the renderer is about to be destroyed
  // (the back end may be kept alive longer by whoever shares it).
  void releaseRenderer();
  void releaseWindow() override { releaseRenderer(); }
  void dropTextures() override {
    sprites_.clear();
    texts_.clear();
  }
  SpriteCache<RendererTexture>& sprites() { return sprites_; }
  TextCache<RendererTexture>& texts() { return texts_; }

 private:
  bool upload(SurfacePtr surface, RendererTexture& out, size_t& cost, SDL_ScaleMode scale);
  void submit(SDL_Texture* texture, const std::vector<DrawVertex>& vertices, const std::vector<int>& indices);

  SDL_Renderer* renderer_;
  bool present_;
  TextRaster text_;
  SpriteCache<RendererTexture> sprites_;
  TextCache<RendererTexture> texts_;
  raster::TriangleCheck check_;
  std::vector<SDL_Vertex> sdlVertices_;
  std::vector<DrawVertex> tiledVertices_;
  std::vector<int> tiledIndices_;
  bool loggedGeometryError_ = false, loggedTileLimit_ = false;
};

}  // namespace eng::sdl
