#include "engine/ui/text.h"

#include <algorithm>

namespace eng::ui {

TextStyle Text::drawnStyle(RenderBackend& measure, float scale, Vec2 boxPx) const {
  TextStyle style;
  style.sizePx = fontSize * scale;
  style.align = align;
  style.bold = bold;
  if (outlineColor.a > 0 && outlineWidth > 0) {
    style.outline = outlineColor;  // measured with it: an outline widens the line
    style.outlinePx = outlineWidth * scale;
  }
  if (!shrinkToFit || text.empty() || style.sizePx <= 0 || boxPx.x <= 0) return style;
  // Only the width counts: a line taller than its rect is drawn centred on it,
  // but a wider one would wrap or run out of it. Text grows about linearly with
  // its font: scale down by the overflow, then step down while hinting still
  // leaves it a little too wide.
  const float base = style.sizePx, baseOutline = style.outlinePx;
  auto overflow = [&] { return measure.measureText(text, style).x / boxPx.x; };
  float over = overflow();
  for (int i = 0; i < 8 && over > 1; ++i) {
    float f = std::min(style.sizePx / base / over, style.sizePx / base * 0.97f);
    style.sizePx = base * f;
    style.outlinePx = baseOutline * f;
    over = overflow();
  }
  return style;
}

void Text::draw(PaintContext& ctx) const {
  if (text.empty()) return;
  Rect box = bounds(ctx.layout.rect, ctx.toPixels);
  float scale = ctx.toPixels.axisScale().y;
  TextStyle style = drawnStyle(ctx.backend, scale, {box.w, box.h});
  if (style.sizePx <= 0) return;
  const float shrink = fontSize * scale > 0 ? style.sizePx / (fontSize * scale) : 1;
  if (shadowColor.a > 0) {
    TextStyle shade = style;
    shade.outlinePx = 0;
    shade.color = ctx.apply(shadowColor);
    Vec2 d = shadowOffset * (scale * shrink);
    ctx.backend.drawText(text, {box.x + d.x, box.y + d.y, box.w, box.h}, shade);
  }
  style.color = ctx.apply(color);
  if (style.outlinePx > 0) style.outline = ctx.apply(outlineColor);
  ctx.backend.drawText(text, {box.x, box.y, box.w, box.h}, style);
}

}  // namespace eng::ui
