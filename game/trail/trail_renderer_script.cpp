#include "game/trail/trail_renderer_script.h"

#include "game/endless/game_manager.h"
#include "game/endless/player_manager.h"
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
  if (pausing || runHalted()) return;
  growStep();
}

void TrailRendererScript::InstiateBorderCollider() {
  auto* road = TrailRendererWith2DCollider::inst.get();
  auto* gm = GameManager::inst.get();
  if (runHalted() || (road && road->pausing) || !gm) return;
  world().instantiate(gm->pointPrefab, object().position(), object().rotation(), gm->pointsParent.get());
}

}  // namespace game
