#pragma once
// The endless scene booted for the road's tests, and a bare strip builder to
// drive the strip's operations by hand.
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/endless/game_manager.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"
#include "game/trail/trail_renderer_with_2d_collider.h"
#include "support/harness.h"

namespace trail_test {

inline test::Harness::Config quietConfig() {
  test::Harness::Config c;
  c.ads.enabled = false;
  return c;
}

class TrailRun {
 public:
  TrailRun() : h(quietConfig()) {
    h.frames(1);
    // The launch splash covers the home screen; it ends here as it ends at 7 s.
    game::setShown(ui().splashScreen, false);
    h.frames(1);
  }

  test::Harness h;
  eng::World& world() { return h.world(); }

  game::UIManager& ui() { return *need(game::UIManager::inst.get()); }
  game::PlayerManager& car() { return *need(game::PlayerManager::inst.get()); }
  game::GameManager& gm() { return *need(game::GameManager::inst.get()); }
  game::TrailRendererWith2DCollider& road() { return *need(game::TrailRendererWith2DCollider::inst.get()); }
  game::TrailRendererScript& border(bool right) {
    return *need((right ? road().trailRendererR : road().trailRendererL).get());
  }

  void prepare() {
    if (!h.tap("homePlayBtn")) throw std::runtime_error("no home play control");
  }
  void start() {
    prepare();
    if (!h.tap("playBtn")) throw std::runtime_error("no start control");
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world().frame(eng::World::kHeadlessStep);
  }
  void stepFor(double seconds) {
    const double until = world().clock.time + seconds - 1e-9;
    while (world().clock.time < until) step();
  }
  // The car is not steered here; without its collider it drives on through whatever the road does.
  void carIgnoresContacts() { car().object().get<eng::BoxCollider>()->setEnabled(false); }
  void crashNextFrame() {
    car().object().get<eng::BoxCollider>()->setEnabled(true);
    auto& c = car().object();
    world().instantiate(eng::Resources::get().templ("Prefab/Stone"), c.position(), c.rotation(),
                        gm().Obstacles.get());
  }

 private:
  template <class T>
  static T* need(T* p) {
    if (!p) throw std::runtime_error("a part of the endless scene is missing");
    return p;
  }
};

// A strip builder without gates of its own, whose start and grow step the test calls.
class ProbeStrip : public game::TrailStrip {
 public:
  using TrailStrip::beginStrip;
  using TrailStrip::growStep;
};

}  // namespace trail_test
