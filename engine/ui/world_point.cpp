#include "engine/ui/world_point.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

Vec3 worldPointOf(const GameObject& o) {
  Vec2 canvas = layoutOf(o).canvasPivot();
  World& world = o.world();
  auto* render = world.findSystem<RenderSystem>();
  Camera* camera = render ? render->mainCamera() : nullptr;
  if (!camera) {
    // What a camera at the origin with the default view would see.
    const Vec2 size = canvasSizeOf(world);
    float unitsPerCanvasUnit = 2 * Camera{}.orthographicSize / size.y;
    return {(canvas.x - size.x / 2) * unitsPerCanvasUnit, (size.y / 2 - canvas.y) * unitsPerCanvasUnit, 0};
  }
  Letterbox letterbox = camera->currentLetterbox();
  Vec2 screen = letterbox.canvasToScreen(canvas);
  // The depth at which the ray under that pixel meets the z = 0 plane.
  Vec3 nearPoint = camera->screenToWorld({screen.x, screen.y, 0}, letterbox);
  Vec3 forward = camera->object().rotation() * Vec3{0, 0, 1};
  float depth = std::fabs(forward.z) > 1e-6f ? -nearPoint.z / forward.z : 0.0f;
  return camera->screenToWorld({screen.x, screen.y, depth}, letterbox);
}

}  // namespace eng::ui
