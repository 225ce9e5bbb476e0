#pragma once
// Base of everything the world draws: sprites, meshes, trails, particle effects.
// An active, enabled renderer is registered with the RenderSystem, which draws the
// visible ones each frame ordered by sortingOrder, then by creation.
//
// Colours are straight (not premultiplied) alpha, channels 0..1; a vertex colour
// multiplies the texture's colour.
#include <cstddef>
#include <limits>

#include "engine/core/engine.h"
#include "engine/render/backend.h"
#include "engine/render/view.h"

namespace eng {

struct DrawContext {
  RenderBackend& backend;
  const CameraView& view;
};

class Renderer : public Component {
 public:
  int sortingOrder = 0;  // higher draws later, over lower
  // 0: with the world, under every layer. N > 0: over the layers whose order is
  // below N (a celebration over the UI canvas, say, but under the ad overlay).
  int overLayer = 0;
  // With overLayer N > 0, inside the layer just below N when that layer draws in
  // parts (the UI, one root canvas at a time by sortOrder): drawn under its parts of
  // this order and above, over the lower ones. The default draws after all its parts.
  int underPart = std::numeric_limits<int>::max();

  // The world box the renderer covers now; false when it has nothing to draw.
  virtual bool bounds(WorldBox& out) const = 0;
  virtual void draw(DrawContext& context) = 0;
  // Once per rendered frame before drawing, after every per-frame hook and tween
  // (never for a redraw such as a screenshot). It must not enable or disable renderers.
  virtual void prepareFrame() {}

  // A derived class that overrides these calls them too.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderSystem;
  size_t slot_ = static_cast<size_t>(-1);  // index in the RenderSystem's list while registered
};

// The object's local-to-world transform as a matrix, for transforming many
// points at once (mesh vertices, local-space particles).
struct Affine {
  Vec3 col[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 origin{0, 0, 0};
  static Affine of(const GameObject& object);
  Vec3 apply(Vec3 p) const { return origin + col[0] * p.x + col[1] * p.y + col[2] * p.z; }
  Vec3 applyVector(Vec3 v) const { return col[0] * v.x + col[1] * v.y + col[2] * v.z; }
  Affine operator*(const Affine& o) const;
};

}  // namespace eng
