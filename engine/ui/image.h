#pragma once
// Image: a sprite, or without one a solid fill that may have rounded corners,
// an outline and a soft drop shadow. Filled images show only the left
// fillAmount of themselves (progress bars).
#include "engine/core/resources.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

enum class ImageType { Simple, Filled };

// A soft shadow under a solid image: the same shape, moved by offset (canvas
// units, y down) and blurred over softness units. Drawn when color.a > 0.
struct Shadow {
  Color color{0, 0, 0, 0};
  Vec2 offset{0, 6};
  float softness = 10;
};

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(Color fill) { color = fill; }
  explicit Image(SpriteRef s) : sprite(std::move(s)) {}

  SpriteRef sprite;             // null: a solid fill in `color`
  bool preserveAspect = false;  // fit the sprite inside the rect at its own aspect, centred
  ImageType type = ImageType::Simple;
  float fillAmount = 1;  // 0..1 from the left, for ImageType::Filled

  // Solid fills only.
  float cornerRadius = 0;  // canvas units; clamped to half the shorter side
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // canvas units, inside the rect
  Shadow shadow;

  void draw(PaintContext& ctx) const override;
  // The part of the rect the image covers (aspect fit and fill applied).
  Rect shownRect(const Rect& rect) const;
};

}  // namespace eng::ui
