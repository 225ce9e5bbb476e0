#pragma once
// RawImage: a whole texture (a sprite, or a picture file such as a downloaded
// PNG icon) stretched over the rect, with a tint and a sub-rectangle of the
// texture to show.
#include <string>

#include "engine/core/resources.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

class RawImage : public Graphic {
 public:
  RawImage() = default;
  explicit RawImage(SpriteRef t) : texture(std::move(t)) {}

  SpriteRef texture;        // null: nothing is drawn
  Rect uvRect{0, 0, 1, 1};  // texture coordinates shown, (0, 0) the texture's top left

  // Shows a picture file (PNG or SVG). False, with a log line, when the file is
  // missing or not a picture; the texture is then left unchanged.
  bool setFile(const std::string& file);

  void draw(PaintContext& ctx) const override;
};

// A texture for a picture file on disk, with its natural size read from the
// file (PNG header, or the SVG's width and height). Null when it is not a
// readable PNG or SVG.
SpriteRef pictureFile(const std::string& file);

}  // namespace eng::ui
