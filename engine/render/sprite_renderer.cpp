/*
 * Draws a sprite or a plain rectangle as one quad. drawSize picks the size and corners turns it
 * into four world points, which both bounds and draw use, so culling matches what appears.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace eng {
Vec2 SpriteRenderer::drawSize() const {
  // An explicit size wins over the sprite's natural one.
  if (size) return *size;
  if (sprite) return sprite->worldSize();
  return {0, 0};
}

void SpriteRenderer::corners(Vec3 out[4]) const {
  const Vec2 half = drawSize() * 0.5f;
  const Affine m = Affine::of(object());
  out[0] = m.apply({-half.x, half.y, 0});
  out[1] = m.apply({half.x, half.y, 0});
  out[2] = m.apply({half.x, -half.y, 0});
  out[3] = m.apply({-half.x, -half.y, 0});
}

bool SpriteRenderer::bounds(WorldBox& out) const {
  const Vec2 s = drawSize();
  if (s.x == 0 || s.y == 0 || color.a <= 0) return false;
  Vec3 c[4];
  corners(c);
  for (auto& p : c) out.add(p);
  return true;
}

void SpriteRenderer::draw(DrawContext& ctx) {
  Vec3 c[4];
  corners(c);
  Vec2 screen[4];
  for (int i = 0; i < 4; ++i) screen[i] = ctx.view.toScreen(c[i]);
  // Corners 1 and 3 both adjoin corner 0, so these lengths are the on-screen width and height even
  // when the sprite is turned.
  const Vec2 px = wholePixels({(screen[1] - screen[0]).length(), (screen[3] - screen[0]).length()});
  // Flipping swaps the texture coordinates and leaves the corners where they are.
  Vec2 uvMin{flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
  Vec2 uvMax{flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f};
  ctx.backend.drawQuad(sprite, px, screen, color, uvMin, uvMax);
}

}  // namespace eng
