#include "engine/render/trail_renderer.h"

namespace eng {

float TrailRenderer::widthAt(float f) const { return lerpUnclamped(startWidth, endWidth, clamp01(f)); }

Color TrailRenderer::colorAt(float f) const {
  return colorGradient.keys.empty() ? Color{1, 1, 1, 1} : colorGradient.evaluate(clamp01(f));
}

void TrailRenderer::onDisable() {
  clear();
  Renderer::onDisable();
}

void TrailRenderer::clear() {
  points_.clear();
  hasLast_ = false;
}

void TrailRenderer::prepareFrame() {
  const double now = world().clock.time;
  // A point whose age reaches the trail's time (within rounding of the clock) is gone.
  while (!points_.empty() && now - points_.front().born >= time - Clock::kDueTolerance) points_.pop_front();
  if (!emitting || time <= 0) return;
  const Vec3 here = object().position();
  const float minDist = std::max(minVertexDistance, 1e-4f);
  if (points_.empty() && hasLast_) {
    // Faded away while standing still: moving off again, the trail starts where it stood.
    if ((here - last_).sqrMagnitude() < 1e-10f) return;
    points_.push_back({last_, now});
  }
  if (points_.empty() || (here - points_.back().position).sqrMagnitude() >= minDist * minDist) {
    points_.push_back({here, now});
    last_ = here;
    hasLast_ = true;
  }
}

// Oldest first, ending with the object's own position while it still emits.
void TrailRenderer::collect(std::vector<Sample>& out) const {
  out.clear();
  if (time <= 0) return;
  const double now = world().clock.time;
  for (const Point& p : points_) {
    float age = static_cast<float>((now - p.born) / time);
    if (now - p.born >= time - Clock::kDueTolerance) continue;  // aged out since the last frame (a redraw)
    if (!out.empty() && (p.position - out.back().position).sqrMagnitude() < 1e-10f) continue;
    out.push_back({p.position, std::max(0.0f, age)});
  }
  if (emitting && !out.empty()) {
    const Vec3 head = object().position();
    if ((head - out.back().position).sqrMagnitude() >= 1e-10f) out.push_back({head, 0});
  }
}

bool TrailRenderer::bounds(WorldBox& out) const {
  if (points_.empty() || time <= 0) return false;
  for (const Point& p : points_) out.add(p.position);
  if (emitting) out.add(object().position());
  out.grow(std::max(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f);
  return true;
}

void TrailRenderer::draw(DrawContext& ctx) {
  collect(samples_);
  const size_t n = samples_.size();
  if (n < 2) return;
  vertices_.resize(2 * n);
  indices_.clear();
  float maxWidth = 0;
  for (size_t i = 0; i < n; ++i) {
    // The edge direction at a point follows the path through its neighbours, so joins stay even.
    const Vec3 ahead = samples_[std::min(i + 1, n - 1)].position;
    const Vec3 behind = samples_[i > 0 ? i - 1 : 0].position;
    Vec3 along = (ahead - behind);
    along.z = 0;
    along = along.normalized();
    const Vec3 side{-along.y, along.x, 0};
    const float w = widthAt(samples_[i].age);
    maxWidth = std::max(maxWidth, std::fabs(w));
    const Color c = colorAt(samples_[i].age);
    const float u = samples_[i].age;
    vertices_[2 * i] = {ctx.view.toScreen(samples_[i].position + side * (w * 0.5f)), {u, 0}, c};
    vertices_[2 * i + 1] = {ctx.view.toScreen(samples_[i].position - side * (w * 0.5f)), {u, 1}, c};
    if (i > 0) {
      const int a = static_cast<int>(2 * (i - 1));
      indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  // The texture spans the trail's width across and one width along.
  const float px = maxWidth * ctx.view.pixelsPerUnit;
  ctx.backend.drawTriangles(texture, wholePixels({px, px}), vertices_, indices_);
}

}  // namespace eng
