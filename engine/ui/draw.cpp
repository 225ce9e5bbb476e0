/*
 * Paints the root canvases in the order the EventSystem gives, handing each enabled Graphic a
 * context built from its node's layout, alpha and tint. The back end's clip carries over from node
 * to node, so it is set again only when a node's mask differs from the last. Held and hovered
 * controls come from the same EventSystem.
 */
#include "engine/ui/draw.h"

#include <algorithm>

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

void drawUi(EventSystem& events, RenderBackend& backend, const Letterbox& letterbox,
            const std::function<void(int sortOrder)>& beforeCanvas, bool forPicture) {
  backend.setClip(letterbox.area());
  Affine2 toPixels = Affine2::translate(letterbox.offset) * Affine2::scale({letterbox.scale, letterbox.scale});
  WalkOptions options;
  options.feedback = true;
  options.pressed = events.feedbackControl();
  options.hovered = events.hovered();
  Rect clip = UiNode::kNoClip;  // the clip the back end has now, in canvas units
  auto visit = [&](const UiNode& n) {
    if (!(n.clip == clip)) {
      clip = n.clip;
      // The masked part of the game area; the walk has skipped masks that leave nothing.
      Rect on = intersection(clip, {0, 0, letterbox.canvas.x, letterbox.canvas.y});
      // A sliver of a mask keeps at least one pixel: 0.25 units at scale 2 is 0.5 px, widened to
      // 1.
      Vec2 a = letterbox.canvasToScreen(on.min()), b = letterbox.canvasToScreen(on.max());
      if (clip == UiNode::kNoClip)
        backend.setClip(letterbox.area());
      else
        backend.setClip({a.x, a.y, std::max(b.x - a.x, 1.0f), std::max(b.y - a.y, 1.0f)});
    }
    PaintContext ctx{backend, n.layout, toPixels * n.layout.toCanvas, n.alpha, n.tint, n.grey};
    for (auto* g : n.object->getAll<Graphic>())
      if (g->enabled()) g->draw(ctx);
  };
  for (Canvas* canvas : events.rootCanvases()) {
    if (forPicture && !canvas->inPictures) continue;
    if (beforeCanvas) {
      beforeCanvas(canvas->sortOrder);
      backend.setClip(letterbox.area());
      // Must match the clip just set, or a masked node could wrongly skip its own setClip.
      clip = UiNode::kNoClip;
    }
    walkUi({canvas}, options, visit);
  }
}

}  // namespace eng::ui
