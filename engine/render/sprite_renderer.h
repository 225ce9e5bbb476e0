#pragma once
// A sprite drawn centred on its object, turned with the object's world rotation and
// sized by its natural size (100 px per world unit) or an explicit size, times the
// object's lossy scale. Without a sprite but with a size it draws a solid rectangle.
#include <optional>

#include "engine/render/renderer.h"

namespace eng {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpriteRef s, int order = 0) : sprite(std::move(s)) { sortingOrder = order; }

  SpriteRef sprite;
  Color color{1, 1, 1, 1};  // tint, multiplied with the art; alpha fades it
  bool flipX = false, flipY = false;
  std::optional<Vec2> size;  // world units; unset: the sprite's natural size

  // Size in world units before the object's scale; zero when there is nothing to draw.
  Vec2 drawSize() const;
  // World corners: top left, top right, bottom right, bottom left of the unturned sprite.
  void corners(Vec3 out[4]) const;

  bool bounds(WorldBox& out) const override;
  void draw(DrawContext& context) override;
};

}  // namespace eng
