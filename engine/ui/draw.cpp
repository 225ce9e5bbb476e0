#include "engine/ui/draw.h"

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

void drawUi(EventSystem& events, RenderBackend& backend, const Letterbox& letterbox) {
  backend.setClip(letterbox.area());
  Affine2 toPixels = Affine2::translate(letterbox.offset) * Affine2::scale({letterbox.scale, letterbox.scale});
  WalkOptions options;
  options.feedback = true;
  options.pressed = events.feedbackControl();
  walkUi(events.rootCanvases(), options, [&](const UiNode& n) {
    PaintContext ctx{backend, n.layout, toPixels * n.layout.toCanvas, n.alpha, n.tint, n.grey};
    for (auto* g : n.object->getAll<Graphic>())
      if (g->enabled()) g->draw(ctx);
  });
}

}  // namespace eng::ui
