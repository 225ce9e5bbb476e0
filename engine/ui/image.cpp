/*
 * Draws an image either as one textured quad or as a triangle mesh for solid fills. Both paths
 * start from shownRect, which fits the aspect first and then cuts the width for the fill. Corners
 * are mapped to output pixels only at the end, so sizes up to there are in rect units.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/shapes.h"

namespace eng::ui {

Rect Image::shownRect(const Rect& rect) const {
  Rect r = rect;
  if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0 && r.w > 0 && r.h > 0) {
    float aspect = sprite->width / sprite->height;
    // The rect is wider than the sprite, so height limits: aspect 2 in a 300 by 100 rect gives
    // width 200, moved right by 50.
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r = {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    } else {
      float h = r.w / aspect;
      r = {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
    }
  }
  if (type == ImageType::Filled) r.w *= clamp01(fillAmount);
  return r;
}

void Image::draw(PaintContext& ctx) const {
  Rect r = shownRect(ctx.layout.rect);
  if (r.w <= 0 || r.h <= 0) return;
  if (sprite) {
    // Cutting the texture at the same fraction as the rect crops the sprite instead of squeezing
    // it.
    float u = type == ImageType::Filled ? clamp01(fillAmount) : 1.0f;
    auto c = corners(r, ctx.toPixels);
    Vec2 px = ctx.toPixels.axisScale();
    // The texture is seen at the size of the whole (unfilled) image.
    Vec2 seen{px.x * (u > 0 ? r.w / u : r.w), px.y * r.h};
    ctx.backend.drawQuad(sprite, seen, c.data(), ctx.apply(color), {0, 0}, {u, 1});
    return;
  }
  ShapeMesh mesh;
  float feather = 1 / std::max(ctx.pixelScale(), 1e-4f);  // one output pixel
  if (shadow.color.a > 0) {
    RoundedRect s;
    s.rect = {r.x + shadow.offset.x, r.y + shadow.offset.y, r.w, r.h};
    s.radius = cornerRadius;
    s.fill = ctx.apply(shadow.color);
    // Never softer than asked but at least one output pixel, so a shadow with softness 0 still has
    // a smoothed edge.
    s.feather = std::max(shadow.softness, feather);
    addRoundedRect(mesh, s, ctx.toPixels);
  }
  RoundedRect body;
  body.rect = r;
  body.radius = cornerRadius;
  body.fill = ctx.apply(color);
  body.outline = ctx.apply(outlineColor);
  body.outlineWidth = outlineWidth;
  body.feather = feather;
  addRoundedRect(mesh, body, ctx.toPixels);
  if (!mesh.empty()) ctx.backend.drawTriangles(nullptr, {0, 0}, mesh.vertices, mesh.indices);
}

}  // namespace eng::ui
