#include "game/endless/game_manager.h"

#include <cstdint>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"
#include "game/trail/trail_renderer_with_2d_collider.h"

namespace game {

eng::Ref<GameManager> GameManager::inst;

void GameManager::onCreate() { inst = eng::Ref<GameManager>(this); }

void GameManager::ChangeBgColor() {
  if (runHalted() || bgColor.empty()) return;
  auto* ui = UIManager::inst.get();
  auto* cam = world().system<eng::RenderSystem>().mainCamera();
  if (!cam) return;
  if (!colorChanged && ui && ui->score >= bgChangeScore) {
    colorChanged = true;
    colorNo += 1;
    if (colorNo >= 6) colorNo = 0;
    bgChangeScore = ui->score + 10;
  }
  const eng::Color target = bgColor[static_cast<size_t>(colorNo) % bgColor.size()];
  if (eng::colorsMatch(cam->backgroundColor, target)) {
    colorChanged = false;
    return;
  }
  cam->backgroundColor = eng::lerp(cam->backgroundColor, target, static_cast<float>(eng::Clock::kFixedStep));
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
  world().instantiate(t, p->position(), head->rotation(), obstacle ? Obstacles.get() : nullptr);
}

void GameManager::GenerateDeficulty() {
  auto* road = TrailRendererWith2DCollider::inst.get();
  if (runHalted() || (road && road->myDistenceFromPlayer > road->distenceForRemove)) return;
  auto* head = tunel.get();
  auto* group = head ? head->child(2) : nullptr;
  if (!group) return;
  auto& rng = eng::Random::engine();
  const int n = static_cast<int>(group->childCount());
  const int d = rng.range(0, n);
  const int e = rng.range(0, 3);
  const bool coinAllowed = e != 2;  // e = 2 drops the coin of every row that places an obstacle
  auto coinAt = [&](int point) {
    if (coinAllowed) place(coin, point, false);
  };
  // Rows whose coin goes to P1 or P0 by a further draw c.
  auto coinByDraw = [&] {
    if (!coinAllowed) return;
    int c = rng.range(0, 2);
    place(coin, c == 1 ? 1 : 0, false);
  };
  switch (d) {
    case 0:
      if (rng.range(1, 3) == 1)
        place(stoneL, 0, true);
      else
        place(roadBlock2, 0, true);
      coinAt(4);
      break;
    case 1:
      if (rng.range(1, 3) == 1)
        place(stoneR, 1, true);
      else
        place(roadBlock2, 1, true);
      coinAt(3);
      break;
    case 2:
      if (rng.range(1, 3) == 1) {
        place(stone, 2, true);
        coinAt(2);
      } else {
        place(roadBlock1, 2, true);
        coinByDraw();
      }
      break;
    case 3:
    case 4: {
      int i = rng.range(1, 4);
      if (i == 3) {
        place(coin, d, false);  // no obstacle: the coin always comes
      } else {
        place(i == 1 ? roadBlock1 : roadBlock2, d, true);
        coinAt(d == 3 ? 1 : 0);
      }
      break;
    }
    default:
      if (rng.range(1, 3) == 1) {
        place(coin, 2, false);
      } else {
        place(roadBlock1, 2, true);
        coinByDraw();
      }
      break;
  }
}

void GameManager::ChangeRoadBlockSize(eng::GameObject& go) {
  float s = go.localScale().x;
  if (s > 1) return;  // a block drawn large keeps its size and the growth state
  auto* ui = UIManager::inst.get();
  int score = ui ? ui->score : 0;
  if (score >= sizeChangeScore) {
    scale += 0.1f;
    sizeChangeScore = sizeChangeScore > INT32_MAX / 2 ? INT32_MAX : sizeChangeScore * 2;
  }
  go.setLocalScale(scale);
}

void GameManager::PausePlay() {
  auto& clock = world().clock;
  clock.timeScale = clock.timeScale == 0 ? 1 : 0;
}

void OnDestroy::onCreate() {
  for (auto* r : object().getAll<eng::Renderer>()) r->setEnabled(false);
}

void OnDestroy::onStart() {
  if (auto* gm = GameManager::inst.get()) gm->ChangeRoadBlockSize(object());
  for (auto* r : object().getAll<eng::Renderer>()) r->setEnabled(true);
}

}  // namespace game
