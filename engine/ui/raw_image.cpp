#include "engine/ui/raw_image.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/picture_header.h"

namespace eng::ui {
namespace {

unsigned readBigEndian32(const unsigned char* p) {
  return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}

// Width and height from the IHDR chunk that opens every PNG.
bool pngSize(const std::string& bytes, float& w, float& h) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(signature), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  unsigned width = readBigEndian32(p + 16), height = readBigEndian32(p + 20);
  if (width == 0 || height == 0) return false;
  w = static_cast<float>(width);
  h = static_cast<float>(height);
  return true;
}

}  // namespace

SpriteRef pictureFile(const std::string& file) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->path = file;
  s->file = file;
  std::string bytes = fileHead(file, 2048);
  if (!pngSize(bytes, s->width, s->height) && !svgSize(bytes, s->width, s->height)) return nullptr;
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
  Vec2 seen{px.x * r.w / std::max(uvRect.w, 1e-4f), px.y * r.h / std::max(uvRect.h, 1e-4f)};
  ctx.backend.drawQuad(texture, seen, c.data(), ctx.apply(color), {uvRect.x, uvRect.y},
                       {uvRect.x + uvRect.w, uvRect.y + uvRect.h});
}

}  // namespace eng::ui
