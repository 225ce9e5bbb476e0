#include "game/trail/trail_renderer_script.h"

#include "game/trail/road_lead.h"
#include "game/trail/trail_renderer_with_2d_collider.h"

namespace game {

void TrailRendererScript::StartBorderTrail() {
  beginStrip(4);
  eng::Vec3 p = trail->localPosition();
  trail->setLocalPosition({p.x, p.y, -0.1f});  // drawn over the road
  // The first drop is made here, where the border starts: a named call due now would
  // only run after this frame's per-frame work has already moved the leader on.
  InstiateBorderCollider();
  invokeRepeating("InstiateBorderCollider", 0.08, 0.08, [this] { InstiateBorderCollider(); });
  computeDistanceForRemove();
}

void TrailRendererScript::onUpdate() {
  if (pausing || RoadLead::runHalted()) return;
  growStep();
}

void TrailRendererScript::InstiateBorderCollider() {
  auto* road = TrailRendererWith2DCollider::inst.get();
  const auto& place = RoadLead::get().placeBorderPost;
  if (RoadLead::runHalted() || (road && road->pausing) || !place) return;
  place(object().position(), object().rotation());
}

}  // namespace game
