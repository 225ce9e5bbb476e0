/*
 * Collects a frame's drawing calls into a list and rasterises them together at the end.
 * beginFrame() notes the clear colour, and the first draw or endFrame() decides whether that clear
 * is needed. Each draw gets its raster from the sprite or text cache, takes a reference on the
 * raster's surface and is appended to the list with the clip then in force. finishDraws() runs the
 * list into the target and only then gives the references back, so a cache may drop a raster in
 * mid-frame. Changing the target discards whatever was not drawn yet.
 */
#include "engine/sdl/surface_backend.h"

#include <cmath>

#include "engine/raster/color_bytes.h"

namespace eng::sdl {
namespace {

size_t bytesOf(const SDL_Surface* surface) { return static_cast<size_t>(surface->pitch) * surface->h; }

// Takes over the surface and describes its pixels as a texture. The texture keeps a bare pixel
// pointer that is read later without a lock, so a surface that must be locked is refused. The
// stride is in pixels, hence pitch / 4.
bool makeImage(SurfacePtr surface, SurfaceImage& out, size_t& cost) {
  if (!surface || SDL_MUSTLOCK(surface.get())) return false;
  out.texture = {static_cast<const uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4, false};
  out.texture.opaque = raster::allOpaque(out.texture);
  cost = bytesOf(surface.get());
  out.surface = std::move(surface);
  return true;
}

}  // namespace

SurfaceBackend::SurfaceBackend(SDL_Surface* surface, size_t spriteBudget)
    : surface_(nullptr), sprites_(spriteBudget, makeImage), texts_(kTextBudget, makeImage) {
  setSurface(surface);
}

SurfaceBackend::~SurfaceBackend() {
  // The kept draws read pixels of the held surfaces, so they are dropped before the references
  // are. Nothing still pending gets drawn here.
  pending_.discard();
  releaseHeld();
  unlock();
}

// Both formats are 32 bits a pixel with red, green and blue in the same places; they differ only
// in whether the top byte means alpha.
bool SurfaceBackend::supportsFormat(Uint32 format) {
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

void SurfaceBackend::setSurface(SDL_Surface* surface) {
  // Draws kept for the old surface go with it (a window's old surface is gone after a resize).
  pending_.discard();
  releaseHeld();
  // unlock() works on surface_, so it has to run before the pointer changes.
  unlock();
  // A surface in another format leaves surface_ null, and the drawing methods then return early.
  surface_ = surface && supportsFormat(surface->format->format) ? surface : nullptr;
  clearPending_ = false;
  if (surface && !surface_)
    log::error("render: cannot draw into a surface of format ", SDL_GetPixelFormatName(surface->format->format));
  clipped_ = false;
}

Vec2 SurfaceBackend::outputSize() const {
  return surface_ ? Vec2(static_cast<float>(surface_->w), static_cast<float>(surface_->h)) : Vec2(0, 0);
}

// May be called before each draw: it does nothing when the surface is already locked or needs no
// lock.
void SurfaceBackend::lock() {
  if (surface_ && !locked_ && SDL_MUSTLOCK(surface_)) locked_ = SDL_LockSurface(surface_) == 0;
}

void SurfaceBackend::unlock() {
  if (locked_ && surface_) SDL_UnlockSurface(surface_);
  locked_ = false;
}

// The caller must have checked that surface_ is not null.
raster::Canvas SurfaceBackend::canvas() const {
  return {static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
}

void SurfaceBackend::beginFrame(Color clear) {
  if (!surface_) return;
  lock();
  clipped_ = false;
  clearTo_ = raster::toArgb(clear);
  clearPending_ = true;
}

void SurfaceBackend::clearUnlessCovered(const std::vector<DrawVertex>* first, const std::vector<int>* indices) {
  if (!clearPending_ || !surface_) return;
  // Lowered before the test, so only the first draw of a frame gets to replace the clear.
  clearPending_ = false;
  auto c = canvas();
  // A clip counts as whole only if it reaches every edge: on a 720 x 1280 canvas, 0..720 by
  // 0..1280 does, while 0..720 by 0..1279 leaves a row that still needs the clear.
  const bool wholeClip = !clipped_ || (clip_.x0 <= 0 && clip_.y0 <= 0 && clip_.x1 >= c.width && clip_.y1 >= c.height);
  if (first && wholeClip && raster::fillsCanvas(c, first->data(), first->size(), indices->data(), indices->size()))
    return;
  pending_.clear(clearTo_);
}

// Adds one reference and one entry per call, even for a surface already held, so releaseHeld()
// must free once per entry.
void SurfaceBackend::hold(SDL_Surface* surface) {
  ++surface->refcount;  // SDL_FreeSurface frees it at zero
  held_.push_back(surface);
}

void SurfaceBackend::releaseHeld() const {
  for (SDL_Surface* s : held_) SDL_FreeSurface(s);
  held_.clear();
}

void SurfaceBackend::finishDraws() const {
  if (!surface_ || pending_.empty()) return;
  // Must come before releaseHeld(), which may free the pixels these draws read.
  pending_.draw(canvas());
  releaseHeld();
}

void SurfaceBackend::setClip(const PixelRect& r) {
  // A rectangle without width means no clip.
  if (r.w <= 0) {
    clipped_ = false;
    return;
  }
  clipped_ = true;
  // The edges are rounded, not the width, so neighbours meet without a gap: x 10.4 and width 5.3
  // give 10..16, and a neighbour starting at 15.7 starts at 16 too.
  clip_ = {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
           static_cast<int>(std::lround(r.x + r.w)), static_cast<int>(std::lround(r.y + r.h))};
}

void SurfaceBackend::drawTriangles(const SpriteRef& texture, Vec2 texturePixels,
                                   const std::vector<DrawVertex>& vertices, const std::vector<int>& indices) {
  if (!surface_ || indices.empty()) return;
  // Textured triangles are passed as null, so they cannot stand in for the clear.
  clearUnlessCovered(texture ? nullptr : &vertices, &indices);
  const raster::Texture* tex = nullptr;
  if (texture) {
    SurfaceImage* image = sprites_.get(*texture, texturePixels);
    if (!image) return;  // broken art draws nothing (logged once by the cache)
    tex = &image->texture;
    hold(image->surface.get());
  }
  const auto& idx = check_.valid(vertices, indices);
  lock();
  auto c = canvas();
  raster::Clip clip = clipped_ ? clip_ : raster::Clip{0, 0, c.width, c.height};
  pending_.triangles(clip, tex, vertices.data(), vertices.size(), idx.data(), idx.size());
}

void SurfaceBackend::drawText(const std::string& text, const PixelRect& box, const TextStyle& style) {
  if (!surface_) return;
  clearUnlessCovered();
  TextPlacement placement;
  if (!text_.place(text, box, style, &placement)) return;
  // A raster no draw of this frame still reads may be drawn again as another text.
  auto renew = [&](const TextKey& was, SurfaceImage& image, size_t& cost) {
    SDL_Surface* s = image.surface.get();
    // A count of 1 means that only the cache holds the surface. A draw waiting in this frame has
    // added one through hold(), and redrawing its raster now would change a label that is not on
    // the target yet.
    if (s->refcount != 1 || !text_.rerender(was, placement.key, s)) return false;
    // The pixels have changed, so the opaque flag is worked out again.
    image.texture.opaque = raster::allOpaque(image.texture);
    cost = bytesOf(s);
    return true;
  };
  SurfaceImage* image = texts_.get(
      placement.key, [&](const TextKey& k) { return text_.render(k, placement.liveNumber); }, renew);
  if (!image) return;
  SDL_Rect at = TextRaster::position(box, style.align, image->texture.width, image->texture.height);
  lock();
  auto c = canvas();
  raster::Clip clip = clipped_ ? clip_ : raster::Clip{0, 0, c.width, c.height};
  hold(image->surface.get());
  pending_.blit(clip, image->texture, at.x, at.y, placement.alpha);
}

Vec2 SurfaceBackend::measureText(const std::string& text, const TextStyle& style) { return text_.measure(text, style); }

void SurfaceBackend::endFrame() {
  // Covers a frame without draws, which still has to be cleared. A second call adds no further
  // clear, as the flag is down by then.
  clearUnlessCovered();
  finishDraws();
  unlock();
}

}  // namespace eng::sdl
