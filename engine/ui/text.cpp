#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/text_fit.h"

namespace eng::ui {
namespace {

// Shrinks style until `line` is at most boxW wide, or down to `smallestPx`.
void shrinkToWidth(RenderBackend& measure, const std::string& line, TextStyle& style, float boxW, float smallestPx) {
  if (line.empty() || style.sizePx <= 0 || boxW <= 0) return;
  // Only the width counts: a line taller than its rect is drawn centred on it,
  // but a wider one would wrap or run out of it. Text grows about linearly with
  // its font: scale down by the overflow, then step down while hinting still
  // leaves it a little too wide.
  const float base = style.sizePx, baseOutline = style.outlinePx;
  const float floor = std::min(base, std::max(smallestPx, 0.0f));
  auto overflow = [&] { return measure.measureText(line, style).x / boxW; };
  float over = overflow();
  for (int i = 0; i < 8 && over > 1 && style.sizePx > floor; ++i) {
    float f = std::min(style.sizePx / base / over, style.sizePx / base * 0.97f);
    f = std::max(f, floor / base);
    style.sizePx = base * f;
    style.outlinePx = baseOutline * f;
    over = overflow();
  }
}

}  // namespace

TextStyle Text::unshrunkStyle(float scale) const {
  TextStyle style;
  style.sizePx = fontSize * scale;
  style.align = align;
  style.bold = bold;
  style.liveNumber = liveNumber;
  if (outlineColor.a > 0 && outlineWidth > 0) {
    style.outline = outlineColor;  // measured with it: an outline widens the line
    style.outlinePx = outlineWidth * scale;
  }
  return style;
}

TextStyle Text::drawnStyle(RenderBackend& measure, float scale, Vec2 boxPx) const {
  TextStyle style = unshrunkStyle(scale);
  if (shrinkToFit) shrinkToWidth(measure, text, style, boxPx.x, smallestFontSize * scale);
  return style;
}

bool Text::Laid::operator==(const Laid& o) const {
  return backend == o.backend && fontSize == o.fontSize && smallest == o.smallest && outlineWidth == o.outlineWidth &&
         scale == o.scale && boxPx == o.boxPx && align == o.align && bold == o.bold && outlined == o.outlined &&
         shrink == o.shrink && cut == o.cut && top == o.top && live == o.live;
}

const Text::Laid& Text::laidOut(RenderBackend& backend, float scale, Vec2 boxPx) const {
  Laid key;
  key.backend = &backend;
  key.fontSize = fontSize;
  key.smallest = smallestFontSize;
  key.outlined = outlineColor.a > 0 && outlineWidth > 0;
  key.outlineWidth = key.outlined ? outlineWidth : 0;
  key.scale = scale;
  key.boxPx = boxPx;
  key.align = align;
  key.bold = bold;
  key.shrink = shrinkToFit;
  key.cut = ellipsis;
  key.top = fromTop;
  key.live = liveNumber;
  // The one cost of drawing a label again: telling that nothing changed.
  if (key == laid_ && text == laid_.source) return laid_;

  key.source = text;
  // Never more than the rect can show, however long the text: a one-line label
  // at the smallest it may shrink to, a block at its own size.
  const float px = fontSize * scale;
  const float smallestPx = shrinkToFit ? (smallestFontSize > 0 ? smallestFontSize * scale : px * 0.1f) : px;
  const Vec2 room = shrinkToFit || (!fromTop && ellipsis) ? Vec2{boxPx.x, smallestPx} : boxPx;
  key.shown = std::string(headOf(text, mostCharsShown(smallestPx, room)));
  if (key.shown.size() < text.size() && !ellipsis) key.shown += kEllipsis;

  TextStyle& style = key.style;
  style = unshrunkStyle(scale);
  if (fromTop) {
    key.shown = wrapFromTop(backend, key.shown, style, boxPx, ellipsis);
    key.height = key.shown.empty() ? 0 : backend.measureText(key.shown, style).y;
  } else {
    if (shrinkToFit) shrinkToWidth(backend, key.shown, style, boxPx.x, smallestFontSize * scale);
    if (ellipsis && backend.measureText(key.shown, style).x > boxPx.x)
      key.shown = cutToWidth(backend, key.shown, style, boxPx.x);
  }
  laid_ = std::move(key);
  return laid_;
}

// Draws the lead icon in the group's place and returns the text's own box in it.
Rect Text::placeLead(PaintContext& ctx, const Rect& box, const Laid& laid, float scale) const {
  // The icon at its own aspect inside a square of leadSize.
  const float w = std::max(leadIcon->width, 1e-3f), h = std::max(leadIcon->height, 1e-3f);
  const Vec2 iconPx = Vec2{w >= h ? 1 : w / h, w >= h ? h / w : 1} * (leadSize * scale);
  const float gapPx = leadGap * scale;
  if (laid.width < 0) laid.width = ctx.backend.measureText(laid.shown, laid.style).x;
  const float textW = std::min(laid.width, std::max(0.0f, box.w - iconPx.x - gapPx));
  const float group = iconPx.x + gapPx + textW;
  const float share = align == TextAlign::Left ? 0 : align == TextAlign::Right ? 1 : 0.5f;
  const float left = box.x + std::max(0.0f, box.w - group) * share;
  const Rect icon{left, box.y + (box.h - iconPx.y) * 0.5f, iconPx.x, iconPx.y};
  const Vec2 c[4] = {
      {icon.x, icon.y}, {icon.x + icon.w, icon.y}, {icon.x + icon.w, icon.y + icon.h}, {icon.x, icon.y + icon.h}};
  ctx.backend.drawQuad(leadIcon, {icon.w, icon.h}, c, ctx.apply(Color{1, 1, 1, 1}));
  return {left + iconPx.x + gapPx, box.y, textW, box.h};
}

void Text::draw(PaintContext& ctx) const {
  if (text.empty()) return;
  Rect box = bounds(ctx.layout.rect, ctx.toPixels);
  float scale = ctx.toPixels.axisScale().y;
  const bool lead = leadIcon && leadSize > 0 && !fromTop;
  // The text is laid out in the room the icon leaves.
  const float leadPx = lead ? (leadSize + leadGap) * scale : 0;
  const Laid& laid = laidOut(ctx.backend, scale, {std::max(0.0f, box.w - leadPx), box.h});
  TextStyle style = laid.style;
  if (style.sizePx <= 0 || laid.shown.empty()) return;
  if (lead) box = placeLead(ctx, box, laid, scale);
  if (fromTop) box.h = std::min(box.h, laid.height);  // the lines' own height, at the rect's top
  const float shrink = fontSize * scale > 0 ? style.sizePx / (fontSize * scale) : 1;
  if (shadowColor.a > 0) {
    TextStyle shade = style;
    shade.outlinePx = 0;
    shade.color = ctx.apply(shadowColor);
    Vec2 d = shadowOffset * (scale * shrink);
    ctx.backend.drawText(laid.shown, {box.x + d.x, box.y + d.y, box.w, box.h}, shade);
  }
  style.color = ctx.apply(color);
  if (style.outlinePx > 0) style.outline = ctx.apply(outlineColor);
  ctx.backend.drawText(laid.shown, {box.x, box.y, box.w, box.h}, style);
}

}  // namespace eng::ui
