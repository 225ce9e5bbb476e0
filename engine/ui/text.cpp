#include "engine/ui/text.h"

namespace eng::ui {

void Text::draw(PaintContext& ctx) const {
  if (text.empty()) return;
  Rect box = bounds(ctx.layout.rect, ctx.toPixels);
  float scale = ctx.toPixels.axisScale().y;
  TextStyle style;
  style.sizePx = fontSize * scale;
  style.align = align;
  style.bold = bold;
  if (style.sizePx <= 0) return;
  if (shadowColor.a > 0) {
    TextStyle shade = style;
    shade.color = ctx.apply(shadowColor);
    Vec2 d = shadowOffset * scale;
    ctx.backend.drawText(text, {box.x + d.x, box.y + d.y, box.w, box.h}, shade);
  }
  style.color = ctx.apply(color);
  if (outlineColor.a > 0 && outlineWidth > 0) {
    style.outline = ctx.apply(outlineColor);
    style.outlinePx = outlineWidth * scale;
  }
  ctx.backend.drawText(text, {box.x, box.y, box.w, box.h}, style);
}

}  // namespace eng::ui
