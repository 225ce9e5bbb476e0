/*
 * Shows a texture, or a picture file wrapped as a sprite, over the whole rect. pictureFile reads
 * only the file's head to learn its size, and setFile swaps the texture in only after that has
 * worked.
 */
#include "engine/ui/raw_image.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/picture_header.h"

namespace eng::ui {
namespace {

bool pngPixels(const std::string& head, float& w, float& h) {
  unsigned pw = 0, ph = 0;
  // Leaves w and h untouched on failure, so the caller can go on to try SVG with them.
  if (!pngSize(head, pw, ph)) return false;
  w = static_cast<float>(pw);
  h = static_cast<float>(ph);
  return true;
}

}  // namespace

SpriteRef pictureFile(const std::string& file) {
  std::error_code ec;
  // With the error code passed in, a failing file query yields false instead of throwing.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->path = file;
  s->file = file;
  std::string bytes = fileHead(file, 2048);
  if (!pngPixels(bytes, s->width, s->height) && !svgSize(bytes, s->width, s->height)) return nullptr;
  return s;
}

bool RawImage::setFile(const std::string& file) {
  SpriteRef picture = pictureFile(file);
  if (!picture) {
    log::warn("Not a picture file: \"", file, "\"");
    return false;
  }
  texture = std::move(picture);
  return true;
}

void RawImage::draw(PaintContext& ctx) const {
  const Rect& r = ctx.layout.rect;
  if (!texture || r.w <= 0 || r.h <= 0) return;
  auto c = corners(r, ctx.toPixels);
  Vec2 px = ctx.toPixels.axisScale();
  // Size of the whole texture at this zoom: showing half its width across 100 pixels means it is
  // seen 200 wide. The floor avoids dividing by zero.
  Vec2 seen{px.x * r.w / std::max(uvRect.w, 1e-4f), px.y * r.h / std::max(uvRect.h, 1e-4f)};
  ctx.backend.drawQuad(texture, seen, c.data(), ctx.apply(color), {uvRect.x, uvRect.y},
                       {uvRect.x + uvRect.w, uvRect.y + uvRect.h});
}

}  // namespace eng::ui
