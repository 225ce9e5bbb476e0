/*
 * Spawns obstacles and coins for the endless run, steps the background by score and enlarges road
 * blocks as the score climbs. GenerateDeficulty draws a choice from the placement table and place
 * puts its pieces at the spawn points under child 2 of tunel. OnDestroy components call back
 * through GameManager::inst to have their object sized.
 */
#include "game/endless/game_manager.h"

#include <cstdint>

#include "engine/render/renderer.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"
#include "game/trail/road_lead.h"
#include "game/trail/trail_renderer_with_2d_collider.h"

namespace game {

eng::Ref<GameManager> GameManager::inst;

void GameManager::onCreate() {
  inst = eng::Ref<GameManager>(this);
  // Holds a Ref because RoadLead keeps the callback: once the manager is gone, no post is placed.
  RoadLead::get().placeBorderPost = [self = inst](eng::Vec3 at, eng::Quat rotation) {
    if (auto* gm = self.get()) gm->world().instantiate(gm->pointPrefab, at, rotation, gm->pointsParent.get());
  };
}

void GameManager::ChangeBgColor() {
  if (runHalted()) return;
  auto* ui = UIManager::inst.get();
  stepBackground(world(), ui ? ui->score : 0);
}

eng::GameObject* GameManager::spawnPoint(int index) const {
  auto* head = tunel.get();
  auto* group = head ? head->child(2) : nullptr;
  return group ? group->child(static_cast<size_t>(index)) : nullptr;
}

void GameManager::place(const eng::Template& t, int point, bool obstacle) {
  auto* p = spawnPoint(point);
  auto* head = tunel.get();
  if (!p || !head) return;
  // Position comes from the spawn point, rotation from the head; only obstacles get the Obstacles
  // container as parent.
  world().instantiate(t, p->position(), head->rotation(), obstacle ? Obstacles.get() : nullptr);
}

const eng::Template& GameManager::templateOf(Piece piece) const {
  switch (piece) {
    case Piece::Stone:
      return stone;
    case Piece::StoneL:
      return stoneL;
    case Piece::StoneR:
      return stoneR;
    case Piece::RoadBlock1:
      return roadBlock1;
    case Piece::RoadBlock2:
      return roadBlock2;
    case Piece::None:
      break;
  }
  return coin;
}

// The draws, in this order: the row (a spawn point), whether the row's coin is
// dropped, the choice within the row, and for a coin by draw its side.
void GameManager::GenerateDeficulty() {
  auto* road = TrailRendererWith2DCollider::inst.get();
  if (runHalted() || (road && !road->headInReach())) return;
  auto* head = tunel.get();
  auto* group = head ? head->child(2) : nullptr;
  if (!group) return;
  auto& rng = eng::Random::engine();
  const int d = rng.range(0, static_cast<int>(group->childCount()));
  // Drawn before the row is looked at, so an empty row uses up this draw too. With dropDraws 4 and
  // dropWhen 0, a draw of 0 drops the coin and 1 to 3 keep it.
  const bool coinAllowed = rng.range(0, placement.dropDraws) != placement.dropWhen;
  const std::vector<PlacementChoice>& choices = placement.row(d);
  if (choices.empty()) return;
  const PlacementChoice& pick = choices[static_cast<size_t>(rng.range(0, static_cast<int>(choices.size())))];
  if (pick.obstacle != Piece::None) place(templateOf(pick.obstacle), pick.obstaclePoint, true);
  switch (pick.coin) {
    // A lone coin ignores the drop draw; the other two rules obey it.
    case CoinRule::LoneAtPoint:
      place(coin, pick.coinPoint, false);
      break;
    case CoinRule::AtPoint:
      if (coinAllowed) place(coin, pick.coinPoint, false);
      break;
    case CoinRule::ByDraw:
      if (coinAllowed) place(coin, rng.range(0, 2) == 1 ? 1 : 0, false);
      break;
  }
}

void GameManager::ChangeRoadBlockSize(eng::GameObject& go) {
  float s = go.localScale().x;
  if (s > 1) return;  // a block drawn large keeps its size and the growth state
  auto* ui = UIManager::inst.get();
  int score = ui ? ui->score : 0;
  if (score >= sizeChangeScore) {
    scale += scaleStep;
    // Starting from 50, growth comes at 50, 100, 200 and so on, one step per call at most. Past
    // half of INT32_MAX doubling would overflow, so the threshold stays at the maximum.
    sizeChangeScore = sizeChangeScore > INT32_MAX / 2 ? INT32_MAX : sizeChangeScore * 2;
  }
  go.setLocalScale(scale);
}

void GameManager::PausePlay() {
  auto& clock = world().clock;
  // Resuming sets the scale to 1, whatever it was before the pause.
  clock.timeScale = clock.timeScale == 0 ? 1 : 0;
}

void OnDestroy::onCreate() {
  // Hidden until onStart has set the size, so the object is not drawn at its unadjusted scale.
  for (auto* r : object().getAll<eng::Renderer>()) r->setEnabled(false);
}

void OnDestroy::onStart() {
  if (auto* gm = GameManager::inst.get()) gm->ChangeRoadBlockSize(object());
  for (auto* r : object().getAll<eng::Renderer>()) r->setEnabled(true);
}

}  // namespace game
