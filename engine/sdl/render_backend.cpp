/*
 * Draws frames through an SDL_Renderer: beginFrame() clears, the draw calls fetch textures from
 * one cache for sprites and one for text, and endFrame() presents or flushes. Both caches are
 * given upload() to turn a surface into a texture. Once releaseRenderer() has set renderer_ to
 * null, drawing calls return early, so this object can outlive the renderer.
 */
#include "engine/sdl/render_backend.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/raster/color_bytes.h"
#include "engine/raster/uv_tiling.h"

namespace eng::sdl {

// Both cache callbacks capture this, so the object must stay at one address. Sprites are filtered
// linearly because their quantised raster size can differ from the size drawn.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool present, size_t spriteBudget)
    : renderer_(renderer),
      present_(present),
      sprites_(spriteBudget, [this](SurfacePtr s, RendererTexture& out,
                                    size_t& cost) { return upload(std::move(s), out, cost, SDL_ScaleModeLinear); }),
      texts_(kTextBudget, [this](SurfacePtr s, RendererTexture& out, size_t& cost) {
        return upload(std::move(s), out, cost, SDL_ScaleModeNearest);
      }) {}

SdlRenderBackend::~SdlRenderBackend() { releaseRenderer(); }

void SdlRenderBackend::releaseRenderer() {
  // Textures belong to the renderer: free them while it is still there.
  sprites_.clear();
  texts_.clear();
  // Also makes upload() fail, so neither cache can gain a texture after this.
  renderer_ = nullptr;
}

// Takes the surface by value, so it is freed on return; the texture has its own copy of the
// pixels.
bool SdlRenderBackend::upload(SurfacePtr surface, RendererTexture& out, size_t& cost, SDL_ScaleMode scale) {
  if (!renderer_ || !surface) return false;
  out.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!out.texture) return false;
  SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(out.texture.get(), scale);
  out.width = surface->w;
  out.height = surface->h;
  // Four bytes a pixel: a 512 by 256 label costs 524288, a quarter of kTextBudget. The cast comes
  // first so that the product is not computed in int.
  cost = static_cast<size_t>(surface->w) * surface->h * 4;
  return true;
}

Vec2 SdlRenderBackend::outputSize() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderBackend::beginFrame(Color clear) {
  if (!renderer_) return;
  // The renderer keeps its clip between frames, so the last one would otherwise cut into this
  // frame.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, raster::toByte(clear.r), raster::toByte(clear.g), raster::toByte(clear.b),
                         raster::toByte(clear.a));
  SDL_RenderClear(renderer_);
}

// A width of zero or less means no clipping, not an empty clip.
void SdlRenderBackend::setClip(const PixelRect& r) {
  if (!renderer_) return;
  if (r.w <= 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Rounds the edges, not the size: x = 0.4 with w = 10.2 ends at 10.6, giving 0 to 11. A
  // neighbour starting at 10.6 also rounds to 11, so the two leave no gap and do not overlap.
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  SDL_Rect rect{x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0};
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderBackend::submit(SDL_Texture* texture, const std::vector<DrawVertex>& vertices,
                              const std::vector<int>& indices) {
  // The member buffer keeps its memory from call to call, which spares an allocation per draw.
  sdlVertices_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const DrawVertex& v = vertices[i];
    sdlVertices_[i] = {
        {v.pos.x, v.pos.y},
        {raster::toByte(v.color.r), raster::toByte(v.color.g), raster::toByte(v.color.b), raster::toByte(v.color.a)},
        {v.uv.x, v.uv.y}};
  }
  if (SDL_RenderGeometry(renderer_, texture, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()), indices.data(),
                         static_cast<int>(indices.size())) != 0 &&
      !loggedGeometryError_) {
    // Only the first failure is logged, as a failing draw could repeat every frame.
    loggedGeometryError_ = true;
    log::warn("render: SDL_RenderGeometry failed: ", SDL_GetError());
  }
}

void SdlRenderBackend::drawTriangles(const SpriteRef& texture, Vec2 texturePixels,
                                     const std::vector<DrawVertex>& vertices, const std::vector<int>& indices) {
  if (!renderer_ || indices.empty()) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    RendererTexture* t = sprites_.get(*texture, texturePixels);
    if (!t) return;  // broken art draws nothing (logged once by the cache)
    tex = t->texture.get();
  }
  const auto& idx = check_.valid(vertices, indices);
  if (idx.empty()) return;
  // Matters for untextured triangles, since beginFrame() left blending off; a textured draw uses
  // the mode upload() set on the texture.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (!tex || raster::uvsInUnitSquare(vertices)) {
    submit(tex, vertices, idx);
    return;
  }
  tiledVertices_.clear();
  tiledIndices_.clear();
  // tileUvs() must stay the first operand: behind the flag, it would no longer run once the
  // warning had been logged. When it returns false, the clamped triangles are still drawn below.
  if (!raster::tileUvs(vertices, idx, tiledVertices_, tiledIndices_) && !loggedTileLimit_) {
    loggedTileLimit_ = true;
    log::warn("render: a triangle repeats its texture more than ", raster::kMaxTilesPerTriangle, " times; clamped");
  }
  if (!tiledIndices_.empty()) submit(tex, tiledVertices_, tiledIndices_);
}

void SdlRenderBackend::drawText(const std::string& text, const PixelRect& box, const TextStyle& style) {
  if (!renderer_) return;
  TextPlacement placement;
  if (!text_.place(text, box, style, &placement)) return;
  RendererTexture* t = texts_.get(placement.key,
                                  [&](const TextKey& k) { return text_.render(k, placement.liveNumber); });
  if (!t) return;
  SDL_Rect at = TextRaster::position(box, style.align, t->width, t->height);
  // The cached texture remembers the last alpha it was given, so it is set before each copy.
  SDL_SetTextureAlphaMod(t->texture.get(), placement.alpha);
  SDL_RenderCopy(renderer_, t->texture.get(), nullptr, &at);
}

Vec2 SdlRenderBackend::measureText(const std::string& text, const TextStyle& style) {
  return text_.measure(text, style);
}

// SDL batches its draw commands; without a present, the flush is what gets them to the target
// before it is read.
void SdlRenderBackend::endFrame() {
  if (!renderer_) return;
  if (present_)
    SDL_RenderPresent(renderer_);
  else
    SDL_RenderFlush(renderer_);
}

}  // namespace eng::sdl
