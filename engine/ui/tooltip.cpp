/*
 * Sizes and places the plate in canvas units, then draws it in screen pixels. The text is measured
 * at its scaled pixel size and divided by the letterbox scale to get back to canvas units; the
 * plate's mesh and the text's rectangle go through the letterbox again on the way out.
 */
#include "engine/ui/tooltip.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/shapes.h"

namespace eng::ui {

namespace {
constexpr float kFontSize = 26;  // canvas units
constexpr float kPadX = 18, kPadY = 10, kGap = 12;
}  // namespace

void drawTooltip(const Selectable& control, RenderBackend& backend, const Letterbox& letterbox) {
  if (control.tooltip.empty()) return;
  const Rect bounds = layoutOf(control.object()).canvasBounds();
  TextStyle style;
  style.sizePx = kFontSize * letterbox.scale;
  style.color = {1, 1, 1, 1};
  const Vec2 textPx = backend.measureText(control.tooltip, style);
  const float scale = letterbox.scale > 0 ? letterbox.scale : 1;
  const Vec2 size{textPx.x / scale + 2 * kPadX, textPx.y / scale + 2 * kPadY};
  const Vec2 canvas = letterbox.canvas;
  Rect plate{bounds.center().x - size.x * 0.5f, bounds.y - kGap - size.y, size.x, size.y};
  // For a plate 50 high, a control at y 100 puts it at 100 - 12 - 50 = 38; one at y 40 would give
  // -22, so it goes below instead.
  if (plate.y < 0) plate.y = bounds.y + bounds.h + kGap;  // no room above
  // The inner max keeps the upper bound from dropping below 0, which std::clamp requires; a plate
  // wider than the canvas starts at the left edge.
  plate.x = std::clamp(plate.x, 0.0f, std::max(0.0f, canvas.x - plate.w));
  plate.y = std::clamp(plate.y, 0.0f, std::max(0.0f, canvas.y - plate.h));

  backend.setClip(letterbox.area());
  const Affine2 toPixels = Affine2::translate(letterbox.offset) * Affine2::scale({scale, scale});
  ShapeMesh mesh;
  addRoundedRect(mesh, {plate, size.y * 0.5f, Color{0.07f, 0.08f, 0.12f, 0.92f}, Color{1, 1, 1, 0.6f}, 2, 1.5f},
                 toPixels);
  backend.drawTriangles(nullptr, {0, 0}, mesh.vertices, mesh.indices);
  const Vec2 at = letterbox.canvasToScreen({plate.x, plate.y});
  backend.drawText(control.tooltip, {at.x, at.y, plate.w * scale, plate.h * scale}, style);
}

}  // namespace eng::ui
