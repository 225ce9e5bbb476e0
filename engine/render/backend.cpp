/*
 * Turns rectangles into the two triangles that drawTriangles takes; fillRect goes through drawQuad
 * with no texture, which gives a solid colour.
 */
#include "engine/render/backend.h"

namespace eng {

void RenderBackend::drawQuad(const SpriteRef& texture, Vec2 texturePixels, const Vec2 corners[4], Color color,
                             Vec2 uvMin, Vec2 uvMax) {
  std::vector<DrawVertex> v{{corners[0], {uvMin.x, uvMin.y}, color},
                            {corners[1], {uvMax.x, uvMin.y}, color},
                            {corners[2], {uvMax.x, uvMax.y}, color},
                            {corners[3], {uvMin.x, uvMax.y}, color}};
  // Both triangles share the diagonal from corner 0 to corner 2; static, so the list is built
  // once.
  static const std::vector<int> idx{0, 1, 2, 0, 2, 3};
  drawTriangles(texture, texturePixels, v, idx);
}

void RenderBackend::fillRect(const PixelRect& r, Color color) {
  Vec2 c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  drawQuad(nullptr, {r.w, r.h}, c, color);
}

}  // namespace eng
