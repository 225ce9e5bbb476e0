#pragma once
// Something a UI object shows: an image, a raw image or a text. Graphics draw
// in the order of their objects (parents under children, earlier siblings under
// later ones) and, when raycastTarget is set, catch presses.
#include "engine/core/object.h"
#include "engine/render/backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// What a graphic needs to draw itself on one frame.
struct PaintContext {
  RenderBackend& backend;
  Layout layout;           // the object's rect and map to canvas units
  Affine2 toPixels;        // the object's rect frame -> output pixels
  float alpha = 1;         // canvas-group alpha over the object
  Color tint{1, 1, 1, 1};  // control feedback (pressed, disabled) over the object
  float grey = 0;          // how far colours are drained toward grey (disabled controls)

  // c drained by grey, then multiplied by the tint and the group alpha.
  Color apply(Color c) const {
    if (grey > 0) {
      float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      c = {c.r + (l - c.r) * grey, c.g + (l - c.g) * grey, c.b + (l - c.b) * grey, c.a};
    }
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
  }
  // Output pixels per unit of the rect frame (the smaller of the two axes).
  float pixelScale() const;
};

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  virtual void draw(PaintContext& ctx) const = 0;
};

}  // namespace eng::ui
