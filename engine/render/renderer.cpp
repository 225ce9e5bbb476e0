/*
 * Registers renderers with the render system as they are enabled and disabled, and builds
 * local-to-world transforms as three axis columns and an origin. Affine::of climbs to the root on
 * each call, so fetch it once per object rather than per point.
 */
#include "engine/render/renderer.h"

namespace eng {

void Renderer::onEnable() { world().system<RenderSystem>().addRenderer(this); }

void Renderer::onDisable() {
  if (auto* rs = world().findSystem<RenderSystem>()) rs->removeRenderer(this);
}

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  // Columns are directions and must not pick up the parent's origin; only the child's origin is
  // transformed as a point.
  for (int i = 0; i < 3; ++i) r.col[i] = applyVector(o.col[i]);
  r.origin = apply(o.origin);
  return r;
}

Affine Affine::of(const GameObject& object) {
  Affine local;
  const Quat q = object.localRotation();
  const Vec3 s = object.localScale();
  // Without a rotation the columns are just the scaled axes, so the products below can be skipped.
  if (q == Quat::identity()) {
    local.col[0] = {s.x, 0, 0};
    local.col[1] = {0, s.y, 0};
    local.col[2] = {0, 0, s.z};
  } else {
    // The rotation matrix of a unit quaternion, column by column, each scaled.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    local.col[0] = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * s.x;
    local.col[1] = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * s.y;
    local.col[2] = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * s.z;
  }
  local.origin = object.localPosition();
  Affine m = object.parent() ? of(*object.parent()) * local : local;
  // Only the origin is replaced; rotation and scale still come down from the parents.
  if (object.isUi) m.origin = object.position();  // placed by the canvas, not by its parents
  return m;
}

}  // namespace eng
