#include "engine/render/camera.h"

#include <cmath>

namespace eng {

void Camera::onEnable() { world().system<RenderSystem>().addCamera(this); }

void Camera::onDisable() {
  if (auto* rs = world().findSystem<RenderSystem>()) rs->removeCamera(this);
}

Letterbox Camera::currentLetterbox() const { return world().system<RenderSystem>().letterbox(); }

float Camera::aspect() const {
  const Vec2 canvas = canvasSizeOf(world());
  return canvas.x / canvas.y;
}

CameraView Camera::view(const Letterbox& lb) const {
  CameraView v;
  const GameObject& o = object();
  const Quat q = o.rotation();
  v.eye = o.position();
  v.right = q * Vec3{1, 0, 0};
  v.up = q * Vec3{0, 1, 0};
  v.forward = q * Vec3{0, 0, 1};
  // A zero or negative size would make the view degenerate; keep it a tiny positive one.
  v.halfHeight = std::fabs(orthographicSize) > 1e-6f ? std::fabs(orthographicSize) : 1e-6f;
  v.halfWidth = v.halfHeight * (lb.canvas.x / lb.canvas.y);
  v.letterbox = lb;
  const PixelRect area = lb.area();
  v.pixelsPerUnit = area.h / (2 * v.halfHeight);
  v.screenCentre = {area.x + area.w * 0.5f, area.y + area.h * 0.5f};
  // Culling works in the x-y plane; a camera tilted out of it draws everything.
  v.cullable = std::fabs(v.forward.z) > 0.9999f;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) v.visible.add(v.eye + v.right * (sx * v.halfWidth) + v.up * (sy * v.halfHeight));
  return v;
}

namespace {

// Only the view's size, shape and placement matter here, not the output.
Letterbox shapeOnly(const World& world) {
  Letterbox lb;
  lb.canvas = canvasSizeOf(world);
  return lb;
}

}  // namespace

CameraView Camera::viewportView() const { return view(shapeOnly(world())); }

Vec3 Camera::viewportToWorld(Vec3 vp) const {
  const CameraView v = view(shapeOnly(world()));
  return v.fromCamera({(vp.x - 0.5f) * 2 * v.halfWidth, (vp.y - 0.5f) * 2 * v.halfHeight, vp.z});
}

Vec3 Camera::worldToScreen(Vec3 world, const Letterbox& lb) const {
  const Vec3 vp = worldToViewport(world);
  const Vec2 s = lb.canvasToScreen({vp.x * lb.canvas.x, (1 - vp.y) * lb.canvas.y});
  return {s.x, s.y, vp.z};
}

Vec3 Camera::screenToWorld(Vec3 screen, const Letterbox& lb) const {
  const Vec2 c = lb.screenToCanvas({screen.x, screen.y});
  return viewportToWorld({c.x / lb.canvas.x, 1 - c.y / lb.canvas.y, screen.z});
}

}  // namespace eng
